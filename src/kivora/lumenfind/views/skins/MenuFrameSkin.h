#pragma once
// The frame the secondary menu screens share: background, back button, title plate and label, star
// counter, bottom bar, the maker's sign clip and the content area the screen fills.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"
#include "platform/inject/Bean.h"
#include "platform/ui/Skin.h"

#include <memory>
#include <string>

namespace platform {
class Bitmap;
class Group;
} // namespace platform

namespace kivora::mobile {
class AnimatedSpriteSheet;
class SpriteSheetButton;
} // namespace kivora::mobile

namespace kivora::lumenfind {

class IScaler;
class LMFLabel;
class RegularStarsDisplayer;

class MenuFrameSkin : public platform::Skin, public platform::Bean {
public:
    static constexpr const char* CONTENT_GROUP = "contentGroup";
    static constexpr const char* BACK_BUTTON = "backButton";
    static constexpr const char* BOTTOM_BAR = "bottomBar";
    static constexpr const char* PELL_SIGN = "pellSign";
    static constexpr const char* TITLE_IMAGE = "titleImage";
    static constexpr const char* STARS = "starsDisplayer";
    // The art is drawn for this size; the scaler fits it to the application.
    static constexpr float DESIGN_WIDTH = 1024;
    static constexpr float DESIGN_HEIGHT = 768;
    // Room kept around the title on its plate, clear of the plate's rim and rivets.
    static constexpr float TITLE_PADDING = 24;

    struct Options {
        std::string backEvent; // the ViewEvent type the back button sends
        std::string labelPart; // the title label's part name; empty: no label
        std::string labelText;
        std::string titlePart = TITLE_IMAGE; // the title plate's part name; empty: no plate
        bool stars = false;                  // the total-stars counter
    };

    explicit MenuFrameSkin(Options options);
    ~MenuFrameSkin() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    const std::shared_ptr<mobile::SpriteSheetButton>& backButton() const { return m_backButton; }
    const std::shared_ptr<LMFLabel>& titleLabel() const { return m_label; }
    const std::shared_ptr<platform::Group>& contentGroup() const { return m_contentGroup; }
    const std::shared_ptr<RegularStarsDisplayer>& starsDisplayer() const { return m_stars; }
    // The design-to-application ratio the frame draws with.
    float ratio() const;

    std::shared_ptr<IScaler> scaler;

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;
    // The theme look of the title label (steampunk: black serif, no filters), applied when it joins the stage
    // and again once the beans have bound the label's filters; it must give the same look each time.
    virtual void styleTitleLabel(LMFLabel& label);
    // Back button released: sends the frame's back event.
    virtual void onBackClick();

    const Options& options() const { return m_options; }

private:
    void fitTitleBeside(float width, float r);
    void onLabelAddedToStage();

    Options m_options;
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::Bitmap> m_titleImage;
    std::shared_ptr<LMFLabel> m_label;
    std::shared_ptr<RegularStarsDisplayer> m_stars;
    std::shared_ptr<platform::Bitmap> m_bottomBar;
    std::shared_ptr<mobile::AnimatedSpriteSheet> m_pellSign;
    std::shared_ptr<mobile::SpriteSheetButton> m_backButton;
    std::shared_ptr<platform::Group> m_contentGroup;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind
