#pragma once
// The desktop's open-file extension: hands a document of the assets folder to the system's viewer.

#include "platform/system/ExtensionContext.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kivora::openfile {

class OpenFileStandIn : public platform::ExtensionContext {
public:
    // "openFile" with (action, category, file, MIME type, URL): "true" when the file went to the
    // viewer; otherwise "false", and an "ERROR" status notice follows on a later turn, as the
    // extension's own failures do, so that a screen waiting for one stops waiting.
    std::optional<std::string> call(const std::string& functionName,
                                    const std::vector<std::string>& args = {}) override;

    // Registers the stand-in under the extension's id unless the device has the extension already.
    static void install();

private:
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace kivora::openfile
