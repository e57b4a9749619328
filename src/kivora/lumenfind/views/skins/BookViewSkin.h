#pragma once
// The book frame: back to the screen below, the content area with the two book buttons, and the
// loading picture shown while the document is being prepared ("loading").

#include "kivora/lumenfind/views/skins/MenuFrameSkin.h"
#include "platform/timing/Clock.h"

#include <memory>

namespace platform {
class Fade;
}

namespace kivora::lumenfind {

class BookViewSkin : public MenuFrameSkin {
public:
    static constexpr const char* LOADING_PROGRESS = "loadingProgress";
    static constexpr platform::TimeMs FADE_MS = 250;

    BookViewSkin();
    ~BookViewSkin() override;

    const std::shared_ptr<platform::Bitmap>& loadingProgress() const { return m_loadingProgress; }

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;
    void stateChanged(const std::string& oldState, const std::string& newState) override;

private:
    std::shared_ptr<platform::Bitmap> m_loadingProgress;
    std::shared_ptr<platform::Fade> m_fade;
};

} // namespace kivora::lumenfind
