#pragma once
// One cross-promotion ad as its users see it: a display object that loads and shows its picture.

#include "platform/display/DisplayObjectContainer.h"

#include <optional>
#include <string>

namespace kivora::mobile {

class IAppInfo : public platform::DisplayObjectContainer {
public:
    // Sent once the picture is shown; isLoaded() changes with it.
    static constexpr const char* LOADED = "loaded";

    // Starts loading the picture; does nothing while it is loaded or loading.
    virtual void load(bool reportFailures = false) = 0;
    // Stops a load in progress: none, or the error's text when stopping failed.
    virtual std::optional<std::string> cancelLoading() = 0;
    virtual bool isLoaded() const = 0;
    // The picture's size as the server declared it.
    virtual int imageWidth() const = 0;
    virtual int imageHeight() const = 0;
    // Where the ad is shown; sent with its display and click reports.
    virtual const std::string& context() const = 0;
    virtual void setContext(const std::string& context) = 0;
};

} // namespace kivora::mobile
