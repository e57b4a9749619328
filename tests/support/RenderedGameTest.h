#pragma once
// A headless whole-game test that draws: the stage renders through the software renderer into a
// window-sized picture that the test can save.

#include "Lumenfind.h"

#include "platform/display/Stage.h"
#include "platform/render/SdlRenderer.h"
#include "support/HeadlessGameTest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kivora::lumenfind::test {

class RenderedGameTest : public HeadlessGameTest {
protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, Lumenfind::WIDTH, Lumenfind::HEIGHT, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl) << SDL_GetError();
        renderer = std::make_shared<platform::SdlRenderer>(sdl);
    }
    void TearDown() override {
        game.reset();
        platform::DisplayObject::releaseRemovedObjects();
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        HeadlessGameTest::TearDown();
    }
    // Pictures and the magnifier's snapshot need a renderer on the stage.
    void beforeBegin() override { game->stage()->setRenderer(renderer); }

    // Draws the stage and writes it to that file in the folder the test runs in.
    void drawTo(const std::string& fileName) {
        game->stage()->render(*renderer);
        const auto out = std::filesystem::current_path() / fileName;
        EXPECT_EQ(IMG_SavePNG(surface, out.string().c_str()), 0) << fileName;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<platform::SdlRenderer> renderer;
};

} // namespace kivora::lumenfind::test
