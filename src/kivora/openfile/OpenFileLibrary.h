#pragma once
// Typed access to the open-file native extension: hands a packaged document to the system viewer and
// passes the extension's status notices on.

#include "platform/events/Connection.h"
#include "platform/events/EventDispatcher.h"

#include <string>

namespace kivora::openfile {

class OpenFileLibrary : public platform::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.kivora.openfile.OpenFileContext";
    static constexpr const char* CONTEXT_TYPE = "openFile";

    // Calls the extension function named functionName with the other five arguments; true when the
    // document went to the viewer at once. False when the extension is absent, answers nothing or
    // answers anything but "true" or "1". A failure inside the extension reaches the caller.
    bool openFile(const std::string& functionName, const std::string& action, const std::string& cat,
                  const std::string& file, const std::string& type, const std::string& url);

    // Drops the shared extension context so that the next call makes a new one (tests).
    static void resetContext();

private:
    platform::Connection m_status;
    const void* m_listenedTo = nullptr; // the context m_status listens to
};

} // namespace kivora::openfile
