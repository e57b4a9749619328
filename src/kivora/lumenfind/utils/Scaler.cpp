/*
 * Turns the application's size and dpi into a set of ratios against two reference layouts and a
 * reference dpi. compute() runs after injection, stores the results and then announces them; the
 * ratio getters return that snapshot, while width(), height() and applicationDPI() ask the facts
 * on every call. After a size change the two disagree until compute() runs again.
 */
#include "kivora/lumenfind/utils/Scaler.h"

#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/runtime/RuntimeFacts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kivora::lumenfind {

Scaler::Scaler() : Scaler(std::make_shared<platform::RuntimeFacts>()) {}

// The facts must not be null, since the size and dpi getters use them unchecked.
Scaler::Scaler(std::shared_ptr<const platform::RuntimeFacts> facts) : m_facts(std::move(facts)) {}

void Scaler::inject(platform::BeanContext& context) {
    Bean::inject(context);
    // The facts from construction stay in use when the context has none.
    if (auto facts = context.get<platform::RuntimeFacts>()) m_facts = std::move(facts);
}

double Scaler::width() const {
    return m_facts->applicationWidth();
}

double Scaler::height() const {
    return m_facts->applicationHeight();
}

double Scaler::applicationDPI() const {
    return m_facts->dpi();
}

void Scaler::compute() {
    const double w = width();
    const double h = height();
    double dpi = applicationDPI();
    // Written as a negation so that NaN is caught too. Only the local copy is replaced;
    // applicationDPI() still returns the raw value.
    if (!(dpi > 0)) {
        // A zero dpi would make every dpi-scaled size vanish and the diagonal infinite.
        platform::Log::warning("Scaler",
                               "application dpi " + std::to_string(dpi) + " is unusable, using 160");
        dpi = DEFAULT_DPI;
    }
    // For 2048 by 1536 at 320 dpi both plain ratios are 2, the wide ones are about 1.07 and 1.28,
    // ratioDPI is 2 and the diagonal is 2560 / 320 = 8 inches.
    m_ratioX = w / DEFAULT_WIDTH;
    m_ratioY = h / DEFAULT_HEIGHT;
    m_ratioMax = std::max(m_ratioX, m_ratioY);
    m_ratioMin = std::min(m_ratioX, m_ratioY);
    m_ratioXwide = w / DEFAULT_WIDTH_WIDE;
    m_ratioYwide = h / DEFAULT_HEIGHT_WIDE;
    m_ratioMaxWide = std::max(m_ratioXwide, m_ratioYwide);
    m_ratioMinWide = std::min(m_ratioXwide, m_ratioYwide);
    m_maxSize = std::max(w, h);
    m_ratioDPI = dpi / DEFAULT_DPI;
    m_diagonalInches = std::sqrt(w * w + h * h) / dpi;

    platform::Event changed(RATIO_CHANGE);
    dispatchEvent(changed);
}

} // namespace kivora::lumenfind
