#pragma once
// The full-page ad popup and the prepared full-page ad it shows: the list handler takes the tall
// entries of the ads lists into one holder kept for the run. The popup clips what it holds and plays
// a loading animation until the ad's picture is in.

#include "platform/events/Connection.h"
#include "platform/inject/Bean.h"
#include "platform/ui/Group.h"
#include "platform/ui/PopupManager.h"

#include <memory>

namespace kivora::mobile {
class AnimatedSpriteSheet;
class FGAppListEvent;
class SpriteSheetButton;
} // namespace kivora::mobile

namespace kivora::lumenfind {

class IScaler;

class FullSizeAdPopup : public platform::Group, public platform::Bean, public platform::PopupLayerMember {
public:
    static constexpr const char* FULL_AD_HOLDER = "full_adHolder";
    static constexpr const char* LOADING_ANIMATION = "loadingAnimation";
    static constexpr const char* CLOSE_BUTTON = "closeButton";
    static constexpr const char* CONTEXT = "Level Complete";
    // Entries at most this high are no full-page ads.
    static constexpr int MIN_AD_HEIGHT = 250;
    // Only the first entries of a list are looked at.
    static constexpr int ENTRIES_TAKEN = 2;

    // The prepared ad pictures, made on first use and kept for the run.
    static const std::shared_ptr<platform::UIComponent>& comp();
    static inline bool adloaded = false;

    // One subscription to the ads lists, however often it is asked for.
    static void subscribeListHandler();
    static void unsubscribeListHandler();
    static bool listHandlerSubscribed();
    static void onFGAppListEvent1(kivora::mobile::FGAppListEvent& event);
    // Forgets the prepared ad and the subscription (tests).
    static void reset();

    FullSizeAdPopup();
    ~FullSizeAdPopup() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    std::shared_ptr<IScaler> scaler;

    // Shown and playing until a picture of the prepared ad is in.
    const std::shared_ptr<kivora::mobile::AnimatedSpriteSheet>& loadingAnimation() const { return m_loading; }

protected:
    void updateDisplayList(float width, float height) override;

private:
    void watchPictures();
    void pictureIn();

    std::shared_ptr<platform::Group> m_holder;
    std::shared_ptr<kivora::mobile::AnimatedSpriteSheet> m_loading;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_closeButton;
    platform::ConnectionBag m_listeners;
    platform::ConnectionBag m_pictureListeners;
};

} // namespace kivora::lumenfind
