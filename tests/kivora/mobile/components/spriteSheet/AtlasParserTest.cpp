/*
 * Checks how atlas XML becomes a list of frames, a name index and a largest frame size. The parser
 * works on a plain document, so no stage or picture is needed.
 */
#include "kivora/mobile/components/spriteSheet/AtlasParser.h"

#include <gtest/gtest.h>

using kivora::mobile::AtlasParser;
using kivora::mobile::IntRect;

namespace {
// Malformed test input fails here rather than as a puzzling result later. The document is handed
// over by move, since pugi cannot copy one.
pugi::xml_document load(const char* text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text));
    return doc;
}
} // namespace

TEST(AtlasParser, ReadsWholeNumbers) {
    // Reading skips leading spaces, takes one sign and stops at the first character that is not a
    // digit. No digits give 0, also when a space parts the sign from the number, and a value too
    // large for an int is held at INT_MAX.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"12", 12}, {"  7", 7}, {"-5", -5}, {"+3", 3},   {"12.7", 12},
                 {"4px", 4}, {"", 0},    {"abc", 0}, {" - 2", 0}, {"99999999999", INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(AtlasParser::readInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(AtlasParser, FramesInOrderWithTrimDefaultsAndSharing) {
    auto doc = load(R"(<TextureAtlas imagePath="x.png">
        <SubTexture name="a" x="0" y="0" width="10" height="20"/>
        <Other name="ignored" x="1" y="1" width="1" height="1"/>
        <SubTexture name="b" x="10" y="0" width="8" height="9" frameX="-5" frameY="-3" frameWidth="20" frameHeight="30"/>
        <SubTexture name="c" x="10" y="0" width="8" height="9" frameX="-5" frameY="-3" frameWidth="20" frameHeight="30"/>
        <SubTexture name="d" x="10" y="0" width="8" height="9" frameX="-5" frameY="-3" frameWidth="20" frameHeight="30"/>
        <SubTexture name="a" x="30" y="0" width="4" height="4" frameX="junk"/>
        <group><SubTexture name="nested" x="0" y="0" width="1" height="1"/></group>
    </TextureAtlas>)");
    auto r = AtlasParser::parse(doc, true);
    // Only SubTexture elements directly below the root count, so "Other" and the nested entry are
    // left out.
    ASSERT_EQ(r.frames.size(), 5u);
    EXPECT_EQ(r.frames[0]->texture, (IntRect{0, 0, 10, 20}));
    EXPECT_EQ(r.frames[0]->frame, (IntRect{0, 0, 10, 20}));
    EXPECT_EQ(r.frames[1]->frame, (IntRect{-5, -3, 20, 30}));
    // A run of equal frames is one object.
    EXPECT_EQ(r.frames[1].get(), r.frames[2].get());
    EXPECT_EQ(r.frames[2].get(), r.frames[3].get());
    // "b", "c" and "d" differ in name alone. Names play no part in the comparison, so all three
    // lead to one object.
    EXPECT_EQ(r.names.at("c").get(), r.frames[1].get());
    // The later duplicate name wins; an optional attribute without digits counts as 0.
    EXPECT_EQ(r.names.at("a").get(), r.frames[4].get());
    EXPECT_EQ(r.frames[4]->frame, (IntRect{0, 0, 4, 4}));
    EXPECT_EQ(r.names.count("nested"), 0u);
    // The largest size is taken from the trimmed pictures, here 10 by 20 from the first, and not
    // from the untrimmed 20 by 30.
    EXPECT_EQ(AtlasParser::maxSymbolSize(doc), (std::pair<unsigned, unsigned>{10, 20}));
}

// Turning names off affects only the index; the frames are still read.
TEST(AtlasParser, NoNamesWhenNotRemembered) {
    auto doc = load(R"(<a><SubTexture name="x" x="0" y="0" width="1" height="1"/></a>)");
    auto r = AtlasParser::parse(doc, false);
    EXPECT_EQ(r.frames.size(), 1u);
    EXPECT_TRUE(r.names.empty());
}
