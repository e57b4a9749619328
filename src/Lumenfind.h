#pragma once
// The application: builds the runtime and the game and runs the loop.

#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {
class Application;
class BeanContext;
} // namespace platform

class Lumenfind {
public:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 600;

    static int main(int argc, char** argv);

    Lumenfind();
    ~Lumenfind();
    Lumenfind(const Lumenfind&) = delete;
    Lumenfind& operator=(const Lumenfind&) = delete;

    // Opens the window and plays until it is closed; answers the process exit code.
    int run();

    const std::shared_ptr<platform::Application>& application() const { return m_application; }
    const std::shared_ptr<platform::BeanContext>& context() const { return m_context; }

    // Builds the shared beans in their order and runs their after-construction steps.
    void buildBeans();

private:
    void renderPlaceholder(SDL_Renderer* renderer);

    std::shared_ptr<platform::Application> m_application;
    std::shared_ptr<platform::BeanContext> m_context;
    SDL_Texture* m_title = nullptr;
    int m_titleWidth = 0;
    int m_titleHeight = 0;
    bool m_titleTried = false;
};
