/*
 * Sends SDL text and key events through a stage to one masked TextEntry, and checks the stored
 * text, the dots shown and the number of change events.
 */
#include "kivora/mobile/incentives/components/TextEntry.h"

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/timing/Clock.h"
#include "support/FakeTextMeasurer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

using kivora::mobile::TextEntry;

namespace {

void type(platform::Stage& stage, const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is never written, so the text stays terminated;
    // longer input would be cut.
    std::strncpy(e.text.text, t, sizeof(e.text.text) - 1);
    stage.handleSdlEvent(e);
}

void backspace(platform::Stage& stage) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKSPACE;
    stage.handleSdlEvent(e);
}

TEST(TextEntry, ATapTakesTheKeyboardAndTypingEditsCharacterByCharacter) {
    platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    auto stage = platform::Stage::create();
    auto entry = std::make_shared<TextEntry>(true);
    stage->addChild(entry);
    int changes = 0;
    auto c = entry->addEventListener(TextEntry::CHANGE, [&](platform::Event&) { ++changes; });

    type(*stage, "x"); // no focus yet
    EXPECT_EQ(entry->text(), "");
    platform::MouseEvent tap(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
    entry->dispatchEvent(tap);
    type(*stage, "pä");
    type(*stage, "ss");
    EXPECT_EQ(entry->text(), "päss");
    EXPECT_EQ(entry->shownText(), "****"); // one dot per character, never the text
    backspace(*stage);
    backspace(*stage);
    backspace(*stage);
    EXPECT_EQ(entry->text(), "p"); // the two-byte character went whole
    // Two text events and three backspaces make five: "pä" arrives as one event and counts once,
    // and the "x" typed before the tap counts for nothing.
    EXPECT_EQ(changes, 5);
    platform::Clock::setCurrent(nullptr);
}

} // namespace
