#pragma once
// The first screen: starts the menu music, offers play, more games, settings, help, book and reward,
// and in the blue theme slides the buttons in.

#include "kivora/lumenfind/sound/SoundName.h"
#include "kivora/lumenfind/views/base/BeanView.h"
#include "platform/effects/Easing.h"
#include "platform/timing/Clock.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
class Group;
class Parallel;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class MainMenuView : public BeanView {
public:
    static constexpr const char* SOUND_ID = "fx.main_menu";
    static constexpr const char* THEME_ID = "fx.theme";
    static constexpr SoundName THEME_SOUND = SoundName::Theme;
    static constexpr const char* STATE_NORMAL = "normal";
    static constexpr const char* STATE_FINAL = "final";
    static constexpr const char* STATE_BLUE = "blue";
    static constexpr const char* STATE_STEAMPUNK = "steampunk";
    // The edition's more-games setting: the button shows in this build.
    static constexpr bool moreGamesEnabled = true;
    static constexpr platform::TimeMs MOVE_MS = 700;

    MainMenuView();
    ~MainMenuView() override;

    void postConstruct() override;

    void onViewCreation();
    void onViewActivate();
    void onViewDeactivate();
    void onDeactivate();
    void onButtonsEffectEnd();

    // The four resting x positions of the row, in the order settings, help, book, reward.
    static std::array<float, 4> restingPositions(const std::string& theme);
    // The row's x: its theme's place, further right when the reward button is hidden.
    static float rowX(const std::string& theme, bool rewardVisible);

    bool rewardVisible() const { return m_rewardVisible; }
    const std::shared_ptr<platform::Parallel>& buttonsEffect() const { return m_buttonsEffect; }
    const std::array<float, 4>& xPositions() const { return m_xPositions; }

    std::shared_ptr<mobile::SpriteSheetButton> playButton;
    std::shared_ptr<mobile::SpriteSheetButton> moreGamesButton;
    std::shared_ptr<mobile::SpriteSheetButton> settingsButton;
    std::shared_ptr<mobile::SpriteSheetButton> helpButton;
    std::shared_ptr<mobile::SpriteSheetButton> bookButton;
    std::shared_ptr<mobile::SpriteSheetButton> rewardButton;
    std::shared_ptr<platform::Group> bottomButtons;

protected:
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;
    void stateChanged(const std::string& oldState, const std::string& newState) override;
    void joinedStage() override;
    void leftStage() override;

private:
    void createButtonsEffect();
    void applyLayout();
    void fillXPositions();
    void onPlayClick();
    void onMoreGamesClick();
    void onSettingsClick();
    void onHelpClick();
    void onBookClick();
    void onRewardClick();

    platform::Easer ellasticEffect;
    std::shared_ptr<platform::Parallel> m_buttonsEffect;
    std::array<float, 4> m_xPositions{};
    bool m_rewardVisible = false;
    bool m_steampunkPlaced = false;
    std::shared_ptr<platform::Group> m_menu;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind
