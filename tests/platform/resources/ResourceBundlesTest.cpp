/*
 * Lookups in JSON bundles below an assets folder are tested by the kind of value asked for, along
 * with the log lines that failed ones leave. The fixture writes a small assets tree into a
 * temporary folder, points Files at it and reloads the bundles, so its tests see just what it
 * wrote. The assets folder and the loaded bundles are shared by the whole process, so they are put
 * back afterwards. Two more tests read asset folders given by macros and skip when the bundles
 * they need are not there. LogCapture has to exist before the lookup whose problems it counts.
 */
#include "platform/resources/ResourceBundles.h"

#include "platform/files/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using platform::Files;
using platform::ResourceBundles;
using platform::test::LogCapture;
using platform::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Parent folders come first because an ofstream does not create them. The stream is a temporary,
// so the file is closed, and its text written out, by the end of that statement.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ResourceBundlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Eight top-level keys, a count the test of quiet lookups relies on. The two levels name
        // their files in different forms: an object with "file", and a plain string whose leading
        // /assets/ stands for the assets folder, not for a folder at the file system's root.
        writeText(assets / "bundles/level_xmls.json", R"({
            "level_1": {"file": "levels/level_1.xml"},
            "level_2": "/assets/levels/level_2.xml",
            "levelPerMode": 15,
            "promoLevelsPerMode": "3",
            "ratio": 0.75,
            "title": "Lumenfind",
            "outside": {"file": "../secret.txt"},
            "noFile": {"name": "x"}
        })");
        // Ends after a comma, so it cannot be parsed, although the key "a" is there to be seen.
        writeText(assets / "bundles/broken.json", R"({"a": 1,)");
        writeText(assets / "levels/level_1.xml", "<level id=\"1\"/>");
        writeText(assets / "levels/level_2.xml", "<level id=\"2\"/>");
        Files::setAssetsDir(assets.path());
        // Last in the order: the files are written and the folder is set, so nothing read for an
        // earlier folder answers in this test.
        ResourceBundles::reload();
    }
    // Runs before the fixture's members are destroyed, so Files has let go of the temporary folder
    // by the time TempDir goes.
    void TearDown() override {
        Files::setAssetsDir({});
        ResourceBundles::reload();
    }

    TempDir assets;
};

TEST_F(ResourceBundlesTest, ValuesReadByKind) {
    LogCapture log;
    EXPECT_EQ(ResourceBundles::getInt("level_xmls", "levelPerMode"), 15);
    // The bundle holds the text "3" here, and digits in quotes still read as an integer. The
    // reverse does not hold: a number asked for as text is a failed lookup below.
    EXPECT_EQ(ResourceBundles::getInt("level_xmls", "promoLevelsPerMode"), 3);
    EXPECT_EQ(ResourceBundles::getNumber("level_xmls", "ratio"), 0.75);
    EXPECT_EQ(ResourceBundles::getNumber("level_xmls", "levelPerMode"), 15.0);
    EXPECT_EQ(ResourceBundles::getString("level_xmls", "title"), "Lumenfind");
    EXPECT_EQ(log.problemCount(), 0u);
}

TEST_F(ResourceBundlesTest, FilesResolveInsideTheAssetsFolder) {
    for (const char* key : {"level_1", "level_2"}) {
        auto path = ResourceBundles::getFilePath("level_xmls", key);
        ASSERT_TRUE(path) << key;
        // Compares the files themselves, not the spelling of their paths, so both have to exist.
        // The key doubles as the file's stem: level_1 gives levels/level_1.xml.
        EXPECT_TRUE(fs::equivalent(*path, assets / "levels" / (std::string(key) + ".xml"))) << key;
    }
    EXPECT_EQ(ResourceBundles::getFileText("level_xmls", "level_1"), "<level id=\"1\"/>");
}

TEST_F(ResourceBundlesTest, EveryFailedLookupAnswersNothingWithOneLogLine) {
    // The row with ../bundles/level_xmls would lead to a bundle that exists and holds "title", so
    // its failure comes from the name alone.
    const struct {
        const char* name;
        std::function<bool()> lookup;
        // One line unless a row says otherwise; the two rows whose bundle itself cannot be used
        // expect 2.
        std::size_t lines = 1;
    } cases[] = {
        {"missing bundle", [] { return ResourceBundles::getString("nothing", "a").has_value(); }},
        {"missing key", [] { return ResourceBundles::getInt("level_xmls", "level_99").has_value(); }},
        {"text asked as number", [] { return ResourceBundles::getInt("level_xmls", "title").has_value(); }},
        {"fraction asked as integer",
         [] { return ResourceBundles::getInt("level_xmls", "ratio").has_value(); }},
        {"number asked as text",
         [] { return ResourceBundles::getString("level_xmls", "levelPerMode").has_value(); }},
        {"object without file",
         [] { return ResourceBundles::getFilePath("level_xmls", "noFile").has_value(); }},
        {"file outside assets",
         [] { return ResourceBundles::getFilePath("level_xmls", "outside").has_value(); }},
        {"malformed bundle", [] { return ResourceBundles::getInt("broken", "a").has_value(); }, 2},
        {"unsafe bundle name",
         [] { return ResourceBundles::getString("../bundles/level_xmls", "title").has_value(); }, 2},
    };
    for (const auto& c : cases) {
        // Starting from reloaded bundles keeps the line count of a case independent of the cases
        // before it. The capture begins after the reload and so counts the lookup alone.
        ResourceBundles::reload();
        LogCapture log;
        EXPECT_FALSE(c.lookup()) << c.name;
        // A malformed bundle or a refused name is reported as such, then the lookup as failed.
        EXPECT_EQ(log.problemCount(), c.lines) << c.name;
    }
}

TEST_F(ResourceBundlesTest, AMissingFileOfAKnownKeyIsReported) {
    // Written after the reload in SetUp with no further one, so the bundle has to be found when it
    // is first asked for.
    writeText(assets / "bundles/level_sounds.json", R"({"level_1": {"file": "sounds/none.ogg"}})");
    LogCapture log;
    // A path is answered although sounds/none.ogg does not exist. Reading the file is what fails,
    // and it accounts for the single problem line.
    EXPECT_TRUE(ResourceBundles::getFilePath("level_sounds", "level_1"));
    EXPECT_FALSE(ResourceBundles::getFileText("level_sounds", "level_1"));
    EXPECT_EQ(log.problemCount(), 1u);
}

TEST_F(ResourceBundlesTest, QuietLookupsListWhatABundleHolds) {
    LogCapture log;
    EXPECT_TRUE(ResourceBundles::has("level_xmls", "level_1"));
    // Asking for an absent key, or for a key of an absent bundle, logs nothing here, whereas the
    // getters report both.
    EXPECT_FALSE(ResourceBundles::has("level_xmls", "level_3"));
    EXPECT_FALSE(ResourceBundles::has("nothing", "level_1"));
    // Keys count whatever their value is: numbers, texts, and the entries "outside" and "noFile"
    // that give no path.
    EXPECT_EQ(ResourceBundles::keys("level_xmls").size(), 8u);
    EXPECT_TRUE(ResourceBundles::keys("broken").empty());
    EXPECT_EQ(log.problemCount(), 1u); // only the malformed bundle
}

} // namespace

namespace {

// The bundles shipped in the source tree all read cleanly.
TEST(ShippedResourceBundlesTest, EveryBundleReads) {
    const fs::path root = fs::path(LUMENFIND_SOURCE_DIR) / "assets";
    // The skip comes before the assets folder is changed, so there is nothing to put back on this
    // way out.
    if (!fs::is_directory(root / "bundles")) GTEST_SKIP() << "no bundles in the source tree";
    Files::setAssetsDir(root);
    ResourceBundles::reload();
    LogCapture log;
    for (const auto& entry : fs::recursive_directory_iterator(root / "bundles")) {
        if (entry.path().extension() != ".json") continue;
        // The name is the path below bundles without its extension: bundles/a/b.json is asked for
        // as a/b.
        const std::string name = fs::relative(entry.path(), root / "bundles").replace_extension().string();
        // A bundle that parses but holds no keys fails here too.
        EXPECT_FALSE(ResourceBundles::keys(name).empty()) << name;
    }
    EXPECT_EQ(log.problemCount(), 0u);
    Files::setAssetsDir({});
    ResourceBundles::reload();
}

// The build writes the level catalogue's bundle from the levels folder: its counts add up to the
// descriptions there, and its entries reach them.
TEST(ShippedResourceBundlesTest, TheLevelCountsAreThoseOfTheGeneratedLevelsFolder) {
    const fs::path root = LUMENFIND_GENERATED_ASSETS_DIR;
    if (!fs::exists(root / "bundles/level_xmls.json")) GTEST_SKIP() << "no generated assets";
    Files::setAssetsDir(root);
    ResourceBundles::reload();
    int descriptions = 0;
    for (const auto& entry : fs::directory_iterator(root / "levels"))
        if (entry.path().extension() == ".xml") ++descriptions;
    ASSERT_GT(descriptions, 0);
    const auto story = ResourceBundles::getInt("level_xmls", "levelPerMode");
    const auto promo = ResourceBundles::getInt("level_xmls", "promoLevelsPerMode");
    ASSERT_TRUE(story && promo);
    EXPECT_GT(*story, 0);
    // With 15 story and 3 promo levels, for example, the folder must hold exactly 18 descriptions.
    EXPECT_EQ(*story + *promo, descriptions);
    // Story and promo levels share one numbering without gaps: 18 descriptions need level_1 to
    // level_18, each with a readable file.
    for (int n = 1; n <= descriptions; ++n)
        EXPECT_TRUE(ResourceBundles::getFileText("level_xmls", "level_" + std::to_string(n))) << n;
    Files::setAssetsDir({});
    ResourceBundles::reload();
}

} // namespace
