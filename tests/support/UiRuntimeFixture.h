#pragma once
// Base of the screen and popup fixtures: the UI runtime (manual clock, held pictures, fake text
// measurer, fresh layout manager, and a popup layer on a stage that usePopupContext() puts in the
// bean context as the application does) set up and torn down in steps.

#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/display/TextMeasurer.h"
#include "platform/events/Connection.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/timing/Clock.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/PopupManager.h"
#include "support/FakeTextMeasurer.h"
#include "support/HeldPictureLoader.h"

#include <gtest/gtest.h>

#include <memory>

namespace kivora::lumenfind::test {

// The steps run in this order; a fixture puts its own set-up and tear-down between them, because the
// globals must go in the reverse order they came (the stage before the layers it is attached to).
class UiRuntimeFixture : public ::testing::Test {
public:
    // A silent log, fresh game globals and a manual clock.
    void startGlobals() {
        platform::Log::setSink([](platform::LogLevel, std::string_view, std::string_view) {});
        LMFGlobals::reset();
        clock = std::make_shared<platform::Clock>();
        platform::Clock::setCurrent(clock);
    }
    // Held pictures, fake text, fresh layout and popup layers, and a stage laid out by them.
    void startDisplay(int width = 1024, int height = 600) {
        loader = std::make_shared<platform::test::HeldPictureLoader>();
        platform::PictureLoader::setCurrent(loader);
        platform::TextMeasurer::setCurrent(std::make_shared<platform::test::FakeTextMeasurer>());
        platform::LayoutManager::setCurrent(std::make_shared<platform::LayoutManager>());
        popupLayer = std::make_shared<platform::PopupManager>();
        stage = platform::Stage::create(width, height);
        layoutPass = platform::LayoutManager::current().attach(*stage);
        popupLayer->setStage(stage);
    }
    // The context popups and their openers take their beans from, holding the popup layer as the
    // application's does.
    void usePopupContext() {
        context->registerInstance(popupLayer);
        RuntimeInjector::setContext(context);
    }
    // The stage and its layers go while the bean context is still alive.
    void stopDisplay() {
        RuntimeInjector::setContext(nullptr);
        layoutPass.reset();
        popupLayer.reset();
        stage.reset();
        platform::DisplayObject::releaseRemovedObjects();
        platform::LayoutManager::setCurrent(nullptr);
    }
    void stopServices() {
        context.reset();
        platform::TextMeasurer::setCurrent(nullptr);
        platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
    }
    // Back to no assets folder of the test.
    static void clearAssets() {
        platform::Files::setAssetsDir({});
        platform::ResourceBundles::reload();
    }
    void stopGlobals() {
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
        LMFGlobals::reset();
        platform::Log::setSink({});
    }

    // One loop turn: time, deferred calls, layout, end of turn.
    void turn(platform::TimeMs ms = 0) {
        clock->advance(ms);
        clock->runDeferred();
        stage->layout();
        stage->endTurn();
    }
    platform::PopupManager& popups() const { return *popupLayer; }

    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::test::HeldPictureLoader> loader;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::PopupManager> popupLayer;
    platform::Connection layoutPass;
    std::shared_ptr<platform::BeanContext> context;
};

} // namespace kivora::lumenfind::test
