#pragma once
// The ratios by which screens, skins, labels and popups scale art and text to the application.

#include "platform/events/EventDispatcher.h"

namespace kivora::lumenfind {

class IScaler : public platform::EventDispatcher {
public:
    // Announced once the ratios are computed, for data binding.
    static constexpr const char* RATIO_CHANGE = "ratioChange";

    virtual double ratioX() const = 0;
    virtual double ratioY() const = 0;
    virtual double ratioMax() const = 0;
    virtual double ratioMin() const = 0;
    virtual double ratioXwide() const = 0;
    virtual double ratioYwide() const = 0;
    virtual double ratioMaxWide() const = 0;
    virtual double ratioMinWide() const = 0;
    virtual double maxSize() const = 0;
    virtual double ratioDPI() const = 0;
    // The application's current size and dpi, read at each use.
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual double diagonalInches() const = 0;
    virtual double applicationDPI() const = 0;
};

} // namespace kivora::lumenfind
