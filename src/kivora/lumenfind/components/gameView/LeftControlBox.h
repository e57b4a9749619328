#pragma once
// The play screen's side panel: level label, score and timer boxes, the objects panel, and the
// player's helps (pause, free hint, three power-ups and the object locator's instruction picture).

#include "kivora/lumenfind/components/BeanGroup.h"
#include "platform/events/Connection.h"

#include <memory>
#include <string>

namespace platform {
class Bitmap;
class DisplayObject;
class Event;
class Shape;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class IGameData;
class ILevel;
class ILevelData;
class IScaler;
class PowerupData;
class LMFLabel;
class ScoreBox;
class TimerBox;
class HiddenObjectsGroup;
class PowerupButton;

class LeftControlBox : public BeanGroup {
public:
    LeftControlBox();
    ~LeftControlBox() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    // Parts (made with the panel's children).
    const std::shared_ptr<LMFLabel>& levelLabel() const { return m_levelLabel; }
    const std::shared_ptr<ScoreBox>& scoreBox() const { return m_scoreBox; }
    const std::shared_ptr<TimerBox>& timerBox() const { return m_timerBox; }
    const std::shared_ptr<HiddenObjectsGroup>& hoGroup() const { return m_hoGroup; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& pauseButton() const { return m_pauseButton; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& hintButton() const { return m_hintButton; }
    const std::shared_ptr<platform::Group>& powGroup() const { return m_powGroup; }
    const std::shared_ptr<PowerupButton>& freezeButton() const { return m_freezeButton; }
    const std::shared_ptr<PowerupButton>& instaHintButton() const { return m_instaHintButton; }
    const std::shared_ptr<PowerupButton>& objectLocatorButton() const { return m_objectLocatorButton; }
    const std::shared_ptr<platform::Bitmap>& locateDialog() const { return m_locateDialog; }
    const std::shared_ptr<platform::Shape>& locateDialogClickArea() const { return m_locateDialogClickArea; }

    bool hintAvailable() const { return m_hintAvailable; }
    const std::shared_ptr<platform::DisplayObject>& locatedContainer() const { return m_locatedContainer; }

    // The record being played: the level label and the objects panel follow it.
    void showRecord(const std::shared_ptr<ILevelData>& record);

    // "Special!" for a promotional record, else "Bonus  " or "Level  " and the display name.
    static std::string getLevelLabel(const std::shared_ptr<ILevelData>& record, int mode);
    // The panel's scale for the screen's shape.
    float getBoxScale() const;

    // Tap handlers.
    void onPauseClicked();
    void onHintClicked();
    void handlePowerupClick(const std::string& id);
    void onLocateDialogClose();
    void onHOGroupClick(platform::Event& event);

protected:
    void createChildren() override;
    void joinedStage() override;
    void leftStage() override;

private:
    void updateValues();
    // The level that takes the panel's presses: the current one once it is ready, else none.
    std::shared_ptr<ILevel> readyLevel() const;
    void followRunningPowerups();
    void handleFreezeBegin();
    void handleFreezeEnd();
    void handleInstantHintBegin();
    void handleInstantHintEnd();
    void handleObjectLocatorBegin();
    void handleObjectLocatorClick();
    void handleObjectLocatorEnd();
    void onHintEnabled();
    void hideLocateDialog();
    void forgetLocatedContainer();
    void reportUse(const std::string& text);
    PowerupButton* buttonFor(const std::string& id) const;

    std::shared_ptr<IGameData> m_gameData;
    std::shared_ptr<ILevelData> m_record;
    std::shared_ptr<PowerupData> m_powerupData;
    std::shared_ptr<IScaler> m_scaler;

    std::shared_ptr<LMFLabel> m_levelLabel;
    std::shared_ptr<ScoreBox> m_scoreBox;
    std::shared_ptr<TimerBox> m_timerBox;
    std::shared_ptr<HiddenObjectsGroup> m_hoGroup;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_pauseButton;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_hintButton;
    std::shared_ptr<platform::Group> m_powGroup;
    std::shared_ptr<PowerupButton> m_freezeButton;
    std::shared_ptr<PowerupButton> m_instaHintButton;
    std::shared_ptr<PowerupButton> m_objectLocatorButton;
    std::shared_ptr<platform::Bitmap> m_locateDialog;
    std::shared_ptr<platform::Shape> m_locateDialogClickArea;

    bool m_hintAvailable = true;
    std::shared_ptr<platform::DisplayObject> m_locatedContainer;

    platform::Connection m_hintEnabledListener;
    platform::Connection m_locateCloseListener;
    platform::ConnectionBag m_tapListeners;
};

} // namespace kivora::lumenfind
