#pragma once
// A push button drawn from two frames of a sprite sheet: "frameDown" while pressed, "frameUp" in
// every other state; its words are part of the pictures.

#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "platform/ui/Button.h"

#include <memory>

namespace kivora::mobile {

class SpriteSheetButton : public platform::Button {
public:
    static constexpr const char* DATA_CHANGE = "dataChange";

    // Drawn by a SpriteSheetButtonSkin unless another skin factory is set.
    SpriteSheetButton();
    ~SpriteSheetButton() override;

    const std::shared_ptr<SpriteSheetData>& data() const { return m_data; }
    void setData(std::shared_ptr<SpriteSheetData> data);

    // While on, leaving the display frees the sheet when it is disposable (off by default: buttons
    // share sheets).
    bool disposeOnRemove() const { return m_disposeOnRemove; }
    void setDisposeOnRemove(bool on) { m_disposeOnRemove = on; }

    // Styles: "frameUp", "frameDown" (frame names), "frameDownScale" (number), "sheetData"
    // (a SheetClass), "disposeOnRemove" (bool), "clickSound" (any sound value).

protected:
    void styleChanged(const std::string& name) override;
    void updateDisplayList(float width, float height) override;
    void onStageChanged(bool onStage) override;

private:
    std::shared_ptr<SpriteSheetData> m_data;
    bool m_disposeOnRemove = false;
    bool m_skinDirty = false;
    bool m_dataChanged = false;
};

} // namespace kivora::mobile
