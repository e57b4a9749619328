/*
 * Turns a texture atlas into shared frame objects and a table of names. Both parse() and
 * maxSymbolSize() walk the list from subTextures() and read their numbers with readInt(), so one
 * place decides what a frame is and one what a number is. Nothing is kept between calls, and the
 * result holds no node of the document.
 */
#include "kivora/mobile/components/spriteSheet/AtlasParser.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace kivora::mobile {

// "-12.7" gives -12, while "abc", "" or a lone "-" gives the fallback.
int AtlasParser::readInt(std::string_view text, int fallback) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next step, INT_MAX * 10 + 9, well inside a long
        // long, however many digits follow.
        if (value > INT_MAX) value = INT_MAX; // absurd numbers are clamped, never overflow
    }
    return static_cast<int>(negative ? -value : value);
}

std::vector<pugi::xml_node> AtlasParser::subTextures(const pugi::xml_document& atlas) {
    std::vector<pugi::xml_node> out;
    // A document without a root gives a null node here, which has no children, so the list is
    // empty.
    pugi::xml_node root = atlas.document_element();
    for (pugi::xml_node child : root.children())
        if (child.type() == pugi::node_element && std::strcmp(child.name(), "SubTexture") == 0)
            out.push_back(child);
    return out;
}

AtlasParser::Result AtlasParser::parse(const pugi::xml_document& atlas, bool rememberNames) {
    return parse(atlas, rememberNames, {});
}

AtlasParser::Result AtlasParser::parse(const pugi::xml_document& atlas, bool rememberNames,
                                       const NameReader& nameOf) {
    Result result;
    for (pugi::xml_node node : subTextures(atlas)) {
        IntRect texture{readInt(node.attribute("x").value()), readInt(node.attribute("y").value()),
                        readInt(node.attribute("width").value()), readInt(node.attribute("height").value())};
        auto attrOr = [&](const char* name, int fallback) {
            pugi::xml_attribute a = node.attribute(name);
            // Only an absent attribute takes the fallback; one that is present but unreadable
            // counts as 0, so frameWidth="" gives 0 and not the texture width.
            return a ? readInt(a.value(), 0) : fallback;
        };
        IntRect frame{attrOr("frameX", 0), attrOr("frameY", 0), attrOr("frameWidth", texture.width),
                      attrOr("frameHeight", texture.height)};
        SheetFramePtr entry;
        // Only the entry just before is compared: equal frames A, A, B, A make three objects, the
        // first two entries sharing one. Views may therefore take the same pointer as the same
        // picture, but not different pointers as different pictures.
        if (!result.frames.empty() && result.frames.back()->texture == texture &&
            result.frames.back()->frame == frame)
            entry = result.frames.back();
        else
            entry = std::make_shared<SheetFrameData>(texture, frame);
        result.frames.push_back(entry);
        if (rememberNames) result.names[nameOf ? nameOf(node) : node.attribute("name").value()] = entry;
    }
    return result;
}

std::pair<unsigned, unsigned> AtlasParser::maxSymbolSize(const pugi::xml_document& atlas) {
    unsigned w = 0, h = 0;
    for (pugi::xml_node node : subTextures(atlas)) {
        int nw = readInt(node.attribute("width").value());
        int nh = readInt(node.attribute("height").value());
        // The sign is tested before the cast, since a negative size would turn into a huge
        // unsigned one. Width and height are kept apart: 10x40 and 30x20 give 30x40.
        if (nw > 0 && static_cast<unsigned>(nw) > w) w = static_cast<unsigned>(nw);
        if (nh > 0 && static_cast<unsigned>(nh) > h) h = static_cast<unsigned>(nh);
    }
    return {w, h};
}

} // namespace kivora::mobile
