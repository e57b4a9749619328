/*
 * Feeds hand-built SDL events into a stage and checks who receives them: keys go to the focus, or
 * to the stage itself when there is none, while text needs a focus. Two listeners append to one
 * list, so its order shows the receiver, and a missing entry shows that an event was dropped.
 */
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/timing/Clock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // strncpy stops one byte short of the buffer and pads a shorter text with zeros.
    std::strncpy(e.text.text, t, sizeof(e.text.text) - 1);
    return e;
}

TEST(KeyboardFocus, KeysGoToTheFocusAndBubbleTextOnlyToAFocus) {
    Clock::setCurrent(std::make_shared<Clock>());
    auto stage = Stage::create();
    auto field = std::make_shared<DisplayObjectContainer>();
    stage->addChild(field);
    std::vector<std::string> seen;
    auto a = stage->on<KeyboardEvent>(KeyboardEvent::KEY_DOWN, [&](KeyboardEvent& e) {
        // The field has no key listener, so its keys arrive here by bubbling; the target still
        // tells where they were sent.
        seen.push_back(std::string("stage key ") + (e.target() == stage.get() ? "self" : "field"));
    });
    auto b = field->on<TextEvent>(TextEvent::TEXT_INPUT,
                                  [&](TextEvent& e) { seen.push_back("field text " + e.text); });

    // Without a focus the stage takes keys and text goes nowhere.
    stage->handleSdlEvent(key(SDL_KEYDOWN, SDLK_a));
    stage->handleSdlEvent(text("a"));
    stage->setFocus(field);
    stage->handleSdlEvent(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    stage->handleSdlEvent(text("é"));
    // A focus that left the display takes nothing more.
    stage->removeChild(field);
    stage->handleSdlEvent(text("b"));
    stage->handleSdlEvent(key(SDL_KEYDOWN, SDLK_b));
    EXPECT_EQ(seen, (std::vector<std::string>{"stage key self", "stage key field", "field text é",
                                              "stage key self"}));
    EXPECT_EQ(stage->focus(), nullptr);
    Clock::setCurrent(nullptr);
}

} // namespace
