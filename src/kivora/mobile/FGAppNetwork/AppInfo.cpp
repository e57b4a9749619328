/*
 * Turns a server record into a display object that loads its own picture and reports its showing
 * and its clicks through AppsInstance. load moves the state from NotLoaded to Loading; the answer
 * then leads to loaded, which shows the picture and dispatches LOADED, or to failed, which returns
 * to NotLoaded so that the ad can be loaded again. A cancel also returns to NotLoaded, and an
 * answer that arrives outside Loading is dropped.
 */
#include "kivora/mobile/FGAppNetwork/AppInfo.h"

#include "kivora/mobile/FGAppNetwork/AppsImpl.h"
#include "kivora/mobile/FGAppNetwork/AppsInstance.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureEvent.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Texture.h"
#include "platform/store/JsonNumber.h"
#include "platform/timing/Clock.h"

#include <algorithm>

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "FGApps";

// A number is kept as its JSON text, so an id of 17 becomes "17"; a missing, null or otherwise
// typed member gives an empty string.
std::string textOf(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

// Numbers or numeric text; anything out of the member's range reads as 0.
template <typename T> T numberOf(const nlohmann::json& record, const char* key) {
    return platform::JsonNumber::member<T>(record, key, T{0}, platform::JsonNumber::Text::Accepted);
}
} // namespace

AppInfo::AppInfo() {
    m_listeners += addEventListener(platform::MouseEvent::CLICK,
                                    [this](platform::Event&) { AppsInstance::get().onClickAd(*this); });
}

AppInfo::~AppInfo() {
    // A load that outlives its ad would deliver into freed memory.
    if (m_state == LoadState::Loading && m_http) m_http->cancel(m_request);
}

std::shared_ptr<AppInfo> AppInfo::fromJson(const nlohmann::json& record) {
    auto app = std::make_shared<AppInfo>();
    if (!record.is_object()) {
        platform::Log::warning(TAG, "an ad record is not an object; it is kept empty");
        return app;
    }
    app->id = textOf(record, "id");
    app->picture_url = textOf(record, "picture_url");
    app->onclick_url = textOf(record, "onclick_url");
    app->type = numberOf<unsigned>(record, "ad_type");
    app->app_id = numberOf<int>(record, "app_id");
    // A picture has no negative side.
    app->w = std::max(0, numberOf<int>(record, "width"));
    app->h = std::max(0, numberOf<int>(record, "height"));
    return app;
}

// Width and height are left out; the ad's context travels beside this object in the report, as
// "ctx".
nlohmann::json AppInfo::makeAppInfoObject() const {
    return {{"id", id},
            {"ad_type", type},
            {"picture_url", picture_url},
            {"onclick_url", onclick_url},
            {"app_id", app_id}};
}

void AppInfo::load(bool reportFailures) {
    if (m_state != LoadState::NotLoaded) return;
    m_reportFailures = reportFailures;
    m_state = LoadState::Loading;
    // The ad may go (or the client change) before the answer; only a living, loading ad takes it.
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    // The ad must be owned by a shared_ptr, or self is empty and no answer is ever taken. The ad's
    // members are touched only after the lock succeeds, and keep holds the ad alive while its
    // listeners run.
    auto done = [this, self](const platform::HttpResponse& response) {
        auto keep = self.lock();
        if (!keep || m_state != LoadState::Loading) return;
        m_request = 0;
        if (response.ok) {
            loaded(response.body);
            return;
        }
        if (response.tooLarge) platform::Log::warning(TAG, "an ad picture was stopped: " + response.error);
        failed();
    };
    m_http = FGNetworkContext::current().httpClient();
    if (!m_http) {
        // Without a client the load fails like a lost connection, on a later turn.
        platform::Clock::current().callLater([done] { done(platform::HttpResponse{}); });
        return;
    }
    m_request = m_http->get(picture_url, std::move(done), platform::HttpClient::DEFAULT_TIMEOUT_MS,
                            MAX_PICTURE_BYTES);
}

std::optional<std::string> AppInfo::cancelLoading() {
    if (m_state != LoadState::Loading) return std::nullopt;
    if (m_http) m_http->cancel(m_request);
    m_request = 0;
    m_state = LoadState::NotLoaded;
    return std::nullopt;
}

void AppInfo::loaded(const std::string& bytes) {
    std::string error;
    auto texture = platform::Texture::loadBytes(bytes, &error);
    if (!texture) {
        failed();
        return;
    }
    // The picture is the only content; the ad itself takes the clicks.
    removeChildren();
    auto picture = std::make_shared<platform::Bitmap>(texture);
    picture->setMouseEnabled(false);
    addChild(picture);
    setMouseChildren(false);
    // Set before the report and the notice, so that their receivers already find isLoaded true.
    m_state = LoadState::Loaded;

    // Runs its body once per ad, when the loaded picture is first on stage; an ad that leaves the
    // stage and returns is not reported again.
    auto report = [this] {
        if (m_displayReported) return;
        m_displayReported = true;
        m_stageListener.reset();
        AppsInstance::get().onDisplayAd(*this);
    };
    if (isOnStage())
        report();
    else
        m_stageListener = addEventListener(ADDED_TO_STAGE, [this, report](platform::Event& e) {
            // Only the ad's own arrival counts, not an event whose target is a child.
            if (e.target() == this) report();
        });
    platform::Event notice(LOADED);
    dispatchEvent(notice);
}

void AppInfo::failed() {
    // Reset first, so that a listener of the failure event can call load again at once.
    m_state = LoadState::NotLoaded;
    if (!m_reportFailures) return;
    platform::PictureEvent error(platform::PictureEvent::FAILED, picture_url, 0, 0, LOAD_ERROR_TEXT);
    dispatchEvent(error);
}

} // namespace kivora::mobile
