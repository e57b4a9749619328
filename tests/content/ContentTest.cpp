// Checks the level descriptions against the game's rules and the generated assets against what they name.

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Two roots: SRC holds what is written by hand (descriptions, art recipes, bundle sources) and GEN
// what the generator made from it. Most tests read a name or number under one and look for its
// counterpart under the other.
const std::string SRC = std::string(LUMENFIND_SOURCE_DIR) + "/assets";
const std::string GEN = LUMENFIND_GENERATED_ASSETS_DIR;

struct Size {
    int w = 0, h = 0;
};

json readJson(const std::string& path);

// The levels are the descriptions in the levels folder; the promotional ones are counted by their root.
struct LevelCounts {
    int story = 0, promo = 0;
};
// The folder is scanned once, on the first call, and the function-local static keeps the result.
// The test parameters and isPromo() rest on the same numbers, so they cannot disagree within a
// run.
const LevelCounts& levelCounts() {
    static const LevelCounts counts = [] {
        LevelCounts c;
        static const std::regex numbered("level_[0-9]+\\.xml");
        for (const auto& e : fs::directory_iterator(SRC + "/levels")) {
            // Files with other names are passed over here.
            // TheCountsCoverEveryDescriptionWithTheStoryFirst compares the whole folder with these
            // counts and so reports a stray or misnamed file.
            if (!std::regex_match(e.path().filename().string(), numbered)) continue;
            pugi::xml_document doc;
            doc.load_file(e.path().c_str());
            // A missing attribute, or a file that does not parse, reads as an empty string and
            // counts as a story level. The fixture then fails on that level when it loads the
            // file.
            ++(std::string(doc.child("level").attribute("promo").value()) == "true" ? c.promo : c.story);
        }
        return c;
    }();
    return counts;
}
int storyLevels() {
    return levelCounts().story;
}
int totalLevels() {
    return storyLevels() + levelCounts().promo;
}
// Relies on the numbering: story levels come first and promotional ones follow without a gap. With
// 10 story and 2 promotional levels, 11 and 12 are promotional. RootFollowsTheCatalogueRules
// checks the attribute of each level against this.
bool isPromo(int n) {
    return n > storyLevels();
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which the size and signature checks of the callers turn into an ordinary failure.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parser throws on a missing or malformed file, so a test that reads one fails with an
// exception rather than going on with an empty value.
json readJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// Reads four bytes, highest first: 00 00 02 80 gives 2 * 256 + 128 = 640. The caller must make
// sure that i + 3 lies inside the string.
uint32_t be32(const std::string& s, size_t i) {
    return (uint8_t(s[i]) << 24) | (uint8_t(s[i + 1]) << 16) | (uint8_t(s[i + 2]) << 8) | uint8_t(s[i + 3]);
}

// Takes the size from the header without decoding the picture. After the 8-byte signature come the
// chunk length (8 to 11), the chunk type (12 to 15), the width (16 to 19) and the height (20 to
// 23), hence the minimum of 24 bytes. A missing file is empty and gives no size.
std::optional<Size> pngSize(const std::string& path) {
    std::string s = readAll(path);
    if (s.size() < 24 || s.compare(1, 3, "PNG") != 0 || s.compare(12, 4, "IHDR") != 0) return std::nullopt;
    return Size{int(be32(s, 16)), int(be32(s, 20))};
}

// Walks the segments from the start marker to the frame header, which holds the size, without
// decoding anything. A missing file, a wrong signature or a broken chain of segments gives no
// size.
std::optional<Size> jpegSize(const std::string& path) {
    std::string s = readAll(path);
    if (s.size() < 4 || uint8_t(s[0]) != 0xFF || uint8_t(s[1]) != 0xD8) return std::nullopt;
    size_t i = 2;
    // The frame header is read up to byte i + 8, so the condition keeps all the reads in the body
    // inside the string.
    while (i + 9 < s.size()) {
        if (uint8_t(s[i]) != 0xFF) return std::nullopt;
        uint8_t marker = uint8_t(s[i + 1]);
        size_t len = (uint8_t(s[i + 2]) << 8) | uint8_t(s[i + 3]);
        // The frame headers of baseline, extended and progressive pictures. After the marker and
        // length comes one byte of sample precision, then the height at i + 5 and the width at i +
        // 7: height first, the reverse of Size.
        if (marker >= 0xC0 && marker <= 0xC2)
            return Size{(uint8_t(s[i + 7]) << 8) | uint8_t(s[i + 8]),
                        (uint8_t(s[i + 5]) << 8) | uint8_t(s[i + 6])};
        // The stored length includes its own two bytes but not the two of the marker. A segment at
        // 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        i += 2 + len;
    }
    return std::nullopt;
}

// A decoded picture, three bytes a pixel.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

// The library hands the error callback a pointer to mgr. Since mgr is the first member, that
// pointer can be cast back to the whole struct to reach the jump buffer, so it must stay first.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf escape;
};

// Decodes the whole file into RGB rows without padding, the layout emptyBlocks() indexes. Gives
// nothing when the file is missing or the library reports a fatal error.
std::optional<Picture> decodeJpeg(const std::string& path) {
    const std::string bytes = readAll(path);
    if (bytes.empty()) return std::nullopt;
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.mgr);
    // The library's default handler ends the process, which would take the whole test run with it,
    // and a replacement must not return to the library. The jump goes back to the setjmp below
    // instead.
    errors.mgr.error_exit = [](j_common_ptr c) {
        std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->escape, 1);
    };
    Picture pic;
    // setjmp gives 0 when it is called and 1 when the handler jumps back, so this branch is the
    // error path. It has to be set before the first library call that can fail.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    // The library reads straight from this buffer and takes no copy, so bytes must live until the
    // decoding is finished.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Reading the header sets the default output colour space, so the choice must come after that
    // call and before decompression starts. It makes three bytes a pixel hold for the buffer size
    // below.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is settled by jpeg_start_decompress, so the buffer cannot be sized earlier.
    pic.w = int(info.output_width);
    pic.h = int(info.output_height);
    pic.rgb.resize(size_t(pic.w) * pic.h * 3);
    // jpeg_read_scanlines advances output_scanline itself. The row pointer is worked out anew from
    // it on each pass, so the rows land one after another.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pic.rgb.data() + size_t(info.output_scanline) * pic.w * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pic;
}

// Blocks of 16 x 16 pixels that are near-black throughout: what the play screen shows where no layer
// of the scene painted anything. Night skies and shadows keep some colour and never fill a block.
int emptyBlocks(const Picture& pic) {
    constexpr int kBlock = 16, kNearBlack = 12;
    int empty = 0;
    for (int by = 0; by + kBlock <= pic.h; by += kBlock)
        for (int bx = 0; bx + kBlock <= pic.w; bx += kBlock) {
            // One brighter pixel settles a block, and both inner loops stop as soon as it is
            // found.
            bool dark = true;
            for (int y = by; y < by + kBlock && dark; ++y)
                for (int x = bx; x < bx + kBlock && dark; ++x) {
                    const unsigned char* p = &pic.rgb[(size_t(y) * pic.w + x) * 3];
                    // The strongest channel decides: (10, 14, 42) is not near-black because of its
                    // blue, while black that JPEG compression has shifted by a few steps still is.
                    dark = std::max({p[0], p[1], p[2]}) <= kNearBlack;
                }
            empty += dark;
        }
    return empty;
}

struct Rect {
    double x, y, w, h;
    // The left and top edges belong to the rectangle and the right and bottom ones do not, so a
    // point on the shared edge of two neighbours lies in one of them.
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

Rect rectOf(const pugi::xml_node& o) {
    return {o.attribute("x").as_double(), o.attribute("y").as_double(), o.attribute("width").as_double(),
            o.attribute("height").as_double()};
}

// Share of a rectangle left uncovered by the rectangles drawn after it.
double visibleShare(const Rect& r, const std::vector<Rect>& above) {
    int seen = 0, total = 0;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            double px = r.x + r.w * (i + 0.5) / 20, py = r.y + r.h * (j + 0.5) / 20;
            ++total;
            if (std::none_of(above.begin(), above.end(), [&](const Rect& a) { return a.contains(px, py); }))
                ++seen;
        }
    return double(seen) / total;
}

// Gives null both when the recipe is missing and when its own id differs from the number in its
// name, which catches a recipe copied under a new name. Calling at() on that null throws, so
// callers either check first or fail with an exception.
json levelArt(int id) {
    const std::string path = SRC + "/art/levels/level_" + std::to_string(id) + ".json";
    if (!fs::exists(path)) return nullptr;
    json art = readJson(path);
    return art.at("id") == id ? art : nullptr;
}

// The parameter is the level number. Each test gets a fresh fixture and parses the description
// again, so no test sees what another did with the document.
class LevelDescription : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        path = SRC + "/levels/level_" + std::to_string(GetParam()) + ".xml";
        // A fatal failure in SetUp keeps the test body from running, so the tests may use root
        // without checking it.
        ASSERT_TRUE(doc.load_file(path.c_str())) << path;
        root = doc.child("level");
        ASSERT_TRUE(root);
    }
    std::string path;
    pugi::xml_document doc;
    // A handle into doc, valid as long as doc lives and is not loaded again.
    pugi::xml_node root;
};

} // namespace

TEST_P(LevelDescription, RootFollowsTheCatalogueRules) {
    const int n = GetParam();
    EXPECT_EQ(root.attribute("id").as_int(), n);
    // The first three levels and the promotional ones are open from the start in all three modes:
    // with more than three story levels, 3 expects "false" and 4 expects "true".
    const char* lock = (n <= 3 || isPromo(n)) ? "false" : "true";
    for (const char* a : {"lockedImageMode", "lockedWordMode", "lockedLetterMode"})
        EXPECT_STREQ(root.attribute(a).value(), lock) << a;
    EXPECT_STREQ(root.attribute("promo").value(), isPromo(n) ? "true" : "false");
    // An attribute converts to true when it exists, so even an empty background or skinState fails
    // here.
    EXPECT_FALSE(root.attribute("background"));
    EXPECT_FALSE(root.attribute("skinState"));
    EXPECT_EQ(std::distance(root.children("regular").begin(), root.children("regular").end()), 1);
    EXPECT_EQ(std::distance(root.children("bonus").begin(), root.children("bonus").end()), 1);
}

TEST_P(LevelDescription, RegularModeHasSixteenObjectsAndItsIntro) {
    const int n = GetParam();
    auto regular = root.child("regular");
    EXPECT_EQ(regular.attribute("time").as_int(), 240);
    EXPECT_EQ(regular.attribute("displayName").value(), std::to_string(n));
    // The sound name is also the tail of a key in the sounds bundle, "levelTheme_" plus this
    // value, which EveryLevelHasAThumbnailAndANarration looks up.
    EXPECT_EQ(regular.attribute("sound").value(), std::to_string(n));
    auto objects = regular.children("object");
    EXPECT_EQ(std::distance(objects.begin(), objects.end()), 16);
    std::vector<std::string> pages;
    for (auto p : regular.child("intro").children("n"))
        pages.push_back(p.text().get());
    // A promotional level has a two-page intro, a story level a single page.
    EXPECT_EQ(pages.size(), isPromo(n) ? 2u : 1u);
    for (const auto& p : pages)
        EXPECT_GT(p.size(), 60u) << "an intro page is a few sentences";
}

TEST_P(LevelDescription, ObjectsHaveWellFormedIdsLiteralsAndIndexes) {
    // A literal is made of lowercase words or digits joined by one or two underscores: "t__rex"
    // passes, "T_rex", "_rex" and "t___rex" do not.
    const std::regex id("^[A-Za-z0-9_]+$"), literal("^[a-z0-9]+((__|_)[a-z0-9]+)*$");
    for (const char* mode : {"regular", "bonus"}) {
        // The set and the index start afresh for each mode, so an id may occur in both modes but
        // not twice in one.
        std::set<std::string> seen;
        int index = 1;
        for (auto o : root.child(mode).children("object")) {
            std::string oid = o.attribute("id").value();
            EXPECT_TRUE(std::regex_match(oid, id)) << mode << " " << oid;
            EXPECT_TRUE(seen.insert(oid).second) << "duplicate id " << oid;
            EXPECT_TRUE(std::regex_match(std::string(o.attribute("literal").value()), literal)) << oid;
            // The expected index follows the position in the file, not the previous value, so one
            // wrong index is reported once and does not shift those after it.
            EXPECT_EQ(o.attribute("childIndex").as_int(), index++) << oid;
            EXPECT_FALSE(std::string(o.attribute("imageSrc").value()).empty()) << oid;
            // The preview position px, py is allowed only on an object that names a preview
            // picture.
            if (std::string(o.attribute("previewSrc").value()).empty()) {
                EXPECT_FALSE(o.attribute("px")) << oid;
                EXPECT_FALSE(o.attribute("py")) << oid;
            }
        }
    }
}

// A letter's id is the letter, an underscore and its position from 1. Objects C_1, T_3 and A_2, in
// whatever order the file lists them, spell CAT, and that must equal the bonusWord of the art
// recipe.
TEST_P(LevelDescription, BonusLettersSpellTheWordInPositionOrder) {
    auto bonus = root.child("bonus");
    EXPECT_EQ(bonus.attribute("time").as_int(), 120);
    EXPECT_FALSE(bonus.child("intro"));
    // The map sorts by position, so the word comes out right whatever the order in the file.
    std::map<int, char> byPosition;
    int count = 0;
    for (auto o : bonus.children("object")) {
        ++count;
        std::string oid = o.attribute("id").value(), lit = o.attribute("literal").value();
        // These two checks are fatal because the lines below index into both strings and cut the
        // id at its third character.
        ASSERT_EQ(lit.size(), 1u) << oid;
        ASSERT_GE(oid.size(), 3u);
        EXPECT_EQ(oid[0], lit[0]) << oid;
        EXPECT_EQ(oid[1], '_') << oid;
        // A tail that does not start with a number makes stoi throw, which fails the test.
        int pos = std::stoi(oid.substr(2));
        EXPECT_TRUE(byPosition.emplace(pos, lit[0]).second) << "position used twice: " << oid;
    }
    EXPECT_GE(count, 3);
    EXPECT_LE(count, 10);
    std::string word;
    int expected = 1;
    // The expected position goes up by one at each step, so positions 1, 2, 4 fail at the third
    // letter.
    for (auto [pos, c] : byPosition) {
        EXPECT_EQ(pos, expected++) << "positions run from 1 without gaps";
        word += c;
    }
    EXPECT_EQ(word, levelArt(GetParam()).at("bonusWord").get<std::string>());
}

TEST_P(LevelDescription, EveryNamedPictureWasGeneratedAtItsRectangleSize) {
    const std::string folder = GEN + "/levels/level_" + std::to_string(GetParam()) + "/";
    auto bg = jpegSize(folder + "background.jpg");
    // Fatal, because the bounds checks at the end of the loop read the background's size.
    ASSERT_TRUE(bg) << folder << "background.jpg";
    for (const char* mode : {"regular", "bonus"})
        for (auto o : root.child(mode).children("object")) {
            Rect r = rectOf(o);
            auto pic = pngSize(folder + o.attribute("imageSrc").value());
            ASSERT_TRUE(pic) << o.attribute("imageSrc").value();
            // Rectangles may have fractional sizes while pictures have whole pixels, so the
            // picture is rounded up: a width of 80.25 asks for 81 pixels.
            EXPECT_EQ(pic->w, int(std::ceil(r.w))) << o.attribute("id").value();
            EXPECT_EQ(pic->h, int(std::ceil(r.h))) << o.attribute("id").value();
            std::string preview = o.attribute("previewSrc").value();
            if (!preview.empty()) {
                auto pre = pngSize(folder + preview);
                ASSERT_TRUE(pre) << preview;
                // The preview must match the picture in width; its height is left free.
                EXPECT_EQ(pre->w, pic->w);
            }
            // The whole rectangle must lie on the background, where touching the right or bottom
            // edge still counts as inside.
            EXPECT_GE(r.x, 0) << o.attribute("id").value();
            EXPECT_GE(r.y, 0) << o.attribute("id").value();
            EXPECT_LE(r.x + r.w, bg->w) << o.attribute("id").value();
            EXPECT_LE(r.y + r.h, bg->h) << o.attribute("id").value();
        }
}

TEST_P(LevelDescription, NoSoughtObjectIsHiddenUnderALaterOne) {
    for (const char* mode : {"regular", "bonus"}) {
        std::vector<std::pair<std::string, Rect>> objects;
        for (auto o : root.child(mode).children("object"))
            objects.push_back({o.attribute("id").value(), rectOf(o)});
        for (size_t i = 0; i < objects.size(); ++i) {
            std::vector<Rect> above;
            for (size_t j = i + 1; j < objects.size(); ++j)
                above.push_back(objects[j].second);
            // With 400 samples, 0.6 means that at least 240 points stay uncovered. The last object
            // has nothing above it and scores 1.
            EXPECT_GE(visibleShare(objects[i].second, above), 0.6) << mode << " " << objects[i].first;
        }
    }
}

// Checks one direction: each described object needs an entry in the recipe, while the recipe may
// hold others. The twin check reads its sought objects from that list, so an object absent there
// would go unchecked.
TEST_P(LevelDescription, ArtRecipeDrawsEveryObject) {
    json art = levelArt(GetParam());
    ASSERT_FALSE(art.is_null());
    for (auto o : root.child("regular").children("object"))
        EXPECT_TRUE(art.at("objects").contains(o.attribute("id").value())) << o.attribute("id").value();
}

namespace {

// Glyphs a player would take for one another, or for the word shown in word mode. Things of one
// family that differ plainly (a canoe beside a sailboat, an open book among closed ones) are not here.
// A glyph may belong to several families: a shooting star passes for a comet and for a star, while a
// comet does not pass for a star.
const std::vector<std::set<std::string>> LOOKALIKES = {
    {"1F41F", "1F420", "1F421"},                                              // fish
    {"1F419", "1F991"},                                                       // octopus, squid
    {"1F42C", "1F40B", "1F433"},                                              // dolphin, whales
    {"1F41A", "1F9AA"},                                                       // shells: spiral, oyster
    {"1F995", "1F996"},                                                       // green dinosaurs
    {"1F570", "23F0", "23F1", "23F2"},                                        // clocks
    {"1F4D2", "1F4D3", "1F4D4", "1F5D2"},                                     // notebooks
    {"1F4D5", "1F4D7", "1F4D8", "1F4D9", "1F4DA"},                            // closed books
    {"1F58A", "1F58B", "1F58C", "1F58D", "270F", "2712", "1F4DD"},            // pens and pencils
    {"2618", "1F340"},                                                        // clovers
    {"1F341", "1F342"},                                                       // maple leaves
    {"1F33B", "1F33C"},                                                       // yellow flowers
    {"1F339", "1F940"},                                                       // roses
    {"1F338", "1F33A", "1F4AE"},                                              // pink blossoms
    {"1F311", "1F313", "1F314", "1F315", "1F316", "1F317", "1F31A", "1F31D"}, // moon discs
    {"1F319", "1F312", "1F318", "1F31B", "1F31C"},                            // crescents
    {"1F320", "1F4AB", "2604"},                                               // stars with a trail, comet
    {"1F320", "1F4AB", "2B50", "1F31F", "2728"},                              // stars
    {"1F386", "1F387"},                                                       // fireworks
    {"26D3", "1F517"},                                                        // chain links
    {"26B1", "1F3FA"},                                                        // urns
    {"1F372", "1FAD5"},                                                       // pots on a flame
    {"1F369", "1F96F"},                                                       // rings of dough
    {"1F382", "1F370", "1F96E"},                                              // cakes
    {"1F36A", "1F960", "1FAD3"},                                              // cookies and flatbread
    {"26FA", "1F3AA"},                                                        // tents
    {"1F511", "1F5DD"},                                                       // keys
    {"1F34E", "1F34F"},                                                       // apples
    {"1F4F0", "1F5DE"},                                                       // newspapers
    {"1F4EE", "1F4EA", "1F4EB", "1F4EC", "1F4ED"},                            // post boxes
    {"1F462", "1F97E"},                                                       // boots
    {"1F3BA", "1F4EF"},                                                       // horns
    {"1F3AE", "1F579"},                                                       // game controllers
    {"1F45B", "1F45C", "1F45D"},                                              // purses
    {"1F4BC", "1F45C", "1F45D"},                                              // brown bags with a handle
    {"1FA80", "1F94F"},                                                       // discs: yo-yo, flying disc
    {"1FA80", "1F388"},                                                       // a red ball on a string
};

// What the painted scene layers show, as the glyphs they would be mistaken for.
const std::map<std::string, std::vector<std::string>> LAYER_SHAPES = {
    {"gear", {"2699"}},
    {"bubbles", {"1FAE7"}},
    {"tent", {"1F3AA"}},
    {"moon", {"1F315"}},
    {"sun", {"2600", "1F31E"}},
    {"lights", {"1F4A1"}},
    {"lamps", {"1F4A1", "1F3EE"}},
    {"lens", {"1F50D", "1F50E"}},
    {"frame", {"1F5BC"}},
    {"window", {"1FA9F"}},
    {"panes", {"1FA9F"}},
    {"houses", {"1F3E0", "1F3E1"}},
    {"trees", {"1F332", "1F333"}},
    {"column", {"1F3DB"}},
    {"bookshelf", {"1F4DA"}},
    {"sea", {"1F30A"}},
    {"flywheel", {"1F6DE"}},
};

std::string upper(std::string cp) {
    // The parameter is unsigned char because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(cp.begin(), cp.end(), cp.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return cp;
}

// Equal glyphs match even when no family lists them. Otherwise one family must contain both, and
// the relation does not carry over from one family to the next. The family entries are compared as
// written, so they must be in upper case; the two arguments may come in either case.
bool lookAlike(const std::string& a, const std::string& b) {
    const std::string ua = upper(a), ub = upper(b);
    if (ua == ub) return true;
    return std::any_of(LOOKALIKES.begin(), LOOKALIKES.end(),
                       [&](const auto& group) { return group.count(ua) && group.count(ub); });
}

// Every decoy or painted layer of a level recipe that shows the same shape as a sought object, and
// every two sought objects that answer each other's word.
std::vector<std::string> twinsIn(const json& art) {
    std::vector<std::pair<std::string, std::string>> sought; // (object id, glyph)
    for (const auto& [id, cp] : art.at("objects").items())
        sought.push_back({id, cp.get<std::string>()});
    std::vector<std::pair<std::string, std::string>> painted; // (what, glyph)
    // The kinds of decoy are optional and a missing one counts as empty. The keys objects, decoys
    // and layers are required, and at() throws without them.
    for (const char* kind : {"glyphs", "aloft", "afloat"})
        for (const auto& g : art.at("decoys").value(kind, json::array()))
            painted.push_back({"decoy " + g.get<std::string>(), g});
    for (const auto& l : art.at("layers")) {
        std::string type = l.at("type");
        if (type == "glyph")
            painted.push_back({"painted glyph " + l.at("cp").get<std::string>(), l.at("cp")});
        // A layer type without an entry in LAYER_SHAPES is taken to resemble no glyph and is
        // passed over, so a new kind of layer needs an entry there before this check can notice
        // it.
        auto shapes = LAYER_SHAPES.find(type);
        if (shapes != LAYER_SHAPES.end())
            for (const auto& cp : shapes->second)
                painted.push_back({"painted " + type, cp});
    }
    std::vector<std::string> twins;
    for (const auto& [what, cp] : painted)
        for (const auto& [id, glyph] : sought)
            if (lookAlike(cp, glyph)) twins.push_back(what + " twins " + id);
    for (size_t i = 0; i < sought.size(); ++i)
        for (size_t j = i + 1; j < sought.size(); ++j)
            if (lookAlike(sought[i].second, sought[j].second))
                twins.push_back(sought[i].first + " twins " + sought[j].first);
    return twins;
}

} // namespace

TEST(Twins, TheCheckFindsSameGlyphsLookalikesAndPaintedShapesButNotMereFamily) {
    struct Case {
        const char* name;
        json art;
        size_t twins;
    };
    // Builds the smallest recipe twinsIn() accepts. Layers passed as {} become a JSON null, which
    // iterates as empty.
    auto recipe = [](json objects, json decoys, json layers) {
        return json{{"objects", objects}, {"decoys", {{"glyphs", decoys}}}, {"layers", layers}};
    };
    // The second case has a decoy code in lower case and tests that case is ignored. The last two
    // show that families do not chain: decoy stars twin a shooting star, which shares a family
    // with them, but not a comet, although the comet shares another family with the shooting star.
    const Case cases[] = {
        {"a painted pot beside the sought potted plant",
         recipe({{"potted_plant", "1FAB4"}}, json::array(), {{{"type", "glyph"}, {"cp", "1FAB4"}}}), 1},
        {"the sought suitcase among the decoys", recipe({{"suitcase", "1F9F3"}}, {"1F4E6", "1f9f3"}, {}), 1},
        {"a tropical fish decoy when a fish is sought", recipe({{"fish", "1F41F"}}, {"1F420"}, {}), 1},
        {"painted gears in a scene that hides a gear",
         recipe({{"gear", "2699"}}, json::array(), {{{"type", "gear"}}, {{"type", "flywheel"}}}), 1},
        {"boats of other kinds near a sailboat", recipe({{"sailboat", "26F5"}}, {"1F6F6", "1F6A4"}, {}), 0},
        {"two sought dinosaurs", recipe({{"dinosaur", "1F995"}, {"t__rex", "1F996"}}, json::array(), {}), 1},
        {"decoy whales round a sought dolphin", recipe({{"dolphin", "1F42C"}}, {"1F40B", "1F433"}, {}), 2},
        {"a shooting star among decoy stars", recipe({{"shooting_star", "1F320"}}, {"2B50", "2728"}, {}), 2},
        {"a comet among decoy stars: a family apart", recipe({{"comet", "2604"}}, {"2B50", "1F31F"}, {}), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twinsIn(c.art).size(), c.twins) << c.name;
}

TEST_P(LevelDescription, NoSoughtObjectHasATwinInItsScene) {
    // One failure for each twin, so a single run lists them all. The lines are strings of their
    // own and outlive the temporary recipe they were made from.
    for (const auto& twin : twinsIn(levelArt(GetParam())))
        ADD_FAILURE() << twin;
}

// The generator reports, per object and letter, the share of its rectangle and of its own ink that
// nothing in front of it (a foreground prop, a piece drawn later) covers.
TEST_P(LevelDescription, EveryObjectAndLetterStaysMostlyInSightAndSomeAreTuckedIn) {
    // An entry of cover.json gives two shares: rect for the rectangle and ink for the painted
    // pixels. Both matter, since a prop may cover little of the rectangle and still hide most of a
    // thin shape.
    const json cover = readJson(GEN + "/levels/level_" + std::to_string(GetParam()) + "/cover.json");
    int tucked = 0;
    for (const auto& [mode, key] : {std::pair{"regular", "objects"}, std::pair{"bonus", "letters"}}) {
        std::map<std::string, json> byId;
        for (const auto& e : cover.at(key))
            byId[e.at("id")] = e;
        for (auto o : root.child(mode).children("object")) {
            std::string oid = o.attribute("id").value();
            // Fatal, because operator[] below would insert an empty entry for an unknown id.
            ASSERT_TRUE(byId.count(oid)) << oid;
            EXPECT_GE(byId[oid].at("rect").get<double>(), 2.0 / 3) << oid;
            EXPECT_GE(byId[oid].at("ink").get<double>(), 2.0 / 3) << oid;
            // An object with an ink share of 0.8 is visible enough and counts as tucked in; at
            // 0.97 it counts as free. Letters are held to the two-thirds limit but do not add to
            // the count.
            if (std::string(mode) == "regular" && byId[oid].at("ink").get<double>() < 0.95) ++tucked;
        }
    }
    EXPECT_GE(tucked, 2) << "objects partly behind something in front of them";
}

TEST(Backgrounds, TheEmptyAreaCheckFindsABlackBandButNotANightSky) {
    auto filled = [](unsigned char r, unsigned char g, unsigned char b) {
        Picture pic{64, 64, {}};
        for (int i = 0; i < 64 * 64; ++i)
            pic.rgb.insert(pic.rgb.end(), {r, g, b});
        return pic;
    };
    Picture band = filled(200, 150, 90);
    // Rows 16 to 31 are exactly the second row of blocks. At a width of 64 that makes four blocks,
    // the number expected below.
    for (int y = 16; y < 32; ++y)
        std::fill_n(band.rgb.begin() + y * 64 * 3, 64 * 3, 0);
    EXPECT_EQ(emptyBlocks(band), 4);
    // The strongest channels, 42 here and 18 in the next case, lie above the limit of 12, so
    // neither fill has an empty block.
    EXPECT_EQ(emptyBlocks(filled(10, 14, 42)), 0) << "the observatory's night sky";
    EXPECT_EQ(emptyBlocks(filled(18, 11, 7)), 0) << "the library's darkest corner";
}

// The play screen shows the background as it is, with nothing behind it: a part that no layer of the
// scene painted shows black. The generator counts what its layers left before it fills them.
TEST_P(LevelDescription, TheBackgroundHasNoEmptyAreas) {
    const std::string folder = GEN + "/levels/level_" + std::to_string(GetParam()) + "/";
    // The two checks complement each other: this one takes the generator's own count from before
    // the filling, the one below looks at the finished picture.
    EXPECT_EQ(readJson(folder + "cover.json").at("unpainted").get<double>(), 0.0)
        << "share of the scene that no layer painted";
    auto bg = decodeJpeg(folder + "background.jpg");
    ASSERT_TRUE(bg) << folder << "background.jpg";
    EXPECT_EQ(emptyBlocks(*bg), 0) << "near-black blocks of 16 x 16 pixels";
}

// Only what hangs (pictures, clocks, lamps, garlands) or flies is placed on walls and in the sky, and
// only boats and swimmers on the water: the recipe names those; everything else stands on a ledge or
// on the floor. The generator reports what holds each object up.
TEST_P(LevelDescription, EveryObjectRestsOnSomethingUnlessItHangsOrFlies) {
    const json art = levelArt(GetParam());
    const json cover = readJson(GEN + "/levels/level_" + std::to_string(GetParam()) + "/cover.json");
    // A list absent from the recipe comes back empty, and then every object is held to the strict
    // rule of ledge or floor.
    const auto listed = [&](const char* key) {
        std::set<std::string> ids;
        for (const auto& id : art.value(key, json::array()))
            ids.insert(id.get<std::string>());
        return ids;
    };
    const auto aloft = listed("aloft"), afloat = listed("afloat");
    for (const auto& e : cover.at("objects")) {
        const std::string id = e.at("id"), rest = e.at("rest");
        // Water comes first: an object in both lists must still rest on water. One listed as aloft
        // alone may have any support.
        if (afloat.count(id)) {
            EXPECT_EQ(rest, "water") << id << " floats";
        } else if (!aloft.count(id)) {
            EXPECT_TRUE(rest == "ledge" || rest == "floor") << id << " rests on nothing: " << rest;
        }
    }
}

// On a phone the scene is about three quarters of its size: what is sought must stay large enough to
// see, and keep an edge against a surface of its own colour.
TEST_P(LevelDescription, EveryObjectAndLetterIsLargeEnoughAndKeepsAVisibleEdge) {
    const json cover = readJson(GEN + "/levels/level_" + std::to_string(GetParam()) + "/cover.json");
    // At three quarters of the size, 50 pixels for an object come to 37.5 on the phone and 30 for
    // a letter to 22.5.
    for (const auto& [key, smallest] : {std::pair{"objects", 50.0}, std::pair{"letters", 30.0}})
        for (const auto& e : cover.at(key)) {
            const std::string id = e.at("id");
            EXPECT_GE(e.at("extent").get<double>(), smallest) << id << ": pixels across its ink";
            EXPECT_GE(e.at("contrast").get<double>(), 0.6) << id << ": share of its outline that stands out";
        }
}

// Range leaves out its upper end, hence the + 1: with 12 levels it gives 1 to 12. The numbers come
// from a count of files, so a gap shows up as a level whose description does not load.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelDescription, ::testing::Range(1, totalLevels() + 1),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

TEST(LevelCatalogue, ExactlyOneStoryHasAnOutro) {
    int outros = 0;
    for (int n = 1; n <= totalLevels(); ++n) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((SRC + "/levels/level_" + std::to_string(n) + ".xml").c_str()));
        // Looks at every level, promotional ones included, so an outro there counts towards the
        // one allowed.
        if (doc.child("level").child("regular").child("outro")) ++outros;
    }
    EXPECT_EQ(outros, 1);
}

TEST(LevelCatalogue, TheCountsCoverEveryDescriptionWithTheStoryFirst) {
    // With no levels the parameterized suite would have no cases and nothing to fail; this line
    // reports an empty folder.
    EXPECT_GT(storyLevels(), 0);
    EXPECT_GE(totalLevels(), storyLevels());
    std::set<std::string> found, counted;
    for (const auto& e : fs::directory_iterator(SRC + "/levels"))
        if (e.path().extension() == ".xml") found.insert(e.path().filename().string());
    for (int n = 1; n <= totalLevels(); ++n)
        counted.insert("level_" + std::to_string(n) + ".xml");
    // Compares names, not just numbers. Files 1, 2 and 4 count as three levels and yield the names
    // 1, 2 and 3, which differ from those found. A name such as level_07.xml is counted as a level
    // but also fails here.
    EXPECT_EQ(found, counted);
}

// A level is its description and its art recipe; one without the other is a level half added.
TEST(LevelCatalogue, EveryDescriptionHasItsOwnRecipeAndEveryRecipeItsDescription) {
    std::set<std::string> descriptions, recipes;
    for (const auto& e : fs::directory_iterator(SRC + "/levels"))
        if (e.path().extension() == ".xml") descriptions.insert(e.path().stem().string());
    for (const auto& e : fs::directory_iterator(SRC + "/art/levels"))
        if (e.path().extension() == ".json") recipes.insert(e.path().stem().string());
    // The names are compared without their extensions, so a missing partner on either side makes
    // the sets differ.
    EXPECT_EQ(recipes, descriptions);
    for (int n = 1; n <= totalLevels(); ++n)
        EXPECT_TRUE(levelArt(n).is_object()) << "level_" << n << ".json: its \"id\" is not " << n;
}

TEST(LevelCatalogue, BundleListsEveryDescriptionAndTheCounts) {
    json b = readJson(GEN + "/bundles/level_xmls.json");
    EXPECT_EQ(b.at("levelPerMode"), levelCounts().story);
    EXPECT_EQ(b.at("promoLevelsPerMode"), levelCounts().promo);
    for (int n = 1; n <= totalLevels(); ++n) {
        std::string file = b.at("level_" + std::to_string(n)).at("file");
        // The generated copy must match the source byte for byte, so a description edited after
        // the last generation is noticed.
        EXPECT_EQ(readAll(GEN + "/" + file), readAll(SRC + "/levels/level_" + std::to_string(n) + ".xml"))
            << file;
    }
}

TEST(LevelCatalogue, EveryLevelHasAThumbnailAndANarration) {
    json previews = readJson(GEN + "/bundles/level_preview.json");
    json sounds = readJson(GEN + "/bundles/level_sounds.json");
    for (int n = 1; n <= totalLevels(); ++n) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((SRC + "/levels/level_" + std::to_string(n) + ".xml").c_str()));
        std::string sound = doc.child("level").child("regular").attribute("sound").value();
        // Asserted before the lookup with operator[], which on a missing key would add a null
        // entry and fail further on with a less telling error.
        ASSERT_TRUE(sounds.contains("levelTheme_" + sound)) << sound;
        std::string wav = readAll(GEN + "/" + sounds["levelTheme_" + sound].at("file").get<std::string>());
        // The usual WAV header takes 44 bytes, so a longer file has at least some data after it.
        // RIFF opens the file and WAVE follows the four-byte length at offset 8.
        EXPECT_TRUE(wav.size() > 44 && wav.compare(0, 4, "RIFF") == 0 && wav.compare(8, 4, "WAVE") == 0) << n;
        ASSERT_TRUE(previews.contains("level_" + std::to_string(n)));
        EXPECT_TRUE(pngSize(GEN + "/" + previews["level_" + std::to_string(n)].at("file").get<std::string>()))
            << n;
    }
}

TEST(Bundles, EveryFileEntryExistsInTheGeneratedFolder) {
    int bundles = 0;
    for (const auto& e : fs::directory_iterator(GEN + "/bundles")) {
        ++bundles;
        const json bundle = readJson(e.path().string());
        for (const auto& [key, value] : bundle.items()) {
            // Entries that are objects name a file; plain values such as the level counts have
            // none and are passed over.
            if (value.is_object()) {
                EXPECT_TRUE(fs::exists(GEN + "/" + value.at("file").get<std::string>()))
                    << e.path().filename() << " " << key;
            }
        }
    }
    // Keeps the test from passing on an empty or half-filled folder, where the loop would have
    // little or nothing to check.
    EXPECT_GE(bundles, 10);
}

TEST(Bundles, AssetsBundleCarriesTheBuildTheme) {
    json a = readJson(GEN + "/bundles/assets.json");
    EXPECT_EQ(a.at("skin"), LUMENFIND_SKIN);
    EXPECT_TRUE(a.at("skinState").is_string());
    EXPECT_TRUE(a.at("scaleDifference").is_number());
    auto nine = pngSize(GEN + "/" + a.at("more_games_background").at("file").get<std::string>());
    ASSERT_TRUE(nine);
    // At least one pixel must be left to the right of and below the centre rectangle, so the sheet
    // needs 626 x 341 pixels. The alert background below needs 371 x 171 by the same sum.
    EXPECT_GE(nine->w, 25 + 600 + 1) << "the centre rectangle 25, 60, 600 x 280 must fit";
    EXPECT_GE(nine->h, 60 + 280 + 1);
    auto alert = pngSize(GEN + "/" + a.at("alert_background").at("file").get<std::string>());
    ASSERT_TRUE(alert);
    EXPECT_GE(alert->w, 30 + 340 + 1) << "the centre rectangle 30, 30, 340 x 140 must fit";
    EXPECT_GE(alert->h, 30 + 140 + 1);
}

// The bundle "sounds" is the list of the game's own sounds: each is generated as a WAV file.
TEST(Bundles, EverySoundOfTheSoundsBundleIsGenerated) {
    const json listed = readJson(SRC + "/bundles/sounds.json");
    const json s = readJson(GEN + "/bundles/sounds.json");
    // An empty list would let the loop below pass without checking a single sound.
    EXPECT_FALSE(listed.empty());
    for (const auto& [name, entry] : listed.items()) {
        // The entry must be known to exist before operator[] is used, because a lookup of a
        // missing key in a const object is undefined.
        ASSERT_TRUE(s.contains(name)) << name;
        std::string wav = readAll(GEN + "/" + s[name].at("file").get<std::string>());
        EXPECT_TRUE(wav.size() > 44 && wav.compare(8, 4, "WAVE") == 0) << name;
    }
}

TEST(Bundles, BookIsAPdf) {
    // A missing file reads as an empty string, whose substr(0, 5) is empty too, so the comparison
    // fails without an exception.
    EXPECT_EQ(readAll(GEN + "/book/Book.pdf").substr(0, 5), "%PDF-");
}

namespace {

// One sheet to check. Here png and xml are keys in the bundle, whose entries give the actual
// files. PrintTo must stay in the same namespace as this type, since the test library finds it
// through the argument.
struct AtlasCase {
    std::string bundle, png, xml;
    std::vector<std::string> required;
    // Zero means that the frame size is free, and then frameH is not looked at either.
    int frameW = 0, frameH = 0; // untrimmed size every frame must have, when fixed
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const AtlasCase& c, std::ostream* os) {
    *os << c.bundle << "/" << c.xml;
}

// The xml key also becomes the name of the test case, so it must be unique in this list and made
// of letters, digits and underscores.
std::vector<AtlasCase> atlasCases() {
    return {
        {"button_assets",
         "BUTTONS_PNG",
         "BUTTONS_XML",
         {"magnifier_inactive", "magnifier_active", "dialogue_arrow_up", "dialogue_arrow_down",
          "dialogue_start_up", "dialogue_start_down", "sound_fx_on_up", "sound_fx_off_up", "narration_on_up",
          "narration_off_up", "more_games_big_up"}},
        {"assets",
         "popups_buttons_png",
         "popups_buttons_xml",
         {"closebig0001", "closebig0002", "closespBig0001", "closespBig0002"}},
        {"level_assets", "HINT_SOURCE", "HINT_XML", {}, 144, 144},
        {"level_assets", "FOUND_SOURCE", "FOUND_XML", {}, 200, 200},
        {"clips", "PellLogo_png", "PellLogo_xml", {}},
        {"clips", "StarAnimation_png", "StarAnimation_xml", {}},
        {"clips", "StarAnimationSteampunk_png", "StarAnimationSteampunk_xml", {}},
        {"clips", "InstructionAnimation_png", "InstructionAnimation_xml", {}},
        {"clips", "InstructionAnimationSteampunk_png", "InstructionAnimationSteampunk_xml", {}},
        {"clips", "LoadingAnimation_png", "LoadingAnimation_xml", {}},
        {"clips", "SplashLogo_png", "SplashLogo_xml", {}},
    };
}

} // namespace

class Atlas : public ::testing::TestWithParam<AtlasCase> {};

// Checks the geometry of each frame in the atlas description against the real size of its sheet,
// then that the names the case requires are there.
TEST_P(Atlas, FramesLieInsideTheSheetAndTrimOffsetsAreConsistent) {
    const AtlasCase& c = GetParam();
    json b = readJson(GEN + "/bundles/" + c.bundle + ".json");
    auto sheet = pngSize(GEN + "/" + b.at(c.png).at("file").get<std::string>());
    ASSERT_TRUE(sheet);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((GEN + "/" + b.at(c.xml).at("file").get<std::string>()).c_str()));
    std::set<std::string> names;
    int frames = 0;
    // The frames are the children of whatever the root element is; its name is not checked.
    for (auto f : doc.first_child().children("SubTexture")) {
        ++frames;
        names.insert(f.attribute("name").value());
        int x = f.attribute("x").as_int(), y = f.attribute("y").as_int();
        int w = f.attribute("width").as_int(), h = f.attribute("height").as_int();
        EXPECT_GT(w, 0);
        EXPECT_LE(x + w, sheet->w) << f.attribute("name").value();
        EXPECT_LE(y + h, sheet->h) << f.attribute("name").value();
        // The defaults describe an untrimmed picture: no offset and a frame as large as the
        // picture itself.
        int fx = f.attribute("frameX").as_int(0), fy = f.attribute("frameY").as_int(0);
        int fw = f.attribute("frameWidth").as_int(w), fh = f.attribute("frameHeight").as_int(h);
        EXPECT_LE(fx, 0);
        EXPECT_LE(fy, 0);
        // The offset is zero or negative, and its size is the empty margin before the picture. A
        // picture 100 wide with an offset of -20 reaches 120, which fits a frame of 144; at -50 it
        // would reach 150 and fail.
        EXPECT_LE(w - fx, fw) << "trimmed picture leaves its frame: " << f.attribute("name").value();
        EXPECT_LE(h - fy, fh) << f.attribute("name").value();
        if (c.frameW) {
            EXPECT_EQ(fw, c.frameW);
            EXPECT_EQ(fh, c.frameH);
        }
    }
    // Most cases require no names, so without this line a sheet description with no frames would
    // pass.
    EXPECT_GT(frames, 0);
    for (const auto& r : c.required)
        EXPECT_TRUE(names.count(r)) << r;
}

INSTANTIATE_TEST_SUITE_P(Sheets, Atlas, ::testing::ValuesIn(atlasCases()),
                         [](const auto& info) { return info.param.xml; });

// Reads the source bundles of both themes, whichever one the build uses, and expects their files
// in the generated folder. Bundles, AssetsBundleCarriesTheBuildTheme looks at the chosen theme
// instead.
TEST(Bundles, BothThemesAreGenerated) {
    for (const char* theme : {"blue", "steampunk"})
        for (const auto& e : fs::directory_iterator(SRC + "/bundles/" + theme)) {
            const json bundle = readJson(e.path().string());
            for (const auto& [key, value] : bundle.items()) {
                if (value.is_object()) {
                    EXPECT_TRUE(fs::exists(GEN + "/" + value.at("file").get<std::string>()))
                        << theme << " " << key;
                }
            }
        }
}
