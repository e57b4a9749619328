// Texture atlas XML.
#include "kivora/mobile/components/spriteSheet/AtlasParser.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

// Input that pugixml refuses ends early; the parser's two entry points see only documents that
// loaded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document atlas;
    if (!atlas.load_buffer(data, size)) return 0;
    (void)kivora::mobile::AtlasParser::parse(atlas, true);
    (void)kivora::mobile::AtlasParser::maxSymbolSize(atlas);
    return 0;
}
