#pragma once
// Opens outside links in the system browser or store: only what HttpClient::isAllowedUrl allows (http
// and https with a host, no control characters or blanks).

#include <string>
#include <vector>

namespace platform {

class UrlOpener {
public:
    // Opens the link (or records it, see below); false with a log line when it is refused or fails.
    static bool open(const std::string& url);
    // Hands a file of the assets folder (a relative path such as "book/Book.pdf") to the system's
    // viewer as a file:// address. Absolute paths, paths that leave the folder and missing files are
    // refused with a log line. Recorded like a link in recording mode.
    static bool openAssetFile(const std::string& relativePath);

    // Recording only: links are kept in recorded() and no browser starts. Always on when
    // SDL_VIDEODRIVER is "dummy" (tests and CI never start a browser); setRecordOnly(true) turns it
    // on elsewhere too (the application's no-browser switch).
    static void setRecordOnly(bool recordOnly);
    static bool recordOnly();
    static const std::vector<std::string>& recorded();
    static void clearRecorded();
};

} // namespace platform
