// A whole level of the real catalogue played as a model on the manual clock, with the display
// scene and held pictures, then a new application context over the same store.
#include "LevelTestSupport.h"

#include "kivora/lumenfind/beans/LevelProgressEntry.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/files/Files.h"
#include "platform/resources/ResourceBundles.h"
#include "support/HeldPictureLoader.h"
#include "support/ShippedLevels.h"

#include <algorithm>

using namespace kivora::lumenfind;

namespace {

class LevelIntegrationTest : public LevelFixture {
protected:
    void SetUp() override {
        // The assets folder has to be in place before the bundles reload, and realList has to
        // exist before buildBeans(), whose factory hands out that very instance. The shared lists
        // are reset so that no records of an earlier test remain.
        platform::Files::setAssetsDir(LUMENFIND_GENERATED_ASSETS_DIR);
        platform::ResourceBundles::reload();
        LevelList::reset();
        realList = std::make_shared<LevelList>();
        LevelFixture::SetUp();
        // The real catalogue in place of the fixture's stand-in.
        context = std::make_shared<platform::BeanContext>();
        buildBeans();
        loader = std::make_shared<platform::test::HeldPictureLoader>();
        platform::PictureLoader::setCurrent(loader);
        platform::Log::setSink([this](platform::LogLevel level, std::string_view, std::string_view message) {
            if (level >= platform::LogLevel::Warning) warnings.emplace_back(message);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it goes first. The folder, bundles, loader and lists
        // are process-wide and would otherwise leak into the next test.
        platform::Log::setSink({});
        platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
        LevelList::reset();
        LevelFixture::TearDown();
        platform::Files::setAssetsDir({});
        platform::ResourceBundles::reload();
    }
    void buildBeans() {
        context->build({
            {"gameData", [] { return std::make_shared<GameData>(); }},
            {"powerupData", [] { return std::make_shared<PowerupData>(); }},
            {PlayerProgress::BEAN_ID, [] { return std::make_shared<PlayerProgress>(); }},
            {"levelList", [this] { return realList; }},
        });
        // The members must point at the new context's beans, or the tests would look at the game
        // data of a context no longer in use.
        gameData = context->get<GameData>();
        powerups = context->get<PowerupData>();
    }

    std::shared_ptr<LevelList> realList;
    std::shared_ptr<platform::test::HeldPictureLoader> loader;
    std::vector<std::string> warnings;
};

TEST_F(LevelIntegrationTest, RealCatalogueReadsCleanly) {
    realList->initialize();
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // The shipped levels: the story first, its first three open, then the promotional ones, all open.
    const auto shipped = platform::test::shippedLevels();
    // Later checks need these sizes: a fourth story level that starts locked, and a second
    // promotional level.
    ASSERT_GT(shipped.story, 3);
    ASSERT_GT(shipped.promo, 1);
    EXPECT_EQ(realList->totalLevels(), 3 * shipped.total());
    for (int mode = 0; mode < 3; ++mode) {
        ASSERT_EQ(realList->getArrayOfLevelsByMode(mode)->size(), std::size_t(shipped.total()));
        for (int id = 1; id <= shipped.total(); ++id) {
            auto r = realList->getLevelData(id, mode);
            ASSERT_TRUE(r);
            const bool promo = id > shipped.story;
            const bool open = id <= 3 || promo;
            // Each record is asked about the lock of its own mode.
            EXPECT_EQ(LevelProgressEntry::lockedIn(*r, mode), !open) << id;
            EXPECT_EQ(r->isPromo(), promo);
            EXPECT_EQ(r->timeTotal(), mode == 2 ? 120000 : 240000);
            if (mode < 2) {
                EXPECT_EQ(r->objects().size(), 16u) << id;
                ASSERT_TRUE(r->intro());
            } else {
                EXPECT_GE(r->objects().size(), 3u);
                EXPECT_LE(r->objects().size(), 10u);
                EXPECT_FALSE(r->intro());
            }
        }
    }
    EXPECT_EQ(realList->getLevelData(shipped.story + 2, 0)->promoNum(), 2);
}

TEST_F(LevelIntegrationTest, PlaysLevelOneAndANewRunSeesTheProgress) {
    realList->initialize();
    auto record = realList->getLevelData(1, LevelConstants::MODE_IMAGE);
    ASSERT_TRUE(record);
    ASSERT_TRUE(realList->getLevelData(4, LevelConstants::MODE_IMAGE)->lockedImageMode());

    auto level = std::make_shared<Level>(record);
    gameData->setCurrentLevelData(record);
    gameData->setCurrentLevel(level);
    context->setUp(level);
    std::optional<ScoreRecord> completed;
    auto onComplete = level->addEventListener(LevelEvent::LEVEL_COMPLETE, [&](platform::Event& e) {
        completed = *static_cast<LevelEvent&>(e).dataAs<ScoreRecord>();
        // The listener takes a copy of the record and then ends the level, as the play screen
        // would.
        level->destroy();
    });
    auto area = std::make_shared<platform::DisplayObjectContainer>();
    area->setSize(1024, 600);
    level->init(area);
    // The background is asked for alone; the other pictures are requested after it has arrived.
    ASSERT_EQ(loader->pending(), 1u);
    loader->releaseNextWithSize(1024, 768);
    // The picture is fitted by height: 600 / 768 = 0.78125, which narrows the area from 1024 to
    // 1024 * 0.78125 = 800.
    const double scale = 600.0 / 768.0;
    EXPECT_DOUBLE_EQ(level->backgroundScale(), scale);
    EXPECT_FLOAT_EQ(area->width(), 800);
    while (loader->pending())
        loader->releaseNextWithSize(60, 60);
    ASSERT_TRUE(level->active());
    ASSERT_TRUE(level->isPaused()); // the intro page holds the clock
    level->resume();

    int finds = 0;
    // Not all objects are open to a tap at once, so each round taps those that are and then lets
    // their finds run out. The limit of 40 ends the loop if the level never completes.
    for (int round = 0; round < 40 && !completed; ++round) {
        // The latest sought object first, so that overlapping earlier ones are never in the way.
        const auto& objects = record->objects();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            const auto& o = *it;
            if (o->found() || o->tempInactive()) continue;
            const auto& r = o->rect();
            // Object rectangles are in background picture pixels, so the centre is scaled to
            // display coordinates before the tap.
            auto hit = level->checkHit((r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale);
            ASSERT_EQ(hit, o->id());
            ++finds;
        }
        clock->advance(1200);
    }
    ASSERT_TRUE(completed);
    EXPECT_EQ(finds, 16);
    const int left = level->timeCurrent();
    EXPECT_GT(left, 230000);
    // The multiplier grows by one with each find up to 12. Sixteen finds give 1 + ... + 12 = 78
    // plus 4 * 12 = 48, so 126 * 100 = 12600.
    const int play = 100 * (78 + 4 * 12); // multipliers 1 to 12, then 12 four times
    // The pick of the powerup isn't fixed here, so its name is compared with itself and only its
    // presence is checked below.
    EXPECT_EQ(*completed, (ScoreRecord{4 * left / 1000, 200, 4 * left / 1000 + 200 + play, 3,
                                       completed->randomPowerupName}));
    EXPECT_TRUE(completed->randomPowerupName.has_value());
    EXPECT_FALSE(realList->getLevelData(4, LevelConstants::MODE_IMAGE)->lockedImageMode());
    EXPECT_TRUE(realList->getLevelData(4, LevelConstants::MODE_WORD)->lockedWordMode());
    EXPECT_EQ(area->numChildren(), 1); // only the background is left
    const int stars = gameData->starsEarned();

    // A new run over the same storage.
    context->tearDownAll();
    // Open stores and the static level lists would carry the old state over in memory. Both are
    // dropped, so what the new run knows must come from saved data.
    platform::LocalStore::closeAll();
    LevelList::reset();
    realList = std::make_shared<LevelList>();
    context = std::make_shared<platform::BeanContext>();
    buildBeans();
    realList->initialize();
    auto again = realList->getLevelData(1, LevelConstants::MODE_IMAGE);
    // The old record is still held, so its address can't be reused and a different pointer proves
    // a rebuilt record.
    EXPECT_NE(again, record);
    EXPECT_EQ(again->starsEarnedHighest(), 3);
    EXPECT_EQ(again->scoreHighest(), completed->score);
    EXPECT_EQ(realList->getLevelData(1, LevelConstants::MODE_WORD)->starsEarnedHighest(), 0);
    EXPECT_FALSE(realList->getLevelData(4, LevelConstants::MODE_IMAGE)->lockedImageMode());
    EXPECT_TRUE(realList->getLevelData(5, LevelConstants::MODE_IMAGE)->lockedImageMode());
    // This is the new context's game data, and its total is back to the three stars of the one
    // level played.
    EXPECT_EQ(gameData->starsEarned(), stars);
    EXPECT_EQ(gameData->starsEarned(), 3);
}

} // namespace
