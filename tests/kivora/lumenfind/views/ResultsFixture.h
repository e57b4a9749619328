/*
 * Lets tests of the result screens choose the level last played, open a screen or popup, tap its
 * buttons by name and read what was sent. The fakes are members as well as registered beans, so a
 * test changes the very objects that the screens ask. Screen changes and actions are kept twice:
 * with their data in views and actions, and as text in log, where they stand in one sequence with
 * the sounds. SetUp starts recording last, once the context's bus exists, and TearDown stops it
 * first.
 */
#pragma once
// A stage on the manual clock with a navigator (no transitions) and a popup layer, a bean context of
// fakes (game data, catalogue, rating controller), the result screens registered, and a log of every
// screen change, outside action and sound request sent on the bus.

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/level/data/LevelData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/sound/SoundMap.h"
#include "kivora/lumenfind/utils/IRateAppController.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/display/TextMeasurer.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/timing/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewNavigator.h"
#include "support/FakeGameData.h"
#include "support/FakeLevel.h"
#include "support/FakeLevelList.h"
#include "support/UiRuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kivora::lumenfind::test {

// The shared catalogue fake with 15 story levels and 3 promotional ones (promotion 1 to 3) in each
// of the three modes, every one open.
inline std::shared_ptr<FakeLevelList> openLevelList() {
    // The ids run through story and promotional levels without a break: 1 to 15 are stories, 16 to
    // 18 promotions.
    auto list = std::make_shared<FakeLevelList>();
    for (int mode = 0; mode < 3; ++mode)
        for (int id = 1; id <= list->stories + list->promo; ++id) {
            const bool promo = id > list->stories;
            auto d = std::make_shared<LevelData>(id, mode, "Level " + std::to_string(id), "", "", 120,
                                                 std::nullopt, false, false, false, promo);
            // Promotions count from 1, so id 16 gets 16 - 15 = 1 and id 18 gets 3.
            if (promo) d->setPromoNum(id - list->stories);
            list->lists[mode].push_back(d);
        }
    return list;
}

// Answers "a prompt is due" while due is set; records each question.
class ResultsRateApp : public IRateAppController {
public:
    bool showRateAppPopup() override {
        // Counted whatever the answer, so a test can check that the question was asked even when
        // no prompt is due.
        ++asked;
        return due;
    }
    bool due = false;
    int asked = 0;
};

class ResultsFixture : public UiRuntimeFixture {
public:
    void SetUp() override {
        startGlobals();
        platform::ResourceBundles::reload();
        // Every sound of the game is known by name, so the requests can be checked by it.
        SoundMap::setFileLookup(
            [](const std::string& bundle, const std::string& key) -> std::optional<std::filesystem::path> {
                // Only sounds asked for without a bundle are found: an empty bundle with key
                // "click" gives "/nonexistent/click.wav", while any named bundle gives nothing.
                if (!bundle.empty()) return std::nullopt;
                return std::filesystem::path("/nonexistent") / (key + ".wav");
            });
        startDisplay();

        context = std::make_shared<platform::BeanContext>();
        gameData = std::make_shared<FakeGameData>();
        levelList = openLevelList();
        rateApp = std::make_shared<ResultsRateApp>();
        level = std::make_shared<FakeLevel>();
        // The level is already paused when it becomes the current one.
        level->pause();
        gameData->setCurrentLevel(level);
        // Registered by interface, which is how code that does not know the fakes asks for them.
        context->registerInstance<IGameData>(gameData);
        context->registerInstance<ILevelList>(levelList);
        context->registerInstance<IRateAppController>(rateApp);
        usePopupContext();

        navigator = std::make_shared<platform::ViewNavigator>();
        navigator->setTransitionsEnabled(false);
        navigator->setBeanContext(context);
        navigator->setSize(1024, 600);
        stage->addChild(navigator);
        // The popup registry is shared by the whole process, so entries of an earlier test are
        // cleared before this one registers its own.
        PopupRegistry::clear();
        ScreenPopupActionTable::registerAll(*navigator);
        // A bare view under this name lets a test open the settings without needing anything from
        // the real screen.
        navigator->registerView("SettingsView", [] { return std::make_shared<platform::View>(); });
        record();
    }
    void TearDown() override {
        // The handlers capture this fixture and write into its lists, so they go before the
        // objects they listen to.
        recorders.clear();
        PopupRegistry::clear();
        navigator.reset();
        stopDisplay();
        stopServices();
        SoundMap::setFileLookup({});
        stopGlobals();
    }

    void record() {
        auto bus = context->bus();
        for (const char* type : {SoundEvent::EVENT_PLAY, SoundEvent::EVENT_PAUSE, SoundEvent::EVENT_UNPAUSE,
                                 SoundEvent::EVENT_STOP})
            recorders += bus->handle<SoundEvent>(type, [this](SoundEvent& e) {
                // Stays empty when the event has no sound class, and the entry then ends with the
                // id.
                std::string name;
                if (auto cls = std::get_if<std::shared_ptr<SoundClass>>(&e.snd); cls && *cls)
                    name = ":" + (*cls)->name();
                // An entry reads "sound.", the event type, the id and, if known, the sound's name:
                // a play of "fx.click" with the class "click" ends in ":fx.click:click".
                log.push_back("sound." + e.type() + ":" + e.id + name);
            });
        for (const char* type :
             {ViewEvent::MAIN_MENU_VIEW, ViewEvent::LEVEL_SELECT_VIEW, ViewEvent::SETTINGS_VIEW,
              ViewEvent::GAME_VIEW, ViewEvent::PROMO_END_VIEW, ViewEvent::POP_VIEW})
            recorders += bus->handle<ViewEvent>(type, [this](ViewEvent& e) {
                // The data goes into views; log gets only the type, which is enough to compare the
                // order with sounds and actions.
                views.push_back({e.type(), e.viewData});
                log.push_back("view." + e.type());
            });
        for (const char* type :
             {ActionEvent::GET_MORE_GAMES, ActionEvent::BUY_FULL_VERSION, ActionEvent::RATE_IT_NOW,
              ActionEvent::REMIND_ME_LATER, ActionEvent::RATE_APP_NEVER})
            recorders += bus->handle<ActionEvent>(type, [this](ActionEvent& e) {
                actions.push_back({e.type(), e.actionData});
                log.push_back("action." + e.type());
            });
    }

    // Records of the catalogue, and the one the player played last.
    std::shared_ptr<ILevelData> levelAt(int id, int mode) const { return levelList->getLevelData(id, mode); }
    // Sets the level record and the regular mode together so that they agree. The pair should
    // exist in the catalogue, ids 1 to 18 in modes 0 to 2.
    void played(int id, int mode) {
        gameData->setCurrentLevelData(levelAt(id, mode));
        gameData->setCurrentRegularMode(mode);
    }

    // Returns null when the active view is not a T; nothing is reported here, so the caller has to
    // check.
    template <typename T> std::shared_ptr<T> show(const std::string& viewClass, std::any data = {}) {
        navigator->pushView(viewClass, std::move(data));
        navigator->applyPendingNow();
        // Runs after the push has been applied, so what the new screen puts off has a chance to
        // happen before the test looks at it.
        turn();
        return std::dynamic_pointer_cast<T>(navigator->activeView());
    }

    // Searches depth first and returns the first match. Each child is compared before its own
    // children are searched, and root itself is never compared. An object that is no container
    // ends its branch with null.
    static std::shared_ptr<platform::DisplayObject> find(const platform::DisplayObject& root,
                                                         const std::string& name) {
        const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root);
        if (!container) return nullptr;
        for (const auto& child : container->children()) {
            if (child->name() == name) return child;
            if (auto found = find(*child, name)) return found;
        }
        return nullptr;
    }
    // A press and a release of the named button below root.
    void press(const platform::DisplayObject& root, const std::string& name) {
        auto button = find(root, name);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(button) << name;
        // Only the down half is sent, so a test can look at the state between press and release.
        platform::Event down(platform::Button::BUTTON_DOWN);
        button->dispatchEvent(down);
    }
    void release(const platform::DisplayObject& root, const std::string& name) {
        // Looked up anew, so a button that its own press took off the screen is reported here as
        // not found.
        auto button = find(root, name);
        ASSERT_TRUE(button) << name;
        platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        button->dispatchEvent(click);
    }
    void tapButton(const platform::DisplayObject& root, const std::string& name) {
        press(root, name);
        release(root, name);
    }
    // Counts whole entries; a prefix such as "view." matches nothing.
    int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
    // The open popups of a class.
    template <typename T> std::vector<std::shared_ptr<T>> openPopups() const {
        std::vector<std::shared_ptr<T>> found;
        // Classes derived from T match too, and the result keeps the order of the popup list.
        for (const auto& p : popups().popups())
            if (auto typed = std::dynamic_pointer_cast<T>(p)) found.push_back(typed);
        return found;
    }

    std::shared_ptr<FakeGameData> gameData;
    std::shared_ptr<FakeLevelList> levelList;
    std::shared_ptr<ResultsRateApp> rateApp;
    std::shared_ptr<FakeLevel> level;
    std::shared_ptr<platform::ViewNavigator> navigator;
    // One sequence of all recorded kinds, the place to check what came before what.
    std::vector<std::string> log;
    struct SentView {
        std::string type;
        // Empty when the event was sent without data, which differs from data with empty fields.
        std::optional<ViewData> data;
    };
    struct SentAction {
        std::string type;
        std::optional<ActionData> data;
    };
    std::vector<SentView> views;
    std::vector<SentAction> actions;
    platform::ConnectionBag recorders;
};

} // namespace kivora::lumenfind::test
