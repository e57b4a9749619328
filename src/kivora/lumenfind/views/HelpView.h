#pragma once
// The animated game instructions.

#include "kivora/lumenfind/views/MenuScreenView.h"

#include <memory>

namespace platform {
class Bitmap;
}

namespace kivora::mobile {
class AnimatedSpriteSheet;
}

namespace kivora::lumenfind {

class HelpView : public MenuScreenView {
public:
    HelpView();
    ~HelpView() override;

    // The holder was made: the instruction clip goes in and plays until the screen goes.
    void onCreation();

    std::shared_ptr<platform::Group> animation;
    const std::shared_ptr<mobile::AnimatedSpriteSheet>& clip() const { return m_clip; }

protected:
    void fillContent(platform::Group& content) override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<mobile::AnimatedSpriteSheet> m_clip;
    platform::Connection m_pictureReady;
};

} // namespace kivora::lumenfind
