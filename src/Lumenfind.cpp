#include "Lumenfind.h"

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/utils/Scaler.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/events/Connection.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/runtime/Application.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace {
constexpr const char* TAG = "lumenfind";
constexpr const char* TITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
} // namespace

int Lumenfind::main(int, char**) {
    Lumenfind game;
    return game.run();
}

Lumenfind::Lumenfind() {
    platform::Application::Config config;
    config.title = "Lumenfind";
    config.width = WIDTH;
    config.height = HEIGHT;
    config.background = SDL_Color{0, 0, 0, 255};
    m_application = std::make_shared<platform::Application>(config);
    m_context = std::make_shared<platform::BeanContext>();
    m_context->registerInstance(m_application);
}

Lumenfind::~Lumenfind() {
    if (m_context) m_context->tearDownAll();
    if (TTF_WasInit()) TTF_Quit();
    platform::Application::setCurrent(nullptr);
}

void Lumenfind::buildBeans() {
    using namespace kivora::lumenfind;
    m_context->build({
        {"scaler", [] { return std::make_shared<Scaler>(); }},
        {"gameData", [] { return std::make_shared<GameData>(); }},
        {"powerupData", [] { return std::make_shared<PowerupData>(); }},
    });
}

int Lumenfind::run() {
    platform::Application::setCurrent(m_application);
    platform::ConnectionBag connections;
    // Every bean is built and set up before the application reports complete.
    connections +=
        m_application->addEventListener(platform::Application::INITIALIZE, [this](platform::Event&) {
            if (auto mixer = platform::MixerAudioBackend::open()) platform::AudioBackend::setCurrent(mixer);
            buildBeans();
        });
    m_application->hooks().render = [this](SDL_Renderer* renderer) { renderPlaceholder(renderer); };
    m_application->hooks().pumpAudio = [] { platform::AudioBackend::current()->pump(); };
    m_application->hooks().beforeShutdown = [this] {
        if (m_title) SDL_DestroyTexture(m_title);
        m_title = nullptr;
        platform::AudioBackend::setCurrent(nullptr);
    };
    platform::Log::info(TAG, "starting");
    const int code = m_application->run();
    m_application->hooks() = {};
    return code;
}

void Lumenfind::renderPlaceholder(SDL_Renderer* renderer) {
    if (!renderer) return;
    SDL_SetRenderDrawColor(renderer, 18, 22, 40, 255);
    SDL_Rect screen{0, 0, WIDTH, HEIGHT};
    SDL_RenderFillRect(renderer, &screen);
    if (!m_titleTried) {
        m_titleTried = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            platform::Log::warning(TAG, std::string("no text rendering: ") + TTF_GetError());
            return;
        }
        TTF_Font* font = TTF_OpenFont(TITLE_FONT, 72);
        if (!font) {
            platform::Log::warning(TAG, std::string("title font missing: ") + TTF_GetError());
            return;
        }
        if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Lumenfind", SDL_Color{240, 214, 120, 255})) {
            m_title = SDL_CreateTextureFromSurface(renderer, text);
            m_titleWidth = text->w;
            m_titleHeight = text->h;
            SDL_FreeSurface(text);
        }
        TTF_CloseFont(font);
    }
    if (!m_title) return;
    SDL_Rect where{(WIDTH - m_titleWidth) / 2, (HEIGHT - m_titleHeight) / 2, m_titleWidth, m_titleHeight};
    SDL_RenderCopy(renderer, m_title, nullptr, &where);
}
