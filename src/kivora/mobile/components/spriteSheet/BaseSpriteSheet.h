#pragma once
// Base of the views that draw from a sprite sheet: the sheet held, freeing it, the drawing scale and
// the largest frame of the atlas; concrete views draw in updateSpriteSheet().

#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "platform/ui/UIComponent.h"

#include <memory>

namespace kivora::mobile {

class BaseSpriteSheet : public platform::UIComponent {
public:
    static constexpr const char* DATA_CHANGE = "dataChange";

    BaseSpriteSheet();
    ~BaseSpriteSheet() override;

    const std::shared_ptr<SpriteSheetData>& data() const { return m_data; }
    // Taking another sheet frees the one held first when that one is disposable.
    void setData(std::shared_ptr<SpriteSheetData> data);

    // While on, leaving the display frees the held sheet (when disposable).
    bool disposeOnRemove() const { return m_disposeOnRemove; }
    void setDisposeOnRemove(bool on) { m_disposeOnRemove = on; }
    // Frees the held sheet when it is disposable.
    virtual void dispose();

    // The drawing scale. These hide the display object's own scale on purpose: the view is laid out
    // unscaled and its measured size already includes this scale.
    float scaleX() const { return m_sheetScaleX; }
    float scaleY() const { return m_sheetScaleY; }
    void setScaleX(float s);
    void setScaleY(float s);
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }

    // The largest trimmed "width" and "height" over the atlas's frames.
    unsigned maxSymbolWidth() const { return m_maxSymbolWidth; }
    unsigned maxSymbolHeight() const { return m_maxSymbolHeight; }

    // What the view draws now: the sheet's texture part and where it lands in the view (tests).
    bool hasDrawing() const { return !m_drawTexture.expired(); }
    platform::Rect drawnSource() const { return m_drawSrc; }
    platform::Rect drawnRect() const { return m_drawDst; }

protected:
    void commitProperties() override;
    void updateDisplayList(float width, float height) override;
    void onStageChanged(bool onStage) override;
    void draw(platform::Renderer& renderer, const platform::Matrix& matrix, float alpha) override;
    platform::Rect contentBounds() const override;
    bool hitsContent(platform::Point local) const override;

    // The concrete view's drawing step, run at each display update.
    virtual void updateSpriteSheet() {}
    // Clears the drawing, then draws the frame with its trim offset at the current scale.
    void drawFrame(const SheetFrameData& frame);
    void clearDrawing();
    // A scale or frame change: the first one since the last display update asks for all passes.
    void markRatioChanged();

    bool m_spriteSheetDirty = false;
    bool m_ratioChanged = false;

private:
    std::shared_ptr<SpriteSheetData> m_data;
    bool m_disposeOnRemove = true;
    float m_sheetScaleX = 1;
    float m_sheetScaleY = 1;
    unsigned m_maxSymbolWidth = 0;
    unsigned m_maxSymbolHeight = 0;
    // Weak: a sheet that frees its bitmap is not kept alive by a view still showing it.
    std::weak_ptr<platform::Texture> m_drawTexture;
    platform::Rect m_drawSrc;
    platform::Rect m_drawDst;
};

} // namespace kivora::mobile
