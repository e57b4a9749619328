#pragma once
// The more-games popup's look: a dimming backdrop, the nine-slice background sized to the content,
// the list on its well, the loading text, a close button in the title band, and an opening effect
// with the "whoosh" sound.

#include "platform/inject/Bean.h"
#include "platform/timing/Clock.h"
#include "platform/ui/Skin.h"

#include <memory>

namespace platform {
class Bitmap;
class Group;
class Label;
class NineSlice;
class Parallel;
class Shape;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
class SpriteSheetData;
} // namespace kivora::mobile

namespace kivora::lumenfind {

class IScaler;
class MoreGamesPopup;

class MoreGamesPopupSkin : public platform::Skin, public platform::Bean {
public:
    static constexpr const char* POPUP_BACK = "popupBack";
    static constexpr const char* POPUP_CONTENT = "popupContent";
    static constexpr const char* BACKGROUND_IMAGE = "backgroundImage";
    static constexpr const char* BACKGROUND_LABEL = "backgroundLabel";
    static constexpr const char* CONTENT_GROUP = "contentGroup";
    static constexpr const char* LOADING_LABEL = "loadingLabel";
    static constexpr const char* EXTRA_IMAGE = "extraImage";
    static constexpr const char* CLOSE_BUTTON = "closeButton";
    static constexpr const char* BACKGROUND_BUNDLE = "assets";
    static constexpr const char* BACKGROUND_KEY = "more_games_background";
    static constexpr const char* LIST_KEY = "more_games_list";
    static constexpr const char* LOADING_TEXT = "Loading...";
    static constexpr float CONTENT_GAP = 0;

    MoreGamesPopupSkin();
    ~MoreGamesPopupSkin() override;

    void inject(platform::BeanContext& context) override;
    // Plays the opening effect.
    void postConstruct() override;
    void preDestroy() override;

    std::shared_ptr<MoreGamesPopup> host() const;
    const std::shared_ptr<platform::Parallel>& completeEffect() const { return m_completeEffect; }
    const std::shared_ptr<platform::NineSlice>& backgroundImage() const { return m_background; }
    // The well the list stands on, the size of the list's area.
    const std::shared_ptr<platform::NineSlice>& listBack() const { return m_listBack; }

    std::shared_ptr<IScaler> scaler;

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    void buildBackground();

    std::shared_ptr<platform::Shape> m_popupBack;
    std::shared_ptr<platform::Group> m_popupContent;
    std::shared_ptr<platform::NineSlice> m_background;
    std::shared_ptr<platform::Bitmap> m_backgroundLabel;
    std::shared_ptr<platform::NineSlice> m_listBack;
    std::shared_ptr<platform::Group> m_contentGroup;
    std::shared_ptr<platform::Label> m_loadingLabel;
    std::shared_ptr<platform::Bitmap> m_extraImage;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_closeButton;
    std::shared_ptr<kivora::mobile::SpriteSheetData> m_sheet;
    std::shared_ptr<platform::Parallel> m_completeEffect;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind
