#include "LevelTestSupport.h"

#include "support/AssertionTest.h"

#include <gtest/gtest.h>

namespace {

using LevelStartDeathTest = LevelFixture;

// The play screen makes the level from the chosen record and hands it its picture area; a level
// started without either is a bug in the caller, not a situation to play on through.
TEST_F(LevelStartDeathTest, ALevelStartedWithoutItsRecordOrPictureAreaStopsTheProgram) {
    LF_REQUIRE_ASSERTIONS();
    struct Case {
        const char* name;
        bool withRecord;
        bool withScene;
        const char* message;
    } cases[] = {
        {"no record", false, true, "a level is started before it was given its record"},
        {"no picture area", true, false, "a level is started without a picture area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = std::make_shared<lf::Level>(c.withRecord ? makeRecord(2) : nullptr);
        context->setUp(level);
        std::shared_ptr<lf::ILevelScene> scene;
        if (c.withScene) scene = std::make_shared<FakeScene>();
        EXPECT_DEATH(level->initWithScene(scene), c.message);
    }
}

} // namespace
