#pragma once
// The main menu's frame: background, game title, the menu holder with the content area, the maker's
// signs, the book picture and the social-network sign that opens the maker's page.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"
#include "platform/inject/Bean.h"
#include "platform/ui/Skin.h"

#include <memory>
#include <vector>

namespace platform {
class Bitmap;
class Group;
} // namespace platform

namespace kivora::mobile {
class AnimatedSpriteSheet;
}

namespace kivora::lumenfind {

class IScaler;

class MainMenuViewSkin : public platform::Skin, public platform::Bean {
public:
    static constexpr const char* CONTENT_GROUP = "contentGroup";
    static constexpr const char* MENU_HOLDER = "menuHolder";
    static constexpr const char* GAME_TITLE = "gameTitle";
    static constexpr const char* FG_SIGN = "fgSign";
    static constexpr const char* PELL_SIGN = "pellSign";
    static constexpr const char* BOOK_IMG = "bookImg";
    static constexpr const char* FB_SIGN = "fbSign";

    MainMenuViewSkin();
    ~MainMenuViewSkin() override;

    void inject(platform::BeanContext& context) override;

    // What the menu shows from its first frame on: the pictures the frame loads as bitmaps (through
    // the picture loader) and the sheets the clip and the menu's buttons are cut from (decoded when
    // the screen is made). A start-up can have them decoded while the window is made.
    struct Pictures {
        std::vector<mobile::EmbeddedAsset> bitmaps;
        std::vector<mobile::EmbeddedAsset> sheets;
    };
    static Pictures shownAtOnce();

    // Where the layout puts the menu holder: 0 in the blue theme, else max(0, a - (b + 500) * c).
    static float getX(float a, float b, float c);
    static float getX(float a, float b, float c, const std::string& theme);

    // Release on the social-network sign.
    void onFBClicked();

    const std::shared_ptr<platform::Bitmap>& fbSign() const { return m_fbSign; }
    const std::shared_ptr<platform::Group>& contentGroup() const { return m_contentGroup; }

    std::shared_ptr<IScaler> scaler;

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::Bitmap> m_gameTitle;
    std::shared_ptr<platform::Group> m_menuHolder;
    std::shared_ptr<platform::Group> m_contentGroup;
    std::shared_ptr<platform::Bitmap> m_fgSign;
    std::shared_ptr<mobile::AnimatedSpriteSheet> m_pellSign;
    std::shared_ptr<platform::Bitmap> m_bookImg;
    std::shared_ptr<platform::Bitmap> m_fbSign;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind
