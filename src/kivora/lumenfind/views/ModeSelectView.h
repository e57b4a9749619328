/*
 * A menu screen that fills the frame's content area with its own row of buttons and passes the
 * chosen mode on through one shared private method.
 */
#pragma once
// The choice of image, word or letter mode before the level select of that mode.

#include "kivora/lumenfind/views/MenuScreenView.h"

#include <memory>

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class IGameData;

class ModeSelectView : public MenuScreenView {
public:
    ModeSelectView();
    ~ModeSelectView() override;

    void inject(platform::BeanContext& context) override;

    void gotoImageMode();
    void gotoWordMode();
    void gotoLetterMode();

    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<platform::Group> gr;
    std::shared_ptr<mobile::SpriteSheetButton> im;
    std::shared_ptr<mobile::SpriteSheetButton> wm;
    std::shared_ptr<mobile::SpriteSheetButton> lm;

protected:
    void fillContent(platform::Group& content) override;
    void updateDisplayList(float width, float height) override;

private:
    // Common end of the three public methods: report is the text of the click report, mode the
    // value stored and sent with the event.
    void gotoMode(const char* report, int mode);
};

} // namespace kivora::lumenfind
