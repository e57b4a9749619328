#pragma once
// The play screen: hosts one level in its picture area, passes taps to it, plays the find and miss
// sounds, the narration and theme rules, the intro pages, the magnifier, and asks for the result.

#include "kivora/lumenfind/events/ScoreRecord.h"
#include "kivora/lumenfind/runtime/PopupId.h"
#include "kivora/lumenfind/sound/SoundName.h"
#include "kivora/lumenfind/views/base/BaseGameView.h"
#include "platform/events/Connection.h"
#include "platform/timing/Clock.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Bitmap;
class DisplayObjectContainer;
class Event;
class Group;
class MouseEvent;
class Shape;
class Texture;
class UIComponent;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class IGameData;
class ILevel;
class IPlayerProgress;
class ILevelData;
class ILevelList;
class IScaler;
class IntroContainer;
class Level;
class LeftControlBox;
class GameViewSkin;

class GameView : public BaseGameView {
public:
    static constexpr const char* VIEW_NAME = "game_view";
    static constexpr const char* NARRATION_ID = "narration.game_narration";
    static constexpr const char* NARRATION_PREFIX = "levelTheme_";
    static constexpr const char* THEME_ID = "fx.theme";
    static constexpr const char* FOUND_ID_PREFIX = "fx.game_view_found_";
    static constexpr const char* FAIL_ID_PREFIX = "fx.game_view_fail_";
    static constexpr SoundName FOUND_SOUND = SoundName::Found;
    static constexpr SoundName FAIL_SOUND = SoundName::Fail;
    // The popups the level asks for, opened over the whole application, not modal.
    static constexpr PopupId PAY_OR_WATCH_POPUP = PopupId::PayOrWatchPopup;
    static constexpr PopupId TOO_HARD_POPUP = PopupId::TooHardPopup;
    static constexpr PopupId WORD_POPUP = PopupId::WordPopup;

    // Magnifier.
    static constexpr const char* MAGNIFIER_INACTIVE = "magnifier_inactive";
    static constexpr const char* MAGNIFIER_ACTIVE = "magnifier_active";
    static constexpr platform::TimeMs TAP_WINDOW_MS = 600;
    // The lens frame picture's side; the enlarged picture shows through a circle under the middle of
    // the frame's ring (whose band lies between 0.41 and 0.49 of the side from the centre).
    static constexpr float LENS_SIZE = 200;
    static constexpr float LENS_OPENING_RADIUS = LENS_SIZE * 0.45f;
    // The enlargement; the snapshot is drawn at this scale, so that the lens shows the scene's own
    // detail rather than its pixels enlarged.
    static constexpr float ZOOM = 2;
    // Room kept around the picture inside the content area.
    static constexpr float CONTENT_PADDING = 10;
    static constexpr std::uint32_t FRAME_COLOR = 0x000000;

    GameView();
    ~GameView() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    void handleMusic(bool restart = false);
    void onIntroClosed(bool restartNarration);
    void onHolderCreation();
    void onLevelReady();
    void onLevelComplete(const ScoreRecord& result);
    void onLevelFailed();
    // A tap at a point of the picture area; true for a find.
    bool checkHit(double x, double y);
    void onSoundRemoved(const std::string& id);
    void onSoundAdded(const std::string& id);
    void addFilterRect();

    // Magnifier.
    void onZoomClick();
    void onZoomActivity(platform::MouseEvent& event);
    void onZoomHolderMouseMove(platform::MouseEvent& event);
    void handleZoomOnMove(float x, float y, bool forced = false);
    void gotoOppositeZoomState();
    void turnOffZoom();
    void onZoomRemovedFromStage();
    void tryShowingTutorial();

    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<ILevelList> levelList;
    std::shared_ptr<IScaler> scaler;
    std::shared_ptr<IPlayerProgress> playerProgress;

    const std::shared_ptr<platform::Group>& imageHolder() const { return m_imageHolder; }
    const std::shared_ptr<IntroContainer>& introContainer() const { return m_introContainer; }
    const std::shared_ptr<LeftControlBox>& leftControlBox() const { return m_leftControlBox; }
    const std::shared_ptr<platform::Shape>& frameRect() const { return m_frame; }
    bool narrationEnded() const { return m_narrationEnded; }

    const std::shared_ptr<mobile::SpriteSheetButton>& magnifierButton() const { return m_magnifierButton; }
    const std::shared_ptr<platform::DisplayObjectContainer>& zoomHolder() const { return m_zoomHolder; }
    const std::shared_ptr<platform::DisplayObjectContainer>& zoomImageMask() const { return m_zoomImageMask; }
    const std::shared_ptr<platform::DisplayObjectContainer>& zoomedImage() const { return m_zoomedImage; }
    const std::shared_ptr<platform::Bitmap>& magnifierMain() const { return m_magnifierMain; }
    const std::shared_ptr<platform::Bitmap>& zoomBitmap() const { return m_zoomBitmap; }
    const std::string& magnifierFrameUp() const { return m_magnifierFrameUp; }
    bool zoomActive() const { return m_zoomActive; }
    const std::shared_ptr<platform::Texture>& zoomBitmapData() const { return m_zoomBitmapData; }

protected:
    void createChildren() override;
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;
    void joinedStage() override;
    void leftStage() override;

private:
    // Makes, registers and reports a new play; false when its intro pages now hold the music.
    bool startNewPlay();
    // The level of this play is still going: ready and active, or still loading in this screen.
    bool levelRunning() const;
    // A level an earlier screen left running (the pause screen's way to the main menu) is ended.
    void endLevelLeftBehind();
    std::shared_ptr<ILevel> currentLevel() const;
    void endPlay();
    int secondsLeft() const;
    bool isLastLevel() const;
    void layoutContent(float width, float height);
    void setMagnifierFrame(const std::string& frameUp);
    void freeSnapshot();
    void takeSnapshot();
    void sendSound(const char* type, const std::string& id, const std::string& sound = {});

    std::shared_ptr<ILevelData> m_record;
    // The level this screen made; kept so that a showing during its load does not start another.
    std::shared_ptr<Level> m_level;
    bool m_levelInPlay = false;
    bool m_holderHandedOver = false;
    bool m_narrationEnded = false;

    std::shared_ptr<platform::UIComponent> m_playArea;
    std::shared_ptr<platform::Group> m_imageHolder;
    std::shared_ptr<platform::Shape> m_frame;
    std::shared_ptr<IntroContainer> m_introContainer;
    std::shared_ptr<LeftControlBox> m_leftControlBox;

    std::shared_ptr<mobile::SpriteSheetButton> m_magnifierButton;
    std::shared_ptr<platform::DisplayObjectContainer> m_zoomHolder;
    std::shared_ptr<platform::DisplayObjectContainer> m_zoomImageMask;
    std::shared_ptr<platform::DisplayObjectContainer> m_zoomCentre;
    std::shared_ptr<platform::DisplayObjectContainer> m_zoomedImage;
    std::shared_ptr<platform::Bitmap> m_magnifierMain;
    std::shared_ptr<platform::Bitmap> m_zoomBitmap;
    std::string m_magnifierFrameUp = MAGNIFIER_INACTIVE;
    bool m_zoomActive = false;
    std::shared_ptr<platform::Texture> m_zoomBitmapData;
    platform::TimeMs m_dragStartTime = 0;

    platform::ConnectionBag m_listeners;
    platform::ConnectionBag m_levelListeners;
    platform::Connection m_readyListener;
};

} // namespace kivora::lumenfind
