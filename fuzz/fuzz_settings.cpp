// The two settings texts: the private "settings.json" of the network library and the settings file
// the game downloads from the maker's web server. The input holds both, split at the first "\n--\n".
#include "NetworkFuzz.h"

#include "kivora/lumenfind/utils/ExternalDataLoader.h"
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzz::bytesOf(data, size);
    const auto split = input.find("\n--\n");
    const std::string settingsJson = input.substr(0, split);
    const std::string downloaded = split == std::string::npos ? input : input.substr(split + 4);

    const auto dir = fuzz::freshPrivateDir();
    fuzz::writeFile(dir / kivora::mobile::NetworkSettings::FILE_NAME, settingsJson);
    using kivora::mobile::NetworkSettings;
    (void)NetworkSettings::appId();
    (void)NetworkSettings::serverUrl();
    (void)NetworkSettings::analyticsKey();
    (void)NetworkSettings::get(kivora::lumenfind::ExternalDataLoader::WEB_SERVER_SETTING);

    for (const char* tag : {"buy_book_url_ios", "buy_book_url_android", "rate_url", "more_games", ""})
        (void)kivora::lumenfind::ExternalDataLoader::valueOf(downloaded, tag);
    return 0;
}
