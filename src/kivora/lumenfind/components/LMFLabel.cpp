/*
 * Draws text through an inner label whose format is built from this component's styles, with
 * defaults for those not set. Text and style changes only mark the component; the format is
 * rebuilt when properties are committed and when the size is measured. The filters take a separate
 * path: they are made from the scaler's ratio and the font size when a scaler is set, and again at
 * each ratio change.
 */
#include "kivora/lumenfind/components/LMFLabel.h"

#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/components/StyleValues.h"
#include "platform/display/Label.h"
#include "platform/display/TextMeasurer.h"
#include "platform/inject/BeanContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kivora::lumenfind {

using mobile::styleNumber;
using mobile::styleText;

// Formatting at once gives the inner label the default look before any layout pass has run.
LMFLabel::LMFLabel() : m_label(std::make_shared<platform::Label>()) {
    m_label->setMouseEnabled(false);
    applyFormat();
}

LMFLabel::~LMFLabel() = default;

const std::string& LMFLabel::text() const {
    return m_label->text();
}

void LMFLabel::setText(const std::string& text) {
    // Counters set the same rounded number many times while they run; leaving early spares a new
    // layout each time.
    if (text == m_label->text()) return;
    m_label->setText(text);
    invalidateSize();
    invalidateDisplayList();
}

std::string LMFLabel::formatValue(double value) {
    // NaN and the infinities are named here because printf's spelling of them differs between
    // platforms.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    double rounded = std::floor(value + 0.5);
    if (rounded == 0) rounded = 0; // no "-0"
    // The largest double has 309 digits before the point, so the text fits; "%.0f" also avoids
    // exponents and the range limit of an integer cast.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
    return buf;
}

void LMFLabel::setValue(double value) {
    setText(formatValue(value));
}

void LMFLabel::setFontSize(int size) {
    setStyle("fontSize", size);
}

int LMFLabel::fontSize() const {
    auto v = styleNumber(getStyle("fontSize"));
    return v ? int(*v) : DEFAULT_FONT_SIZE;
}

// Measures the text at the largest size and shrinks in proportion, rounding down. Example: largest
// 46, measured width 230, room 100 gives 46 * 100 / 230 = 20. The result is at least 1, even with
// no room. It fits the present text only, so set the text first and call again after changing it.
void LMFLabel::fitFontSize(int largest, float room) {
    platform::TextFormat format = m_label->format();
    // The family is read from the style because the inner label's format may still wait for the
    // next commit.
    format.fontFamily = styleText(getStyle("fontFamily")).value_or(LabelAssets::fontFamily());
    format.fontSize = float(largest);
    const float width = platform::TextMeasurer::current().textWidth(format, text());
    int size = largest;
    if (width > room && width > 0) size = std::max(1, int(std::floor(float(largest) * room / width)));
    setFontSize(size);
}

void LMFLabel::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    setScaler(context.get<IScaler>());
}

void LMFLabel::setScaler(std::shared_ptr<IScaler> scaler) {
    if (scaler == m_scaler) return;
    m_scaler = std::move(scaler);
    // The old connection goes first, so a replaced scaler no longer drives the filters, even when
    // the new one is null.
    m_ratioListener.reset();
    if (m_scaler) {
        // The weak pointer keeps the handler from holding the label alive. It is empty unless a
        // shared_ptr already owns the label, so set the scaler after make_shared has returned.
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        m_ratioListener = m_scaler->addEventListener(IScaler::RATIO_CHANGE, [weak](platform::Event&) {
            if (auto self = std::dynamic_pointer_cast<LMFLabel>(weak.lock())) self->bindFilters();
        });
    }
    bindFilters();
}

void LMFLabel::bindFilters() {
    // Bound to the scaler only: a screen that clears or replaces the filters later keeps its choice
    // until the ratio itself changes.
    if (m_scaler) setFilters(makeFilters(m_scaler->ratioMin(), fontSize()));
}

platform::FilterList LMFLabel::makeFilters(double scale, int size) const {
    return LabelAssets::getInstance().getDefaultFilters(scale, size);
}

void LMFLabel::createChildren() {
    platform::UIComponent::createChildren();
    addChild(m_label);
}

void LMFLabel::applyFormat() {
    platform::TextFormat format = m_label->format();
    format.fontFamily = styleText(getStyle("fontFamily")).value_or(LabelAssets::fontFamily());
    format.fontSize = float(styleNumber(getStyle("fontSize")).value_or(DEFAULT_FONT_SIZE));
    format.color = std::uint32_t(styleNumber(getStyle("color")).value_or(DEFAULT_COLOR));
    const std::string align = styleText(getStyle("textAlign")).value_or(DEFAULT_TEXT_ALIGN);
    // An unknown alignment name is centred, like the default.
    format.align = align == "left"    ? platform::TextAlign::Left
                   : align == "right" ? platform::TextAlign::Right
                                      : platform::TextAlign::Center;
    // Letter spacing has no default: without the style, the spacing already in the format stays.
    if (auto spacing = styleNumber(getStyle("letterSpacing"))) format.letterSpacing = float(*spacing);
    m_label->setFormat(format);
}

void LMFLabel::styleChanged(const std::string& name) {
    platform::UIComponent::styleChanged(name);
    // An empty name is treated as a change to all of these styles.
    if (name.empty() || name == "fontFamily" || name == "fontSize" || name == "color" ||
        name == "textAlign" || name == "letterSpacing") {
        invalidateProperties();
        invalidateSize();
        invalidateDisplayList();
    }
}

void LMFLabel::commitProperties() {
    platform::UIComponent::commitProperties();
    applyFormat();
}

void LMFLabel::measure() {
    applyFormat();
    // The layout's width was set on the inner label by updateDisplayList; it is cleared so that
    // the text's own size is measured.
    m_label->clearExplicitSize();
    setMeasuredSize(m_label->measuredWidth(), m_label->measuredHeight());
}

void LMFLabel::updateDisplayList(float width, float height) {
    platform::UIComponent::updateDisplayList(width, height);
    m_label->setPosition(0, 0);
    // The text is aligned inside the width the layout gave.
    if (width > 0) m_label->setWidth(width);
    (void)height;
}

} // namespace kivora::lumenfind
