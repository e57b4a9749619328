#pragma once
// A stage on the manual clock with a navigator, a popup layer and a bean context holding a small
// level catalogue, a scaler at ratio 1 and game data; it records the sounds, outside actions and
// screen changes that the level select sends on the bus.

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/level/data/LevelData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/LevelAssets.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/display/TextMeasurer.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/timing/Clock.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/ViewNavigator.h"
#include "support/FakeGameData.h"
#include "support/FakeLevelList.h"
#include "support/FakeScaler.h"
#include "support/TempDir.h"
#include "support/UiRuntimeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kivora::lumenfind::test {

class LevelSelectFixture : public UiRuntimeFixture {
public:
    void SetUp() override {
        startGlobals();
        // The committed shared bundles and the level bundles the build writes name the thumbnails and
        // pictures; the theme's own bundles stay out, so the screen keeps its built-in sizes. The held
        // loader never decodes a picture.
        const auto bundles = assetsFolder.path() / "bundles";
        std::filesystem::create_directories(bundles);
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(LUMENFIND_SOURCE_DIR) /
                                                                 "assets/bundles"))
            if (e.is_regular_file())
                std::filesystem::copy_file(e.path(), bundles / e.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        for (const char* name : {"level_xmls.json", "level_preview.json", "level_sounds.json"})
            std::filesystem::copy_file(std::filesystem::path(LUMENFIND_GENERATED_ASSETS_DIR) / "bundles" /
                                           name,
                                       bundles / name, std::filesystem::copy_options::overwrite_existing);
        platform::Files::setAssetsDir(assetsFolder.path());
        platform::ResourceBundles::reload();
        LevelAssets::clearClassCache();
        startDisplay();
        PopupRegistry::clear();
    }
    void TearDown() override {
        recorders.clear();
        navigator.reset();
        PopupRegistry::clear();
        stopDisplay();
        if (context) context->tearDownAll();
        stopServices();
        clearAssets();
        LevelAssets::clearClassCache();
        stopGlobals();
    }

    // The beans, the navigator with the level select's screens and popups, and the recorders.
    void start(int stories = 15, int promos = 3) {
        startWith([=] { return std::make_shared<FakeLevelList>(stories, promos); });
        levels = context->get<FakeLevelList>();
    }
    // The same with a catalogue of the test's own making.
    void startWith(std::function<std::shared_ptr<platform::Bean>()> catalogue) {
        context = std::make_shared<platform::BeanContext>();
        context->build({{"gameData", [] { return std::make_shared<FakeGameData>(); }},
                        {"levelList", std::move(catalogue)},
                        {"scaler", [] { return std::make_shared<FakeScaler>(); }}});
        usePopupContext();
        navigator = std::make_shared<platform::ViewNavigator>();
        navigator->setTransitionsEnabled(false);
        navigator->setBeanContext(context);
        navigator->setSize(1024, 600);
        stage->addChild(navigator);
        ScreenPopupActionTable::registerAll(*navigator);
        recorders += context->bus()->handle<SoundEvent>(SoundEvent::EVENT_PLAY, [this](SoundEvent& e) {
            std::string name;
            if (auto* cls = std::get_if<std::shared_ptr<SoundClass>>(&e.snd); cls && *cls)
                name = (*cls)->name();
            sounds.push_back(e.id + "=" + name);
        });
        recorders += context->bus()->handle<ActionEvent>(ActionEvent::GET_MORE_GAMES,
                                                         [this](ActionEvent& e) { actions.push_back(e); });
        for (const char* type :
             {ViewEvent::GAME_VIEW, ViewEvent::MAIN_MENU_VIEW, ViewEvent::MODE_SELECT_VIEW})
            recorders +=
                context->bus()->handle<ViewEvent>(type, [this](ViewEvent& e) { screens.push_back(e); });
    }

    // Shows a new level select for the mode and lets it lay out.
    std::shared_ptr<LevelSelectView> show(std::optional<int> mode) {
        ViewData data;
        data.mode = mode;
        navigator->replaceView("LevelSelectView", data);
        navigator->applyPendingNow();
        turn();
        turn();
        return std::dynamic_pointer_cast<LevelSelectView>(navigator->activeView());
    }

    void tapAt(platform::Point p) {
        stage->pointerDown(p);
        stage->pointerUp(p);
    }
    // A tap at the centre of an object on the display.
    void tap(const platform::DisplayObject& object) {
        tapAt(object.localToGlobal({object.width() / 2, object.height() / 2}));
    }

    platform::test::TempDir assetsFolder;
    std::shared_ptr<FakeLevelList> levels;
    std::shared_ptr<platform::ViewNavigator> navigator;
    std::vector<std::string> sounds;
    std::vector<ActionEvent> actions;
    std::vector<ViewEvent> screens;
    platform::ConnectionBag recorders;
};

} // namespace kivora::lumenfind::test
