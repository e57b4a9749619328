#pragma once
// What the game may ask of the device it runs on: application and screen size, dpi, language,
// operating-system text and the application descriptor. The application owns one set (described by
// its config, probed when it starts) and hands it to whoever asks; tests make their own. The platform
// knows no application of its own.

#include <string>
#include <utility>

namespace platform {

// Who the application is. The platform holds these names; the application fills them in.
struct ApplicationDescriptor {
    ApplicationDescriptor() = default;
    ApplicationDescriptor(std::string id, std::string version)
        : id(std::move(id)), version(std::move(version)) {}

    std::string id;
    std::string version;
    std::string title;     // the window's
    std::string userAgent; // sent with every HTTP request
    // SDL's pref path of the private storage: <data home>/<organisation>/<application>/.
    std::string preferencesOrganisation;
    std::string preferencesApplication;
};

class RuntimeFacts {
public:
    static constexpr double DEFAULT_DPI = 160.0;
    static constexpr const char* DEFAULT_LANGUAGE = "en";

    // The fallbacks and this machine's operating-system text.
    RuntimeFacts();

    // Reads screen size, dpi and language from SDL (video must be set up); keeps the fallbacks for
    // whatever SDL cannot tell.
    void probe();

    // The application's own (logical) size, which screens lay themselves out in.
    int applicationWidth() const { return m_appWidth; }
    int applicationHeight() const { return m_appHeight; }
    void setApplicationSize(int width, int height);

    // The real display or window size in pixels.
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    void setScreenSize(int width, int height);

    // Always greater than 0: an unknown or nonsensical dpi reads as DEFAULT_DPI.
    double dpi() const { return m_dpi; }
    void setDpi(double dpi);

    // Lower-case language code ("en", "de"); DEFAULT_LANGUAGE when none is known.
    const std::string& language() const { return m_language; }
    void setLanguage(std::string language);

    // A platform word followed by version numbers: "IOS 16.0", "AND 13", "Linux 6.1".
    const std::string& operatingSystem() const { return m_os; }
    void setOperatingSystem(std::string text) { m_os = std::move(text); }

    // Empty unless the application describes itself (Application::Config::descriptor).
    const ApplicationDescriptor& descriptor() const { return m_descriptor; }
    void setDescriptor(ApplicationDescriptor descriptor) { m_descriptor = std::move(descriptor); }

    // This machine's operating system as "<name> <release>".
    static std::string hostOperatingSystem();

private:
    int m_appWidth = 1024;
    int m_appHeight = 600;
    int m_screenWidth = 1024;
    int m_screenHeight = 600;
    double m_dpi = DEFAULT_DPI;
    std::string m_language = DEFAULT_LANGUAGE;
    std::string m_os;
    ApplicationDescriptor m_descriptor;
};

// Hands the application's names to the process-wide parts of the platform: the preferences folder
// of the private storage and the user agent of HTTP clients made afterwards. The descriptor of the
// application's facts and its window title go with Application::Config.
void describeApplication(const ApplicationDescriptor& descriptor);

} // namespace platform
