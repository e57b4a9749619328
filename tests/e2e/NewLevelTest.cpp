// A level added as asset files alone, as a content author adds one: its description and its art
// recipe in a copy of the asset sources, then the generator over them as the build runs it. The
// game then counts it, lists it on the level select and plays it to the end.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IPlayerProgress.h"
#include "kivora/lumenfind/components/LevelThumbnailRenderer.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/beans/LevelProgressEntry.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/resources/LevelAssets.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/ui/Group.h"
#include "platform/ui/List.h"
#include "platform/ui/ViewNavigator.h"
#include "support/HeadlessGameTest.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

using namespace kivora::lumenfind;
namespace fs = std::filesystem;

// The build names its generator; a build without one skips the test.
#ifndef LUMENFIND_ASSETGEN
#define LUMENFIND_ASSETGEN ""
#endif

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// which the search for the root element in SetUp then reports.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// SetUp does all the authoring and generating inside a temporary folder, so the source tree and
// the build's own output are only read. The test body must call launch() itself, after the assets
// directory has been switched.
class NewLevelTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        // The skip returns from SetUp and the test body does not run, but TearDown still does.
        if (std::string(LUMENFIND_ASSETGEN).empty()) GTEST_SKIP() << "no asset generator in this build";
        const fs::path src = data.path() / "src", out = data.path() / "out";
        // The finished output is copied along with the sources, so the jobs below have to make
        // only the bundles and the one new level.
        fs::copy(fs::path(LUMENFIND_SOURCE_DIR) / "assets", src, fs::copy_options::recursive);
        fs::copy(LUMENFIND_GENERATED_ASSETS_DIR, out, fs::copy_options::recursive);

        // The new level follows the last one shipped (a promotional level), modelled on it.
        const int last = shipped.total();
        // With 32 levels shipped, from is "32" and to is "33"; both serve as file name parts and
        // as attribute values.
        const std::string from = std::to_string(last), to = std::to_string(added());
        std::string description = readText(src / "levels" / ("level_" + from + ".xml"));
        // The closing quote belongs to the match, so id 3 cannot match the start of id 32. The
        // assertion also guards the replace, which would throw on npos.
        const std::string root = "<level id=\"" + from + "\"";
        ASSERT_NE(description.find(root), std::string::npos);
        description.replace(description.find(root), root.size(), "<level id=\"" + to + "\"");
        // Only attributes whose whole value is the old id change: displayName="32" becomes
        // displayName="33", while a sound with another value stays.
        description = std::regex_replace(description, std::regex("(displayName|sound)=\"" + from + "\""),
                                         "$1=\"" + to + "\"");
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the generator starts.
        std::ofstream(src / "levels" / ("level_" + to + ".xml"), std::ios::binary) << description;

        std::ifstream recipeIn(src / "art/levels" / ("level_" + from + ".json"));
        auto recipe = nlohmann::json::parse(recipeIn);
        // The id inside the recipe has to move together with its file name.
        recipe["id"] = added();
        recipe["title"] = "The Lamplighter's Loft";
        std::ofstream(src / "art/levels" / ("level_" + to + ".json")) << recipe.dump(1) << "\n";

        // The jobs the build runs for a level and for the bundles, and its final check.
        const std::string tool = LUMENFIND_ASSETGEN;
        // The quotes keep a path with spaces as one argument when the shell splits the command.
        const std::string dirs = " --src \"" + src.string() + "\" --out \"" + out.string() + "\"";
        // Verification comes last because it looks at what the other two jobs wrote. A non-zero
        // exit ends SetUp as a fatal failure, so the game is not launched over a half-made set.
        for (const std::string& job :
             {"bundles" + dirs + " --theme " LUMENFIND_SKIN, "level" + dirs + " --level " + to,
              "verify --out \"" + out.string() + "\""})
            ASSERT_EQ(std::system(("\"" + tool + "\" " + job).c_str()), 0) << job;

        // The switch waits until the output is complete. Bundles and level classes read earlier in
        // this process must then be dropped, or the game could go on without the new level.
        platform::Files::setAssetsDir(out);
        platform::ResourceBundles::reload();
        LevelAssets::clearClassCache();
    }
    // The bundle and class caches outlive the fixture, so they are refreshed again here; otherwise
    // a later test could meet entries from this temporary folder.
    void TearDown() override {
        HeadlessGameTest::TearDown();
        platform::ResourceBundles::reload();
        LevelAssets::clearClassCache();
    }

    int added() const { return shipped.total() + 1; }
    std::shared_ptr<GameView> playScreen() const {
        return std::dynamic_pointer_cast<GameView>(game->navigator()->activeView());
    }

    platform::test::TempDir data;
    // Counted when the fixture is constructed, before SetUp adds anything, so the expectations
    // below add one for the new level.
    const platform::test::ShippedLevels shipped = platform::test::shippedLevels();
};

TEST_F(NewLevelTest, ALevelAddedAsAssetFilesIsCountedListedAndPlayed) {
    launch();
    const auto& levels = game->levelList;
    EXPECT_EQ(levels->levelsPerMode(), shipped.story);
    EXPECT_EQ(levels->promoLevelsPerMode(), shipped.promo + 1);
    const int mode = LevelConstants::MODE_LETTER;
    const auto record = levels->getLevelData(added(), mode);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isPromo());
    EXPECT_EQ(record->promoNum(), shipped.promo + 1);
    EXPECT_FALSE(LevelProgressEntry::lockedIn(*record, mode));
    EXPECT_TRUE(platform::ResourceBundles::getFilePath("level_preview", "level_" + std::to_string(added())));

    // Listed: its tile after the last shipped level, then the coming-soon tile.
    ViewData select;
    select.mode = mode;
    send(ViewEvent::LEVEL_SELECT_VIEW, select);
    auto view = std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
    ASSERT_TRUE(view && view->dataProvider());
    // Ids start at 1 and indexes at 0: for new id 33 the strip has 34 tiles, with the new level at
    // index 32 and the coming-soon tile at 33.
    ASSERT_EQ(view->dataProvider()->size(), std::size_t(added() + 1));
    EXPECT_EQ(view->dataProvider()->at(std::size_t(added() - 1)), record);
    auto tile = std::dynamic_pointer_cast<LevelThumbnailRenderer>(
        view->dataGroup()->renderers().at(std::size_t(added() - 1)));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->data(), record);

    // Played: every letter tapped where its rectangle lies, to the level-complete screen.
    startLevel(added(), mode);
    ASSERT_TRUE(level() && level()->active());
    // The guard bounds the loop at 40 passes, so a level that never finishes fails the checks
    // below instead of hanging the run.
    for (int guard = 0; guard < 40 && level() && level()->active(); ++guard) {
        std::shared_ptr<IHiddenObject> target;
        // Keeps the first object not yet found. The search is repeated on every pass because the
        // last tap may have changed found().
        for (const auto& o : record->objects())
            if (!o->found()) target = target ? target : o;
        // Everything is found but the level is still active: let some turns pass for it to end.
        if (!target) {
            turns(5);
            continue;
        }
        const auto& r = target->rect();
        // Rectangles are in the unscaled background's units. At scale 1.5, x 100 and width 40 give
        // a centre of 120 and a holder position of 180, which localToGlobal turns into the point
        // to tap.
        const double s = level()->backgroundScale();
        tap(playScreen()->imageHolder()->localToGlobal(
            {float((r.x + r.width / 2) * s), float((r.y + r.height / 2) * s)}));
        turns(2);
    }
    turns(60);
    EXPECT_EQ(game->navigator()->activeViewClass(), "LevelCompleteView");
    const auto entry = game->context()->get<IPlayerProgress>()->levelEntry(added());
    ASSERT_TRUE(entry);
    // Progress is kept under the mode's number as a string. The defaults turn an absent record
    // into 0 stars, which fails the check.
    EXPECT_GT(entry->value(std::to_string(mode), nlohmann::json::object()).value("starsEarnedHighest", 0), 0);
}

} // namespace
