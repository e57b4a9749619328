#pragma once
// A stage on a manual clock with fresh layout and popup managers, and one loop turn on demand.

#include "platform/display/Stage.h"
#include "platform/timing/Clock.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/PopupManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<Clock>();
        Clock::setCurrent(clock);
        LayoutManager::setCurrent(std::make_shared<LayoutManager>());
        popupLayer = std::make_shared<PopupManager>();
        stage = Stage::create(1024, 600);
        layoutPass = LayoutManager::current().attach(*stage);
        popupLayer->setStage(stage);
    }
    void TearDown() override {
        layoutPass.reset();
        popupLayer.reset();
        stage.reset();
        DisplayObject::releaseRemovedObjects();
        LayoutManager::setCurrent(nullptr);
        Clock::setCurrent(nullptr);
    }
    // The parts of a loop turn that matter here: time, deferred calls, layout, end of turn.
    void turn(TimeMs ms = 0) {
        clock->advance(ms);
        clock->runDeferred();
        stage->layout();
        stage->endTurn();
    }
    void tap(float x, float y) {
        stage->pointerDown({x, y});
        stage->pointerUp({x, y});
    }

    std::shared_ptr<Clock> clock;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<PopupManager> popupLayer;
    Connection layoutPass;
};

} // namespace platform::testing
