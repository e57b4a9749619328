#include "kivora/lumenfind/components/Pager.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"

#include <cmath>
#include <string>

namespace kivora::lumenfind {

Pager::Pager()
    : m_dotGroup(std::make_shared<platform::Group>()), m_labelGroup(std::make_shared<platform::Group>()),
      m_label(std::make_shared<LMFLabel>()) {
    m_label->setMouseEnabled(false);
    // No number until a dot is chosen.
    m_label->setVisible(false);
    if (SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK) {
        m_label->setFontSize(FONT_SIZE_STEAMPUNK);
        m_label->setStyle("color", STEAMPUNK_COLOR);
        m_labelVerticalOffset = STEAMPUNK_VERTICAL_OFFSET;
    } else {
        m_label->setFontSize(FONT_SIZE);
    }
}

Pager::~Pager() = default;

void Pager::createChildren() {
    platform::Group::createChildren();
    addChild(m_dotGroup);
    // Drawn above the dots.
    addChild(m_labelGroup);
    m_labelGroup->addChild(m_label);
}

void Pager::notify(const char* type) {
    platform::Event e(type);
    dispatchEvent(e);
}

void Pager::setNumPages(unsigned pages) {
    if (pages == m_numPages) return;
    m_numPages = pages;
    m_layoutInvalid = true;
    invalidateSize();
    invalidateDisplayList();
    notify(NUM_PAGES_CHANGE);
}

void Pager::setValue(double value) {
    // An empty strip gives 0/0; NaN would never compare equal and has no dot to choose.
    if (std::isnan(value) || value == m_value) return;
    m_value = value;
    notify(VALUE_CHANGE);
    // While a layout is pending it draws the current dot itself, with the dots where they will stand.
    if (!m_layoutInvalid) drawCurrentDot();
}

void Pager::setGap(int gap) {
    if (gap == m_gap) return;
    m_gap = gap;
    m_layoutInvalid = true;
    invalidateSize();
    invalidateDisplayList();
    notify(GAP_CHANGE);
}

void Pager::setScaleFactorX(double factor) {
    if (std::abs(factor - m_factorX) <= EPSILON) return;
    m_factorX = factor;
    m_layoutInvalid = true;
    invalidateSize();
    invalidateDisplayList();
}

void Pager::setScaleFactorY(double factor) {
    if (std::abs(factor - m_factorY) <= EPSILON) return;
    m_factorY = factor;
    m_layoutInvalid = true;
    invalidateSize();
    invalidateDisplayList();
}

void Pager::measure() {
    const int w = int(CELL_SIZE * m_factorX), h = int(CELL_SIZE * m_factorY), g = int(m_gap * m_factorX);
    const float width = m_numPages == 0 ? 0 : float(m_numPages) * float(w) + float(m_numPages - 1) * float(g);
    setMeasuredSize(width, float(h));
}

void Pager::updateDisplayList(float width, float height) {
    (void)width;
    (void)height;
    if (m_layoutInvalid) layoutDots();
    // The number's height is known only once it has been measured.
    placeLabel();
}

void Pager::layoutDots() {
    m_layoutInvalid = false;
    m_dotWidth = int(CELL_SIZE * m_factorX);
    m_dotHeight = int(CELL_SIZE * m_factorY);
    m_scaledGap = int(m_gap * m_factorX);
    m_labelGroup->setHeight(float(int(CELL_SIZE * m_factorY)));
    while (m_dots.size() < m_numPages) {
        auto dot = SkinAssets::PAGER_DOT.instantiateBitmap();
        if (!dot) dot = std::make_shared<platform::Bitmap>();
        dot->setSmoothing(true);
        dot->setMouseEnabled(false);
        m_dots.push_back(dot);
        m_dotGroup->addChild(dot);
    }
    float right = 0;
    for (std::size_t i = 0; i < m_dots.size(); ++i) {
        auto& dot = m_dots[i];
        const bool shown = i < m_numPages;
        dot->setVisible(shown);
        if (!shown) continue;
        const float x = float(i) * float(m_dotWidth + m_scaledGap);
        dot->setPosition(x, 0);
        dot->setSize(float(m_dotWidth), float(m_dotHeight));
        right = x + float(m_dotWidth);
    }
    m_labelGroup->setWidth(right);
    // The layout moved the dots: the page number is placed anew even over the same dot.
    m_currentDot = -1;
    drawCurrentDot();
}

int Pager::dotForValue(double value, unsigned n) {
    if (n == 0) return -1;
    if (value < 0) return 0;
    if (value >= 1) return int(n) - 1;
    return int(std::floor(value * double(n - 1) + 0.5));
}

void Pager::drawCurrentDot() {
    const int chosen = dotForValue(m_value, m_numPages);
    if (chosen == m_currentDot) return;
    m_currentDot = chosen;
    m_label->setVisible(chosen >= 0);
    if (chosen < 0) return;
    m_label->setText(std::to_string(chosen + 1));
    const float dotX = float(chosen) * float(m_dotWidth + m_scaledGap);
    m_labelOffset = dotX + std::floor(float(m_dotWidth) / 2) - std::floor(m_labelGroup->width() / 2);
    placeLabel();
}

void Pager::placeLabel() {
    // The label spans the group and centres its text, so the offset moves its centre directly.
    m_label->setWidth(m_labelGroup->width());
    m_label->setPosition(m_labelOffset,
                         (m_labelGroup->height() - m_label->preferredHeight()) / 2 + m_labelVerticalOffset);
}

} // namespace kivora::lumenfind
