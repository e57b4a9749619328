#pragma once
// The more-games popup: six cross-promotion ads from the maker's network, each shown once its
// picture has loaded; only its close button closes it.

#include "platform/events/Connection.h"
#include "platform/inject/Bean.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/SkinnableComponent.h"

#include <memory>
#include <vector>

namespace platform {
class Group;
class Label;
class Bitmap;
} // namespace platform

namespace kivora::mobile {
class FGAppListEvent;
class IAppInfo;
} // namespace kivora::mobile

namespace kivora::lumenfind {

class IScaler;
class MoreGamesPopupSkin;

class MoreGamesPopup : public platform::SkinnableComponent,
                       public platform::Bean,
                       public platform::PopupLayerMember {
public:
    static constexpr unsigned ADS_COUNT = 6;
    static constexpr const char* CONTEXT = "More Games";
    static constexpr const char* NO_GAMES_TEXT = "There are no available Games yet!";

    MoreGamesPopup();
    ~MoreGamesPopup() override;

    void inject(platform::BeanContext& context) override;
    // Opening: the skin's effect, then the list request.
    void postConstruct() override;
    void preDestroy() override;

    // Cancels the pending pictures, stops listening and leaves the popup layer.
    void close();
    bool closed() const { return m_closed; }

    const std::vector<std::shared_ptr<kivora::mobile::IAppInfo>>& apps() const { return m_apps; }
    std::shared_ptr<MoreGamesPopupSkin> popupSkin() const;
    std::shared_ptr<platform::Group> contentGroup() const;
    std::shared_ptr<platform::Label> loadingLabel() const;
    std::shared_ptr<platform::Bitmap> extraImage() const;
    bool listensForLists() const { return m_listListener.connected(); }

    std::shared_ptr<IScaler> scaler;

private:
    void requestList();
    void onList(kivora::mobile::FGAppListEvent& event);
    void onAppLoaded(const std::shared_ptr<kivora::mobile::IAppInfo>& app);
    void onExtraImageLoaded();
    void stopAll();

    std::vector<std::shared_ptr<kivora::mobile::IAppInfo>> m_apps;
    std::vector<platform::Connection> m_appListeners;
    platform::Connection m_listListener;
    platform::ConnectionBag m_listeners;
    bool m_opened = false;
    bool m_closed = false;
    // The size each ad was asked for (0 before the list is asked for).
    unsigned m_adWidth = 0, m_adHeight = 0;
};

} // namespace kivora::lumenfind
