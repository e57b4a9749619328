/*
 * Provides doubles for the parts around a level and a fixture that runs a real Level on them under
 * a clock moved by hand. makeRecord() fills a record with fake objects, and start() wires a level
 * to it, listens to it, hands it a fake scene and delivers what it waits for. Events the level
 * sends to its own listeners land in levelEvents and due, those on the shared bus in busEvents,
 * and tests compare these lists. No fade or hint ends until the test advances the clock.
 */
#pragma once
// Stand-ins for a level's scene and hidden objects, and a fixture with the shared beans on the
// manual clock and a private storage of its own.

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/beans/PlayerProgress.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/level/ILevelScene.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/LevelList.h"
#include "kivora/lumenfind/level/data/LevelData.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/display/DisplayObject.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "support/FakeLevelList.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lf = kivora::lumenfind;
using kivora::lumenfind::test::FakeLevelList;

// A hidden object without pictures: ready on the next turn, found fade 1200 ms, hint 3000 ms.
class FakeHiddenObject : public lf::IHiddenObject, public std::enable_shared_from_this<FakeHiddenObject> {
public:
    FakeHiddenObject(std::string id, lf::ObjectRect rect, std::string literal = "")
        : m_id(std::move(id)), m_rect(rect), m_literal(std::move(literal)) {}

    const std::string& id() const override { return m_id; }
    int type() const override { return 0; }
    const std::string& imageSrc() const override { return m_empty; }
    const std::string& previewSrc() const override { return m_empty; }
    const std::string& literal() const override { return m_literal; }
    const lf::ObjectRect& rect() const override { return m_rect; }
    int childIndex() const override { return 0; }
    void setFound(bool value) override { m_found = value; }
    bool found() const override { return m_found; }
    void setTempInactive(bool value) override { m_tempInactive = value; }
    bool tempInactive() const override { return m_tempInactive; }

    // Makes the object unfound again for a new play, but the counters, the inactive mark and a
    // hint in progress carry over. The container is ignored, which is why the fake scene can
    // return null for it.
    void init(const std::shared_ptr<platform::DisplayObjectContainer>&, double scale) override {
        ++inits;
        lastScale = scale;
        m_found = false;
        if (holdReady) return;
        // The pending call holds a weak pointer, so it neither keeps the object alive nor touches
        // a dead one. weak_from_this() works just for an object owned by a shared_ptr, as
        // makeRecord() creates it; otherwise the ready event would not be sent.
        std::weak_ptr<FakeHiddenObject> weak = weak_from_this();
        platform::Clock::current().callLater([weak] {
            if (auto self = weak.lock()) self->sendReady();
        });
    }
    void sendReady() {
        lf::LevelEvent e(lf::LevelEvent::OBJECT_READY, m_id);
        dispatchEvent(e);
    }
    void reveal() override {
        // Found takes effect at the tap, the event 1200 ms later. A level can therefore see the
        // object as found while it still fades.
        m_found = true;
        ++reveals;
        std::weak_ptr<FakeHiddenObject> weak = weak_from_this();
        m_fade = platform::ScheduledCall(1200, [weak] {
            if (auto self = weak.lock()) {
                lf::LevelEvent e(lf::LevelEvent::OBJECT_REVEALED);
                self->dispatchEvent(e);
            }
        });
    }
    void showHint() override {
        // A call during a running hint is ignored: it neither counts in hints nor restarts the
        // 3000 ms.
        if (m_hintShowing) return;
        m_hintShowing = true;
        ++hints;
        std::weak_ptr<FakeHiddenObject> weak = weak_from_this();
        // Like the real object, the end goes out even after the play is over.
        m_hint = platform::ScheduledCall(3000, [weak] {
            if (auto self = weak.lock()) {
                // Cleared before the event goes out, so that a listener asking for a new hint is
                // not turned away.
                self->m_hintShowing = false;
                lf::LevelEvent e(lf::LevelEvent::HINT_ANIMATION_END);
                self->dispatchEvent(e);
            }
        });
    }
    void destroy() override {
        ++destroys;
        // Drops the pending fade end but not the hint, so HINT_ANIMATION_END can still arrive
        // after destroy().
        m_fade.reset();
    }

    bool holdReady = false;
    int inits = 0;
    int reveals = 0;
    int hints = 0;
    int destroys = 0;
    double lastScale = 0;

private:
    std::string m_id;
    lf::ObjectRect m_rect;
    std::string m_literal;
    std::string m_empty;
    bool m_found = false;
    bool m_tempInactive = false;
    bool m_hintShowing = false;
    platform::ScheduledCall m_fade;
    platform::ScheduledCall m_hint;
};

// A picture area that delivers the background when the test says so.
class FakeScene : public lf::ILevelScene {
public:
    FakeScene(double maxW = 1000, double maxH = 600) : maxW(maxW), maxH(maxH) {}
    double maxWidth() const override { return maxW; }
    double maxHeight() const override { return maxH; }
    void loadBackground(const std::string& src, std::function<void(double, double)> onReady,
                        std::function<void()> onFailed) override {
        // Stores the request without answering, so a test can look at the level before the
        // background arrives, or let it fail.
        backgroundSrc = src;
        m_onReady = std::move(onReady);
        m_onFailed = std::move(onFailed);
    }
    void deliverBackground(double w, double h) {
        // Calls a copy, since the callback may lead to release(), and clearing the member in
        // mid-call would destroy the function that is running. With no callback stored, as after
        // release(), nothing happens.
        if (auto f = m_onReady) f(w, h);
    }
    void failBackground() {
        if (auto f = m_onFailed) f();
    }
    void fitBackground(double scale) override { fittedScale = scale; }
    std::shared_ptr<platform::DisplayObjectContainer> container() const override { return nullptr; }
    void showPenalty(const std::string& text, double x, double y, double scale) override {
        penalties.push_back({text, x, y, scale});
    }
    void release() override {
        ++releases;
        m_onReady = nullptr;
        m_onFailed = nullptr;
    }

    struct Penalty {
        std::string text;
        double x, y, scale;
    };
    double maxW, maxH;
    std::string backgroundSrc;
    std::optional<double> fittedScale;
    std::vector<Penalty> penalties;
    int releases = 0;

private:
    std::function<void(double, double)> m_onReady;
    std::function<void()> m_onFailed;
};

// The shared beans on a fresh manual clock, bus events recorded; the test stands in for the play
// screen and records what the level says is due.
class LevelFixture : public ::testing::Test {
protected:
    // The clock is installed and the globals reset before the beans are built, so that nothing
    // they schedule or read comes from an earlier test.
    void SetUp() override {
        clock = std::make_shared<platform::Clock>();
        platform::Clock::setCurrent(clock);
        lf::LMFGlobals::reset();
        context = std::make_shared<platform::BeanContext>();
        context->build({
            {"gameData", [] { return std::make_shared<lf::GameData>(); }},
            {"powerupData", [] { return std::make_shared<lf::PowerupData>(); }},
            {lf::PlayerProgress::BEAN_ID, [] { return std::make_shared<lf::PlayerProgress>(); }},
            {"levelList", [this] { return levelList; }},
        });
        gameData = context->get<lf::GameData>();
        powerups = context->get<lf::PowerupData>();
        // busEvents can hold just the types named here; another event on the bus passes unseen, so
        // an empty list proves nothing about it.
        for (const char* type :
             {lf::LevelEvent::LEVEL_PAUSED, lf::LevelEvent::LEVEL_RESUMED, lf::LevelEvent::SET_CHANGED,
              lf::LevelEvent::COMBO_START, lf::LevelEvent::POWER_FREEZE_BEGIN,
              lf::LevelEvent::POWER_FREEZE_END, lf::LevelEvent::POWER_INSTANT_HINT_BEGIN,
              lf::LevelEvent::POWER_INSTANT_HINT_END, lf::LevelEvent::POWER_OBJECT_LOCATOR_BEGIN,
              lf::LevelEvent::POWER_OBJECT_LOCATOR_CLICK, lf::LevelEvent::POWER_OBJECT_LOCATOR_END, "play"}) {
            m_busBag += context->bus()->addEventListener(type, [this](platform::Event& e) {
                busEvents.push_back(e.type());
                if (auto* le = dynamic_cast<lf::LevelEvent*>(&e))
                    if (auto* c = le->dataAs<lf::ComboChange>()) comboChanges.push_back(c->change);
            });
        }
    }
    // The listeners go first, so that events sent while the beans are torn down are not recorded.
    // The stores are closed while the private storage still exists, and a new clock replaces the
    // one this test used.
    void TearDown() override {
        m_levelBag.clear();
        m_busBag.clear();
        context->tearDownAll();
        lf::LMFGlobals::reset();
        platform::LocalStore::closeAll();
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    }

    // A record with one 60 by 60 object per name, 100 pixels apart on a row.
    std::shared_ptr<lf::LevelData> makeRecord(int objects, int mode = 0, int seconds = 240, int id = 1,
                                              std::optional<std::vector<std::string>> intro = std::nullopt) {
        auto record = std::make_shared<lf::LevelData>(id, mode, "", "/bg.jpg", "", seconds, std::move(intro));
        lf::HiddenObjectList list;
        // For i = 2 the object covers x from 200 to 260, which leaves a gap of 40 pixels before
        // o3, so a tap hits at most one.
        for (int i = 0; i < objects; ++i)
            list.push_back(std::make_shared<FakeHiddenObject>("o" + std::to_string(i),
                                                              lf::ObjectRect{100.0 * i, 0, 60, 60}));
        record->setObjects(list);
        return record;
    }
    static std::shared_ptr<FakeHiddenObject> fake(const std::shared_ptr<lf::ILevelData>& record,
                                                  std::size_t i) {
        // at() throws for an index past the end, and the cast gives null for an object that is not
        // a fake.
        return std::dynamic_pointer_cast<FakeHiddenObject>(record->objects().at(i));
    }

    // Constructs, sets up as a bean, listens, starts, delivers the background and the pictures.
    std::shared_ptr<lf::Level> start(const std::shared_ptr<lf::ILevelData>& record, bool setUpAsBean = true,
                                     double bgW = 1000, double bgH = 600) {
        // Each call makes a new level and a new scene, and scene then means the latest one.
        // Listeners of earlier levels stay in m_levelBag, so levelEvents and due gather the events
        // of all levels a test started.
        auto level = std::make_shared<lf::Level>(record);
        gameData->setCurrentLevelData(record);
        gameData->setCurrentLevel(level);
        if (setUpAsBean) context->setUp(level);
        // Listening begins before initWithScene(), so that events sent during the start are caught
        // too; a test that compares the whole list clears it first.
        for (const char* type : {lf::LevelEvent::LEVEL_READY, lf::LevelEvent::LEVEL_COMPLETE,
                                 lf::LevelEvent::LEVEL_FAILED, lf::LevelEvent::HINT_ENABLED}) {
            m_levelBag += level->addEventListener(type, [this](platform::Event& e) {
                levelEvents.push_back(e.type());
                if (auto* le = dynamic_cast<lf::LevelEvent*>(&e))
                    if (auto* r = le->dataAs<lf::ScoreRecord>()) result = *r;
            });
        }
        recordDue(*level);
        scene = std::make_shared<FakeScene>();
        level->initWithScene(scene);
        scene->deliverBackground(bgW, bgH);
        // Moves no time but runs the calls put off to the next turn, which is how the fake objects
        // report ready.
        clock->advance(0);
        return level;
    }

    // Records what the level says is due, as the play screen hears it.
    void recordDue(lf::Level& level) {
        for (const char* type : {lf::LevelEvent::POWERUP_OFFER_DUE, lf::LevelEvent::TOO_HARD_DUE,
                                 lf::LevelEvent::FOUND_WORD_DUE})
            m_levelBag +=
                level.addEventListener(type, [this](platform::Event& e) { due.push_back(e.type()); });
    }

    int count(const std::vector<std::string>& events, const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }
    void ticks(int n) { clock->advance(1000 * n); }

    // Declared first and so destroyed last: it outlives the beans and stores that use it.
    platform::test::ScopedPrivateStorage storage;
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<FakeLevelList> levelList = std::make_shared<FakeLevelList>();
    std::shared_ptr<platform::BeanContext> context;
    std::shared_ptr<lf::GameData> gameData;
    std::shared_ptr<lf::PowerupData> powerups;
    std::shared_ptr<FakeScene> scene;
    std::vector<std::string> busEvents;
    std::vector<int> comboChanges;
    std::vector<std::string> levelEvents;
    // What the level said is due, in order (the play screen opens a popup for each).
    std::vector<std::string> due;
    std::optional<lf::ScoreRecord> result;

private:
    platform::ConnectionBag m_busBag;
    platform::ConnectionBag m_levelBag;
};
