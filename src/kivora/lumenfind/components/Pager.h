#pragma once
// The level select's page indicator: one dot per page, the current page's number written over its dot.

#include "platform/ui/Group.h"

#include <memory>
#include <vector>

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class LMFLabel;

class Pager : public platform::Group {
public:
    static constexpr const char* NUM_PAGES_CHANGE = "numPagesChange";
    static constexpr const char* VALUE_CHANGE = "valueChange";
    static constexpr const char* GAP_CHANGE = "gapChange";

    static constexpr float CELL_SIZE = 55;
    static constexpr double EPSILON = 0.001;
    static constexpr int FONT_SIZE = 33;
    static constexpr int FONT_SIZE_STEAMPUNK = 44;
    static constexpr std::uint32_t STEAMPUNK_COLOR = 0x88FE12;
    static constexpr float STEAMPUNK_VERTICAL_OFFSET = 5;

    Pager();
    ~Pager() override;

    unsigned numPages() const { return m_numPages; }
    void setNumPages(unsigned pages);
    // The scroll fraction: 0 at the start of the strip, 1 at its end.
    double value() const { return m_value; }
    void setValue(double value);
    int gap() const { return m_gap; }
    void setGap(int gap);
    // They size the dots and the gap; the pager itself is not transformed by them.
    void setScaleFactorX(double factor);
    void setScaleFactorY(double factor);

    // The dot under the page number, -1 before the first drawing (or with no pages).
    int currentDot() const { return m_currentDot; }
    // Every dot made so far, in creation order (only the first numPages are laid out).
    const std::vector<std::shared_ptr<platform::Bitmap>>& dots() const { return m_dots; }
    const std::shared_ptr<LMFLabel>& pageLabel() const { return m_label; }
    const std::shared_ptr<platform::Group>& labelGroup() const { return m_labelGroup; }
    // The page number's horizontal centre offset within the label group.
    float labelOffset() const { return m_labelOffset; }

    // The dot a value points at among n dots: -1 for none.
    static int dotForValue(double value, unsigned n);

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    void layoutDots();
    void drawCurrentDot();
    void placeLabel();
    void notify(const char* type);

    unsigned m_numPages = 0;
    double m_value = 0;
    int m_gap = 0;
    double m_factorX = 1, m_factorY = 1;
    bool m_layoutInvalid = true;
    int m_dotWidth = 0, m_dotHeight = 0, m_scaledGap = 0;
    int m_currentDot = -1;
    float m_labelOffset = 0;
    float m_labelVerticalOffset = 0;
    std::vector<std::shared_ptr<platform::Bitmap>> m_dots;
    std::shared_ptr<platform::Group> m_dotGroup;
    std::shared_ptr<platform::Group> m_labelGroup;
    std::shared_ptr<LMFLabel> m_label;
};

} // namespace kivora::lumenfind
