/*
 * SetUp fills the process-wide slots for clock, pictures, text and layout, then builds a 1024 by
 * 600 stage, a bean context and a navigator, through which show opens GameView. Game time moves
 * only when a test calls turn, and chosen events on the context's bus are collected in sounds and
 * viewEvents. BackgroundHoldingLoader keeps the background's callback until deliverBackground, so
 * a test can look at the screen before and after the level is ready. TearDown takes the level and
 * the display objects down before the services they use.
 */
#pragma once
// The play screen on a stage with the real game data, level and navigator, on the manual clock, with
// the generated pictures; only the level's background is held until the test delivers it.

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/beans/PlayerProgress.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/LevelTestSupport.h"
#include "kivora/lumenfind/level/data/LevelData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/utils/Scaler.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/display/TextMeasurer.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/render/Texture.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "platform/ui/Group.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/ViewNavigator.h"
#include "support/FakeTextMeasurer.h"
#include "support/LogCapture.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kivora::lumenfind::test {

// Holds the pictures whose file is named `held`; every other picture decodes on the next turn.
class BackgroundHoldingLoader : public platform::PictureLoader {
public:
    explicit BackgroundHoldingLoader(std::string held) : m_held(std::move(held)) {}
    // Only the file name is compared, not the folder. A held request keeps its callback and
    // answers nothing until release.
    void load(const std::filesystem::path& file, Done done) override {
        if (file.filename() == m_held) {
            m_requests.push_back(std::move(done));
            return;
        }
        m_others.load(file, std::move(done));
    }
    // Counts the held requests only; pictures passed on to m_others are not included.
    std::size_t pending() const override { return m_requests.size(); }
    // Answers the oldest request first. The callback leaves the queue before it runs, so a load it
    // starts itself is queued as a new request. With nothing held, the assertion fails and the
    // method returns.
    void release(int width, int height) {
        ASSERT_FALSE(m_requests.empty()) << "no background was asked for";
        auto done = std::move(m_requests.front());
        m_requests.pop_front();
        done(platform::Texture::blank(width, height), {});
    }

private:
    std::string m_held;
    std::deque<Done> m_requests;
    platform::DeferredPictureLoader m_others;
};

class GameViewFixture : public ::testing::Test {
protected:
    // The last part has to equal the name given to the loader in SetUp; otherwise the picture
    // would decode by itself and deliverBackground would find nothing to release.
    static constexpr const char* BACKGROUND = "/assets/levels/test_level/held_background.png";

    void SetUp() override {
        LMFGlobals::reset();
        clock = std::make_shared<platform::Clock>();
        platform::Clock::setCurrent(clock);
        platform::Files::setAssetsDir(LUMENFIND_GENERATED_ASSETS_DIR);
        // Reloaded after the directory is set, so the bundles come from the generated assets.
        platform::ResourceBundles::reload();
        loader = std::make_shared<BackgroundHoldingLoader>("held_background.png");
        platform::PictureLoader::setCurrent(loader);
        platform::TextMeasurer::setCurrent(std::make_shared<platform::test::FakeTextMeasurer>());
        platform::LayoutManager::setCurrent(std::make_shared<platform::LayoutManager>());
        popupLayer = std::make_shared<platform::PopupManager>();
        stage = platform::Stage::create(1024, 600);
        stage->setRenderer(std::make_shared<platform::RecordingRenderer>(1024, 600));
        layoutPass = platform::LayoutManager::current().attach(*stage);
        popupLayer->setStage(stage);

        context = std::make_shared<platform::BeanContext>();
        navigator = std::make_shared<platform::ViewNavigator>();
        // With transitions off a view change needs no game time; show, push and pop finish it with
        // turns of 0 ms.
        navigator->setTransitionsEnabled(false);
        navigator->setBeanContext(context);
        context->registerInstance(navigator);
        context->registerInstance(popupLayer);
        // levelList hands out the fixture's own object instead of a new one, so a test and the
        // beans share one list.
        context->build({
            {"scaler", [] { return std::make_shared<Scaler>(); }},
            {"gameData", [] { return std::make_shared<GameData>(); }},
            {"powerupData", [] { return std::make_shared<PowerupData>(); }},
            {PlayerProgress::BEAN_ID, [] { return std::make_shared<PlayerProgress>(); }},
            {"levelList", [this] { return levelList; }},
        });
        gameData = context->get<GameData>();
        RuntimeInjector::setContext(context);
        stage->addChild(navigator);
        navigator->setSize(1024, 600);
        ScreenPopupActionTable::registerScreens(*navigator);
        ScreenPopupActionTable::registerPopups();
        // A bare view is enough to cover the play screen. It does nothing of its own, so a test
        // that wants the level paused has to pause it.
        navigator->registerView("PauseView", [] { return std::make_shared<platform::View>(); });

        // Kept as "type:id" in order of arrival, so a test can compare the whole sequence or count
        // one entry.
        for (const char* type : {SoundEvent::EVENT_PLAY, SoundEvent::EVENT_PAUSE, SoundEvent::EVENT_UNPAUSE})
            busBag += context->bus()->handle<SoundEvent>(
                type, [this](SoundEvent& e) { sounds.push_back(e.type() + ":" + e.id); });
        // The event is copied, so its type and view data can still be read after the dispatch is
        // over.
        for (const char* type : {ViewEvent::LEVEL_COMPLETE_VIEW, ViewEvent::LEVEL_FAILED_VIEW})
            busBag +=
                context->bus()->handle<ViewEvent>(type, [this](ViewEvent& e) { viewEvents.push_back(e); });
    }

    // The recorders go first, so nothing sent during the takedown is noted. The level is destroyed
    // while gameData, the stage and the injector's context are still in place.
    void TearDown() override {
        busBag.clear();
        if (auto level = gameData->currentLevel()) level->destroy();
        stage->removeChildren();
        platform::DisplayObject::releaseRemovedObjects();
        RuntimeInjector::setContext(nullptr);
        layoutPass.reset();
        popupLayer.reset();
        navigator.reset();
        stage.reset();
        // A second pass, for objects let go when the popup layer, navigator and stage were
        // dropped.
        platform::DisplayObject::releaseRemovedObjects();
        platform::LayoutManager::setCurrent(nullptr);
        context->tearDownAll();
        context.reset();
        platform::TextMeasurer::setCurrent(nullptr);
        // The slot is shared by the whole test process, so it is left with a working loader
        // instead of the holding one.
        platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
        platform::LocalStore::closeAll();
        platform::Files::setAssetsDir({});
        platform::ResourceBundles::reload();
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
        LMFGlobals::reset();
    }

    // A record with one 60 by 60 object per name, 100 pixels apart on a row.
    std::shared_ptr<LevelData> makeRecord(int mode = LevelConstants::MODE_IMAGE, int seconds = 240,
                                          int id = 1,
                                          std::optional<std::vector<std::string>> intro = std::nullopt,
                                          int objects = 3) {
        auto record =
            std::make_shared<LevelData>(id, mode, "", BACKGROUND, "story", seconds, std::move(intro));
        // Object i is named "o" plus i and covers x from 100i + 200 to 100i + 260. o1 spans 300 to
        // 360, with its centre at (330, 230); objectCentre repeats these numbers and must change
        // with them.
        HiddenObjectList list;
        for (int i = 0; i < objects; ++i)
            list.push_back(std::make_shared<FakeHiddenObject>("o" + std::to_string(i),
                                                              ObjectRect{100.0 * i + 200, 200, 60, 60}));
        record->setObjects(list);
        return record;
    }

    // One loop turn: time, deferred calls, layout, end of turn.
    void turn(platform::TimeMs ms = 0) {
        clock->advance(ms);
        clock->runDeferred();
        stage->layout();
        stage->endTurn();
    }
    // Turns of 0 ms: deferred work and layout go round n times while the clock stands still.
    void turns(int n) {
        for (int i = 0; i < n; ++i)
            turn();
    }

    // replaceView only queues the change and applyPendingNow carries it out. The result is null if
    // the active view is not a GameView, so tests that depend on it assert it first or fail at its
    // first use.
    std::shared_ptr<GameView> show(const std::shared_ptr<ILevelData>& record) {
        ViewData data;
        data.levelData = record;
        navigator->replaceView("GameView", data);
        navigator->applyPendingNow();
        turns(3);
        return std::dynamic_pointer_cast<GameView>(navigator->activeView());
    }
    // Delivers the background (1000 x 600) and lets the objects report ready.
    void deliverBackground() {
        // Needs a held request, so call it once per background load, after show.
        loader->release(1000, 600);
        turns(3);
    }
    // Null when there is no current level or it is not a Level.
    std::shared_ptr<Level> level() const {
        return std::dynamic_pointer_cast<Level>(gameData->currentLevel());
    }

    // A stage point over a point of the picture area (its own coordinates).
    platform::Point onPicture(const GameView& view, float x, float y) const {
        return view.imageHolder()->localToGlobal({x, y});
    }
    // The centre of object i in the picture area's coordinates.
    platform::Point objectCentre(int i) const {
        // 230 is the object's start at 200 plus half its 60 pixels. At a scale of 0.5, object 1
        // would be at (165, 115). The level must exist, as its scale is read here.
        const double s = level()->backgroundScale();
        return {float((100.0 * i + 230) * s), float(230 * s)};
    }
    // Goes through the stage, so the stage finds the target under the point; click instead sends
    // the event straight to its target, wherever that lies.
    void tap(platform::Point p) {
        stage->pointerDown(p);
        stage->pointerUp(p);
        turn();
    }
    void click(platform::DisplayObject& target) {
        platform::MouseEvent e(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        target.dispatchEvent(e);
        turn();
    }
    void push(const std::string& viewClass) {
        navigator->pushView(viewClass);
        navigator->applyPendingNow();
        turns(2);
    }
    void pop() {
        navigator->popView();
        navigator->applyPendingNow();
        turns(2);
    }
    // Wants the entire "type:id" entry, whereas countLog accepts a part of the message.
    int count(const std::string& entry) const { return int(std::count(sounds.begin(), sounds.end(), entry)); }
    int countLog(const std::string& text) const {
        int n = 0;
        for (const auto& line : logs.lines())
            if (line.message.find(text) != std::string::npos) ++n;
        return n;
    }
    // Plays the part of a sound player: the notice goes out on the bus the view listens to.
    void sendSoundNotice(const char* type, const std::string& id) {
        SoundEvent e(type, id);
        context->bus()->dispatch(e);
        turn();
    }

    // Declared first and so destroyed last: log lines written while the other members go down are
    // still captured.
    platform::test::LogCapture logs;
    platform::test::ScopedPrivateStorage storage;
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<BackgroundHoldingLoader> loader;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::PopupManager> popupLayer;
    platform::Connection layoutPass;
    std::shared_ptr<platform::BeanContext> context;
    std::shared_ptr<platform::ViewNavigator> navigator;
    std::shared_ptr<FakeLevelList> levelList = std::make_shared<FakeLevelList>();
    std::shared_ptr<GameData> gameData;
    std::vector<std::string> sounds;
    std::vector<ViewEvent> viewEvents;
    platform::ConnectionBag busBag;
};

} // namespace kivora::lumenfind::test
