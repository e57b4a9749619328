#pragma once
// What the two themed level tiles share: reading the record, the caption, cup and stars, the press
// sound, and the tap that starts the level or opens a notice; the themes draw the rest.

#include "kivora/lumenfind/runtime/PopupId.h"
#include "kivora/lumenfind/sound/SoundName.h"
#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"
#include "platform/inject/Bean.h"
#include "platform/ui/Group.h"
#include "platform/ui/IItemRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class ILevelData;
class LMFLabel;

class LevelThumbnailRenderer : public platform::Group, public platform::IItemRenderer, public platform::Bean {
public:
    static constexpr const char* SOUND_ID_PREFIX = "fx.level_thumb";
    static constexpr SoundName SOUND_OPEN = SoundName::Click;
    static constexpr SoundName SOUND_LOCKED = SoundName::Locked;
    static constexpr PopupId PREV_LEVEL_POPUP = PopupId::PrevLevelPopup;
    static constexpr PopupId COMING_SOON_POPUP = PopupId::ComingSoonPopup;
    static constexpr float STARS_TOP = 210;
    static constexpr float CAPTION_TOP = 35;

    ~LevelThumbnailRenderer() override;

    // The record shown; the content is built from the first record set.
    void setData(const std::any& data) override;
    void setLevelData(std::shared_ptr<ILevelData> data);
    const std::shared_ptr<ILevelData>& data() const { return m_data; }

    // Whether the tile's level is open in the tile's own mode.
    bool isLevelUnlocked() const;
    static bool isLevelUnlocked(const ILevelData& data);
    // "Special!", "bonus N" or "level N"; empty on the coming-soon tile.
    static std::string captionFor(const ILevelData& data);

    // What the notices open over: the tile's parent unless the owner names another (the strip's
    // window, so that a notice over a scrolled strip stays in view).
    std::shared_ptr<platform::DisplayObject> popupParent() const;
    void setPopupParent(const std::shared_ptr<platform::DisplayObject>& parent) { m_popupParent = parent; }

    bool pressed() const { return m_pressed; }
    // Built parts (null when the record has none).
    const std::shared_ptr<LMFLabel>& caption() const { return m_caption; }
    const std::shared_ptr<platform::Bitmap>& cup() const { return m_cup; }
    const std::vector<std::shared_ptr<platform::Bitmap>>& stars() const { return m_stars; }
    virtual std::shared_ptr<platform::Bitmap> picture() const = 0;

protected:
    LevelThumbnailRenderer(float tileWidth, float tileHeight);

    bool isComingSoon() const;
    // Theme parts: what stands behind the caption, the picture, the pressed and rest looks.
    virtual void createBackground() = 0;
    virtual void placeImage() = 0;
    virtual void showPressed(bool pressed) = 0;
    virtual void placeCupFrame() {}
    virtual int captionFontSize() const = 0;
    virtual float captionScale() const { return 1; }
    virtual float cupX() const = 0;
    virtual float cupY() const = 0;
    virtual std::vector<float> starLefts() const = 0;

    static std::shared_ptr<platform::Bitmap> makePicture(const mobile::EmbeddedAsset& asset);
    // The level's thumbnail in "level_preview".
    void showThumbnail(platform::Bitmap& picture) const;

private:
    void build();
    void placeLevelLabel();
    void placeBonusCup();
    void placeStars();
    void onMouseDown();
    void onMouseUp();
    void onMouseClick();
    void onThumbnailRemoved();

    float m_tileWidth, m_tileHeight;
    std::shared_ptr<ILevelData> m_data;
    std::weak_ptr<platform::DisplayObject> m_popupParent;
    bool m_built = false;
    bool m_pressed = false;
    std::shared_ptr<platform::Group> m_captionGroup;
    std::shared_ptr<LMFLabel> m_caption;
    std::shared_ptr<platform::Bitmap> m_cup;
    std::vector<std::shared_ptr<platform::Bitmap>> m_stars;
    platform::ConnectionBag m_mouseListeners;
    platform::Connection m_addedListener;
    platform::Connection m_removedListener;
};

} // namespace kivora::lumenfind
