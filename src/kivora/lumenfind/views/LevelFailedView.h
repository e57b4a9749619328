#pragma once
// The screen after a level's clock ran out: try the same level again or skip to the next open story
// level without stars; a word-mode failure also suggests image mode through the too-hard popup.

#include "kivora/lumenfind/views/ResultView.h"

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class IGameData;
class ILevelData;
class ILevelList;

class LevelFailedView : public ResultView {
public:
    LevelFailedView();
    ~LevelFailedView() override;

    void inject(platform::BeanContext& context) override;

    void onTryAgain();
    void onSkip();
    // The record the skip starts, or nothing when it goes to the level select.
    std::shared_ptr<ILevelData> nextUnplayedLevel() const;

    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& tryAgainButton() const {
        return m_tryAgainButton;
    }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& skipButton() const { return m_skipButton; }

    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<ILevelList> levelList;

protected:
    void onViewActivate() override;
    void updateDisplayList(float width, float height) override;

private:
    bool m_shown = false;
    std::shared_ptr<platform::Bitmap> m_failedImage;
    std::shared_ptr<platform::Group> m_buttons;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_tryAgainButton;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_skipButton;
};

} // namespace kivora::lumenfind
