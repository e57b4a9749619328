#pragma once
// A view showing one named frame of a sprite sheet (the buttons and the popup skin draw with it).

#include "kivora/mobile/components/spriteSheet/BaseSpriteSheet.h"

#include <string>

namespace kivora::mobile {

class SpriteSheet : public BaseSpriteSheet {
public:
    static constexpr const char* FRAME_CHANGE = "frameChange";

    const std::string& frame() const { return m_frame; }
    void setFrame(const std::string& name);
    // The frame looked up at the last commit, or nothing.
    const SheetFramePtr& frameData() const { return m_frameData; }

protected:
    // Raises SpriteSheetFrameError for a name the sheet does not know (the layout pass logs it), the
    // first time that sheet is asked for that name.
    void commitProperties() override;
    void measure() override;
    void updateSpriteSheet() override;

private:
    std::string m_frame;
    SheetFramePtr m_frameData;
};

} // namespace kivora::mobile
