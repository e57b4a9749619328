#pragma once
// The filter lists that give the game's texts their theme look, sized to the text.

#include "platform/render/Filters.h"

#include <string>

namespace kivora::lumenfind {

class LabelAssets {
public:
    // The font size at which the filter values apply unscaled.
    static constexpr int DEFAULT_FONT_SIZE = 46;

    static LabelAssets& getInstance();

    // The face of the game's run-time texts in a theme: the theme's own type (serif in
    // "steampunk"), the standard label face otherwise.
    static std::string fontFamily();
    static std::string fontFamily(const std::string& theme);

    // New filter objects at each call, scaled by scale * fontSize / 46; empty for an unknown theme.
    platform::FilterList getDefaultFilters(double scale, int fontSize) const;
    platform::FilterList getWordFilters(double scale, int fontSize) const;
    platform::FilterList getDefaultFilters(double scale, int fontSize, const std::string& theme) const;
    platform::FilterList getWordFilters(double scale, int fontSize, const std::string& theme) const;

private:
    LabelAssets() = default;
};

} // namespace kivora::lumenfind
