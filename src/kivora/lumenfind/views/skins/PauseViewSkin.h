#pragma once
// The pause screen's frame: background, back button to the main menu, the total-stars counter, the
// bottom bar and the sign clip around the screen's buttons.

#include "kivora/lumenfind/views/skins/ResultFrameSkin.h"

namespace platform {
class Bitmap;
}

namespace kivora::mobile {
class AnimatedSpriteSheet;
}

namespace kivora::lumenfind {

class IScaler;
class RegularStarsDisplayer;

class PauseViewSkin : public ResultFrameSkin {
public:
    PauseViewSkin();
    ~PauseViewSkin() override;

    void inject(platform::BeanContext& context) override;

    const std::shared_ptr<RegularStarsDisplayer>& starsDisplayer() const { return m_starsDisplayer; }

    std::shared_ptr<IScaler> scaler;

protected:
    void createChildren() override;
    void layoutContent(float width, float height) override;

private:
    std::shared_ptr<RegularStarsDisplayer> m_starsDisplayer;
    std::shared_ptr<platform::Bitmap> m_bottomBar;
    std::shared_ptr<kivora::mobile::AnimatedSpriteSheet> m_pellSign;
};

} // namespace kivora::lumenfind
