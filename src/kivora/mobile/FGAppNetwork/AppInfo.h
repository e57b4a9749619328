#pragma once
// One cross-promotion ad: its record, its picture once loaded, and its display and click reports.

#include "kivora/mobile/FGAppNetwork/IAppInfo.h"
#include "platform/events/Connection.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

namespace platform {
class HttpClient;
}

namespace kivora::mobile {

class AppInfo : public IAppInfo {
public:
    static constexpr const char* LOAD_ERROR_TEXT = "Could not load application image";
    // A larger picture download is stopped and counts as a failed load. Ads are at most screen-sized
    // JPEG or PNG pictures, well under this.
    static constexpr std::size_t MAX_PICTURE_BYTES = 4 * 1024 * 1024;

    enum class LoadState { NotLoaded, Loading, Loaded };

    AppInfo();
    ~AppInfo() override;

    // One element of an "Ads.getAds" answer; missing or mistyped members keep their defaults.
    static std::shared_ptr<AppInfo> fromJson(const nlohmann::json& record);

    std::string id;
    unsigned type = 0;
    std::string picture_url;
    std::string onclick_url;
    int app_id = 0;
    int w = 0;
    int h = 0;

    void load(bool reportFailures = false) override;
    std::optional<std::string> cancelLoading() override;
    bool isLoaded() const override { return m_state == LoadState::Loaded; }
    LoadState loadState() const { return m_state; }
    int imageWidth() const override { return w; }
    int imageHeight() const override { return h; }
    const std::string& context() const override { return m_context; }
    void setContext(const std::string& context) override { m_context = context; }

    // The form the reports carry.
    nlohmann::json makeAppInfoObject() const;

private:
    void loaded(const std::string& bytes);
    void failed();

    std::string m_context;
    LoadState m_state = LoadState::NotLoaded;
    bool m_reportFailures = false;
    std::uint64_t m_request = 0;
    std::shared_ptr<platform::HttpClient> m_http; // the client carrying m_request
    bool m_displayReported = false;
    platform::ConnectionBag m_listeners;
    platform::Connection m_stageListener;
};

} // namespace kivora::mobile
