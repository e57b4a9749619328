#pragma once
// The level select's frame: background, back button, total-stars counter, bottom bar, logo clip, the
// content area that holds the strip and its pager, and the banner slot (empty in this edition).

#include "kivora/lumenfind/sound/SoundName.h"
#include "platform/inject/Bean.h"
#include "platform/ui/Skin.h"

#include <memory>

namespace platform {
class Bitmap;
class Group;
class VerticalLayout;
} // namespace platform

namespace kivora::mobile {
class AnimatedSpriteSheet;
class SpriteSheetButton;
} // namespace kivora::mobile

namespace kivora::lumenfind {

class AdContainer;
class IScaler;
class RegularStarsDisplayer;

class LevelSelectViewSkin : public platform::Skin, public platform::Bean {
public:
    static constexpr const char* CONTENT_GROUP = "contentGroup";
    static constexpr const char* CLICK_SOUND_ID = "fx.click";
    static constexpr SoundName CLICK_SOUND = SoundName::Click;
    // Room above the content area for the back button and the counter, before scaling.
    static constexpr float CONTENT_TOP = 110;
    static constexpr float CONTENT_PADDING = 20;

    LevelSelectViewSkin();
    ~LevelSelectViewSkin() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;
    void preDestroy() override;

    // Frames made over the run; raised once per frame. Process-wide and never reset, as the class
    // declares it: only its parity matters (which banner network a frame asks), and frames of the level
    // complete screen raise it too.
    static unsigned nextAdCounter();
    static unsigned adsCounter() { return s_adsCounter; }

    // The scale of the content area (the scaler's smaller ratio, 1 without a scaler).
    float contentScale() const;
    const std::shared_ptr<platform::Group>& contentGroup() const { return m_contentGroup; }
    const std::shared_ptr<platform::VerticalLayout>& contentLayout() const { return m_contentLayout; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& backButton() const { return m_backButton; }
    const std::shared_ptr<AdContainer>& adsContainer() const { return m_adsContainer; }

    void playClickSound();
    void onBackClick();

    std::shared_ptr<IScaler> scaler;

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    void onCreated();

    static inline unsigned s_adsCounter = 0;

    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::Bitmap> m_bottomBar;
    std::shared_ptr<kivora::mobile::AnimatedSpriteSheet> m_pellSign;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_backButton;
    std::shared_ptr<RegularStarsDisplayer> m_stars;
    std::shared_ptr<platform::Group> m_contentGroup;
    std::shared_ptr<platform::VerticalLayout> m_contentLayout;
    std::shared_ptr<AdContainer> m_adsContainer;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind
