/*
 * Checks when RateAppController asks for a rating, by simulating application runs that share one
 * private storage and one clock. Each launch tears down the beans, closes the stores and builds a
 * new context, so only what was written to storage passes from one run to the next. Within a run,
 * entries to the play screen are counted and the user's answers arrive as bus events. The
 * controller decides at launch whether the popup is due, and ten entries in that run then let it
 * open.
 */
#include "kivora/lumenfind/handler/RateAppController.h"
#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/utils/RateStore.h"
#include "platform/display/DisplayObject.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

using namespace kivora::lumenfind;

namespace {

// Milliseconds in an hour, held in 64 bits because the table multiplies it: 1000 hours make
// 3,600,000,000 ms, more than a 32-bit int can hold.
constexpr std::int64_t HOUR = 3600 * 1000;

class RateAppControllerTest : public ::testing::Test {
protected:
    // Builds no context; a test has to call launch() before it uses rate or store. The popup
    // factory counts its calls, so popupsOpened tells how often a popup was really made.
    void SetUp() override {
        clock = std::make_shared<platform::Clock>();
        platform::Clock::setCurrent(clock);
        PopupRegistry::registerPopup(RateAppController::RATE_POPUP, [this](const std::any&) {
            ++popupsOpened;
            return std::make_shared<platform::DisplayObject>();
        });
    }
    // Beans are torn down first, while the popup registry and the clock they were set up with are
    // still there.
    void TearDown() override {
        if (context) context->tearDownAll();
        PopupRegistry::clear();
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    }

    // A new run of the application with this version, at this wall time.
    void launch(const std::string& version = "1.0.0") {
        // The old run ends before the new one begins: beans first, then the open stores, so that
        // the new RateStore has to read from storage. The clock and popupsOpened are left as they
        // are and span all launches of a test.
        if (context) context->tearDownAll();
        platform::LocalStore::closeAll();
        auto facts = std::make_shared<platform::RuntimeFacts>();
        facts->setDescriptor({"air.com.kivora.Lumenfind.Lumenfind", version});
        context = std::make_shared<platform::BeanContext>();
        context->registerInstance(facts);
        context->build({
            {"gameData", [] { return std::make_shared<GameData>(); }},
            {"rateApp", [] { return std::make_shared<RateAppController>(); }},
            {RateStore::BEAN_ID, [] { return std::make_shared<RateStore>(); }},
        });
        // Both pointers are replaced on each launch, so a test must not keep an older copy and
        // expect it to follow the new run.
        rate = context->get<RateAppController>();
        store = context->getById<RateStore>(RateStore::BEAN_ID);
    }
    // Passes a null view with the class name, so the counting tested here depends on the name
    // alone.
    void enterGameViews(int n) {
        for (int i = 0; i < n; ++i)
            context->notifyViewAdded(nullptr, "GameView");
    }
    void answer(const char* type) {
        ActionEvent e(type);
        context->bus()->dispatch(e);
    }
    // Moves the wall time of the clock that all launches share, so a time stored in one run is
    // compared with a later one in the next.
    void later(std::int64_t ms) { clock->setWallTimeMs(clock->wallTimeMs() + ms); }

    platform::test::ScopedPrivateStorage storage;
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::BeanContext> context;
    std::shared_ptr<RateAppController> rate;
    std::shared_ptr<RateStore> store;
    int popupsOpened = 0;
};

// The ninth entry is one short, a menu screen adds nothing, and the tenth entry opens the popup.
TEST_F(RateAppControllerTest, FreshInstallShowsAfterTenEntries) {
    launch();
    ASSERT_TRUE(rate->ratePopupRequired());
    enterGameViews(9);
    EXPECT_FALSE(rate->showRateAppPopup());
    context->notifyViewAdded(nullptr, "MainMenuView"); // only the play screen counts
    EXPECT_FALSE(rate->showRateAppPopup());
    enterGameViews(1);
    EXPECT_TRUE(rate->showRateAppPopup());
    EXPECT_EQ(popupsOpened, 1);
    EXPECT_EQ(store->getString("version"), "1.0.0");
    EXPECT_EQ(store->getNumber("lastShown"), static_cast<double>(clock->wallTimeMs()));
    // Showing the popup puts the count back to 0. The default of -1 tells a stored 0 from a
    // missing value.
    EXPECT_EQ(store->getInt("timesPlayed", -1), 0);
    // Showing alone stores no status; only an answer does.
    EXPECT_FALSE(store->has("rateStatus"));
    // Twenty more entries pass the threshold of ten twice, yet the popup opens only once in a run.
    enterGameViews(20);
    EXPECT_FALSE(rate->showRateAppPopup());
    EXPECT_EQ(popupsOpened, 1);
}

// Nine entries and one more make ten only if the count survived the second launch. It does not, so
// nothing is shown.
TEST_F(RateAppControllerTest, EntriesMustHappenWithinOneRun) {
    launch();
    enterGameViews(9);
    launch();
    enterGameViews(1);
    EXPECT_FALSE(rate->showRateAppPopup());
}

TEST_F(RateAppControllerTest, DueTableOverLaterLaunches) {
    // "Never" holds for the version it was given in, "rated" holds across versions, and "remind
    // me" or no answer holds for 48 hours or until the version changes. The wait must be exceeded:
    // at exactly 48 hours, 172,800,000 ms, the popup is not yet due.
    const struct {
        const char* name;
        const char* answer; // null: closed without a button
        std::int64_t hoursLater;
        const char* newVersion;
        bool due;
    } cases[] = {
        {"never, same version", ActionEvent::RATE_APP_NEVER, 100, "1.0.0", false},
        {"never, new version", ActionEvent::RATE_APP_NEVER, 1, "1.1.0", true},
        {"rated, new version", ActionEvent::RATE_IT_NOW, 1000, "2.0.0", false},
        {"remind me, 47 hours", ActionEvent::REMIND_ME_LATER, 47, "1.0.0", false},
        {"remind me, exactly 48 hours", ActionEvent::REMIND_ME_LATER, 48, "1.0.0", false},
        {"remind me, 49 hours", ActionEvent::REMIND_ME_LATER, 49, "1.0.0", true},
        {"no answer, 47 hours", nullptr, 47, "1.0.0", false},
        {"no answer, 49 hours", nullptr, 49, "1.0.0", true},
        {"remind me, new version", ActionEvent::REMIND_ME_LATER, 1, "1.0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives up the fixture's reference to the store of the previous case before launch()
        // closes the stores, since launch() itself replaces it only at its end.
        store.reset();
        launch();
        // The first launch has already judged the state left by the previous case. Clearing the
        // store and launching again gives a controller that starts from nothing, as on a new
        // install.
        store->clear();
        launch();
        ASSERT_TRUE(rate->ratePopupRequired());
        enterGameViews(10);
        ASSERT_TRUE(rate->showRateAppPopup());
        if (c.answer) answer(c.answer);
        later(c.hoursLater * HOUR);
        launch(c.newVersion);
        EXPECT_EQ(rate->ratePopupRequired(), c.due);
        // When the popup falls due again, the launch has wiped the earlier status and version, so
        // the old answer no longer counts.
        if (c.due) {
            EXPECT_FALSE(store->has("rateStatus"));
            EXPECT_FALSE(store->has("version"));
        }
    }
}

TEST_F(RateAppControllerTest, NumbersOutOfRangeInTheStoreFileReadAsTheirDefaults) {
    const std::int64_t now = clock->wallTimeMs();
    // One hour lies inside the 48-hour wait and 100 hours lie beyond it, so the pair shows whether
    // a time was really read.
    const std::string recent = std::to_string(now - HOUR), old = std::to_string(now - 100 * HOUR);
    // 1e10 exceeds the int maximum of 2,147,483,647, and 1e19 exceeds the signed 64-bit maximum of
    // about 9.22e18. The whole float 2.0 does fit and reads as 2, the rated status, so it is not
    // due even after 100 hours. The time given as text is only an hour old; read as a number it
    // would not be due.
    const struct {
        const char* name;
        std::string file;
        bool due;
    } cases[] = {
        // A status that does not fit reads as 0 (remind me): due once 48 hours have passed.
        {"status far too large, shown long ago",
         R"({"version":"1.0.0","rateStatus":1e10,"lastShown":)" + old + "}", true},
        {"status far too large, shown lately",
         R"({"version":"1.0.0","rateStatus":1e10,"lastShown":)" + recent + "}", false},
        {"status as a whole float", R"({"version":"1.0.0","rateStatus":2.0,"lastShown":)" + old + "}", false},
        // A time that does not fit reads as never shown.
        {"time far too large", R"({"version":"1.0.0","rateStatus":0,"lastShown":1e300})", true},
        {"time beyond 64 bits", R"({"version":"1.0.0","rateStatus":0,"lastShown":1e19})", true},
        {"time as text", R"({"version":"1.0.0","rateStatus":0,"lastShown":")" + recent + "\"}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file may be written only after the old store is released and closed, so that the
        // launch reads these contents and not values still held in memory.
        store.reset();
        if (context) context->tearDownAll();
        platform::LocalStore::closeAll();
        ASSERT_TRUE(platform::Files::writePrivate("rateStore.json", c.file));
        launch();
        EXPECT_EQ(rate->ratePopupRequired(), c.due);
    }
}

// Adding one to INT_MAX would overflow a signed int, which is undefined, so the count has to stop
// there. It still passes the threshold of ten and the popup opens.
TEST_F(RateAppControllerTest, ACountAtTheTopOfItsRangeStaysThere) {
    launch();
    ASSERT_TRUE(rate->ratePopupRequired());
    store->setInt("timesPlayed", INT_MAX);
    enterGameViews(1);
    EXPECT_EQ(store->getInt("timesPlayed", 0), INT_MAX);
    EXPECT_TRUE(rate->showRateAppPopup());
}

TEST_F(RateAppControllerTest, AnswersAreStoredBeforeTheActionsHandlerActs) {
    launch();
    // These handlers are added after the controller's own, and each reads the status during the
    // same dispatch. The values 2, 1 and 0 therefore prove that the controller had already stored
    // the answer.
    std::vector<int> seenByLaterHandler;
    platform::ConnectionBag bag;
    for (const char* type :
         {ActionEvent::RATE_APP_NEVER, ActionEvent::RATE_IT_NOW, ActionEvent::REMIND_ME_LATER})
        bag += context->bus()->addHandler(
            type, [&](platform::Event&) { seenByLaterHandler.push_back(store->getInt("rateStatus", -1)); });
    answer(ActionEvent::RATE_IT_NOW);
    answer(ActionEvent::RATE_APP_NEVER);
    answer(ActionEvent::REMIND_ME_LATER);
    EXPECT_EQ(seenByLaterHandler, (std::vector<int>{2, 1, 0}));
    platform::LocalStore::closeAll();
    EXPECT_EQ(RateStore().getInt("rateStatus", -1), 0); // on storage, not only in memory
}

TEST_F(RateAppControllerTest, AWriteThatChangesNothingLeavesTheFileAlone) {
    launch();
    // The backup shows whether a write took place: it appears only when an existing file is
    // replaced. The first answer creates the file and no backup, the same answer again leaves
    // things as they are, and a different one, 2 to 1, rewrites the file and leaves a backup.
    const auto file = storage / "rateStore.json";
    const auto backup = platform::Files::backupPathFor(file);
    EXPECT_FALSE(std::filesystem::exists(file)) << "clearing an empty store writes nothing";
    answer(ActionEvent::RATE_IT_NOW);
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_FALSE(std::filesystem::exists(backup));
    // Written again, the file would keep its former self as the backup.
    answer(ActionEvent::RATE_IT_NOW);
    EXPECT_FALSE(std::filesystem::exists(backup));
    answer(ActionEvent::RATE_APP_NEVER);
    EXPECT_TRUE(std::filesystem::exists(backup));
    platform::LocalStore::closeAll();
    EXPECT_EQ(RateStore().getInt("rateStatus", -1), 1);
}

// Whether the popup is due was settled at launch, so an answer stored later in the same run does
// not hold it back.
TEST_F(RateAppControllerTest, StatusIsNotConsultedOnceDue) {
    launch();
    answer(ActionEvent::RATE_IT_NOW);
    enterGameViews(10);
    EXPECT_TRUE(rate->showRateAppPopup());
}

TEST_F(RateAppControllerTest, TornDownControllerCountsNothing) {
    launch();
    // Only the controller is torn down. The context still sends view notices and bus events, and
    // neither may reach the store any more.
    context->tearDown(rate);
    enterGameViews(3);
    answer(ActionEvent::RATE_APP_NEVER);
    EXPECT_EQ(store->getInt("timesPlayed", 0), 0);
    EXPECT_FALSE(store->has("rateStatus"));
}

} // namespace
