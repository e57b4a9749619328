#pragma once
// The pause screen over the kept play screen: resume, level select, settings and more games; while it
// is shown the level's narration is held and the menu theme plays.

#include "kivora/lumenfind/views/ResultView.h"

namespace platform {
class PopupManager;
}

namespace kivora::lumenfind {

class IGameData;

class PauseView : public ResultView {
public:
    PauseView();
    ~PauseView() override;

    void inject(platform::BeanContext& context) override;

    void onResumeClick();
    void onLevelsClick();
    void onSettingsClick();
    void onMoreGamesClick();
    // The back key resumes, as the resume button does: a plain pop would leave the level paused
    // under a play screen with no way to resume it. While a popup that leaves the key alone (the
    // more-games list) is open over the screen, the key is spent on nothing: resuming would run the
    // clock beneath that popup once this screen is gone.
    bool backKeyPressed() override;

    std::shared_ptr<IGameData> gameData;
    std::weak_ptr<platform::PopupManager> popupLayer;

protected:
    void onViewActivate() override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<platform::Group> m_buttons;
};

} // namespace kivora::lumenfind
