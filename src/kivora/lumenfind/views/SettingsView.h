/*
 * Declares the settings screen, which keeps the state of each switch as the name of the frame it
 * shows. The injected game data and sound player are filled by inject and used by postConstruct
 * and the click handlers. The private setters change state and picture together.
 */
#pragma once
// The two sound switches (sound effects, narration) and the way to the credits.

#include "kivora/lumenfind/views/MenuScreenView.h"

#include <memory>
#include <string>

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class IGameData;
class ISoundPlayer;

class SettingsView : public MenuScreenView {
public:
    // These four serve both as switch states and as frame names in the button sheet. They must end
    // in "_up", because the pressed frame is derived by replacing that ending.
    static constexpr const char* SOUND_FX_ON = "sound_fx_on_up";
    static constexpr const char* SOUND_FX_OFF = "sound_fx_off_up";
    static constexpr const char* NARRATION_ON = "narration_on_up";
    static constexpr const char* NARRATION_OFF = "narration_off_up";
    // Group names handed to the sound player's setMute, one for each switch.
    static constexpr const char* FX_GROUP = "fx";
    static constexpr const char* NARRATION_GROUP = "narration";

    SettingsView();
    ~SettingsView() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    void onSettingsClick();
    void onNarrationClick();
    void onCreditsClick();

    const std::string& sound_state() const { return m_soundState; }
    const std::string& narration_state() const { return m_narrationState; }

    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<ISoundPlayer> soundPlayer;
    std::shared_ptr<mobile::SpriteSheetButton> sound_fx_button;
    std::shared_ptr<mobile::SpriteSheetButton> narration_button;
    std::shared_ptr<mobile::SpriteSheetButton> credits_button;

protected:
    void fillContent(platform::Group& content) override;
    void updateDisplayList(float width, float height) override;

private:
    void setSoundState(const std::string& frame);
    void setNarrationState(const std::string& frame);

    // Starting values for the constructor's first drawing, which happens before any game data is
    // injected.
    std::string m_soundState = SOUND_FX_ON;
    std::string m_narrationState = NARRATION_ON;
};

} // namespace kivora::lumenfind
