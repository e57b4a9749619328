#pragma once
// Reads the texture atlas: the root's direct "SubTexture" children, in document order.

#include "kivora/mobile/components/spriteSheet/SheetFrameData.h"

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kivora::mobile {

class AtlasParser {
public:
    // Whole-number reading of an atlas attribute: leading blanks and a sign are allowed, reading
    // stops at the first non-digit; no leading digits gives `fallback`.
    static int readInt(std::string_view text, int fallback = 0);

    // The "SubTexture" elements of the root, in order (the views also read them).
    static std::vector<pugi::xml_node> subTextures(const pugi::xml_document& atlas);

    struct Result {
        std::vector<SheetFramePtr> frames;
        std::unordered_map<std::string, SheetFramePtr> names;
    };
    // A frame equal to the one before it shares that object; a later duplicate name wins.
    static Result parse(const pugi::xml_document& atlas, bool rememberNames);
    // The same with the frame name read by the caller (atlas dialects name frames elsewhere).
    using NameReader = std::function<std::string(const pugi::xml_node&)>;
    static Result parse(const pugi::xml_document& atlas, bool rememberNames, const NameReader& nameOf);

    // The largest trimmed "width" and "height" over all frames (non-numbers count as 0).
    static std::pair<unsigned, unsigned> maxSymbolSize(const pugi::xml_document& atlas);
};

} // namespace kivora::mobile
