#pragma once
// A view skin that wants to know when its view is shown and when it is removed.

namespace kivora::mobile {

class IActiveSkin {
public:
    virtual ~IActiveSkin() = default;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
};

} // namespace kivora::mobile
