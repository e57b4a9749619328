/*
 * Holds device and application facts behind setters that correct their input, so readers never
 * meet a negative size, an empty language or a dpi of zero. probe passes what SDL reports through
 * the same setters. describeApplication stands apart: it changes process-wide settings, not a
 * RuntimeFacts object.
 */
#include "platform/runtime/RuntimeFacts.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace platform {

RuntimeFacts::RuntimeFacts() : m_os(hostOperatingSystem()) {}

void describeApplication(const ApplicationDescriptor& descriptor) {
    Files::setPreferencesFolder(descriptor.preferencesOrganisation, descriptor.preferencesApplication);
    CurlHttpClient::setDefaultUserAgent(descriptor.userAgent);
}

void RuntimeFacts::setApplicationSize(int width, int height) {
    m_appWidth = std::max(0, width);
    m_appHeight = std::max(0, height);
}

void RuntimeFacts::setScreenSize(int width, int height) {
    m_screenWidth = std::max(0, width);
    m_screenHeight = std::max(0, height);
}

void RuntimeFacts::setDpi(double dpi) {
    // Everything that scales by dpi divides by it somewhere.
    m_dpi = (std::isfinite(dpi) && dpi > 0.0) ? dpi : DEFAULT_DPI;
}

void RuntimeFacts::setLanguage(std::string language) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char may hold.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    m_language = language.empty() ? std::string(DEFAULT_LANGUAGE) : std::move(language);
}

// A failed size query leaves the earlier screen size, but a failed dpi or locale query resets that
// fact to its default, even over a value set before.
void RuntimeFacts::probe() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) setScreenSize(mode.w, mode.h);

    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0)
        setDpi(ddpi);
    else
        setDpi(DEFAULT_DPI);

    std::string language;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with a null language, so this test also covers an empty list; the text
        // is copied before the list is freed.
        if (locales[0].language) language = locales[0].language;
        SDL_free(locales);
    }
    setLanguage(language);
}

std::string RuntimeFacts::hostOperatingSystem() {
#if defined(__unix__) || defined(__APPLE__)
    struct utsname names;
    if (uname(&names) == 0) return std::string(names.sysname) + " " + names.release;
#endif
    return SDL_GetPlatform();
}

} // namespace platform
