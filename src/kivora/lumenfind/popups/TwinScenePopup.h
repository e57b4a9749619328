#pragma once
// Base of the game popups: gives their buttons the popup-button sheet, pauses the running level and
// its narration while open, and resumes both when it closes (by any way of dismissing it).

#include "kivora/mobile/components/popup/GenericPopup.h"
#include "platform/inject/Bean.h"

#include <memory>
#include <string>

namespace kivora::mobile {
class SpriteSheetButton;
class SpriteSheetData;
} // namespace kivora::mobile

namespace kivora::lumenfind {

class IGameData;
class ILevel;
class PopupSkin;

class TwinScenePopup : public kivora::mobile::GenericPopup, public platform::Bean {
public:
    static constexpr const char* SHEET_DATA_CHANGE = "sheetDataChange";
    static constexpr const char* NARRATION_SOUND_ID = "narration.game_narration";
    static constexpr const char* ASSETS_BUNDLE = "assets";
    static constexpr const char* BUTTONS_PNG = "popups_buttons_png";
    static constexpr const char* BUTTONS_XML = "popups_buttons_xml";

    TwinScenePopup();
    ~TwinScenePopup() override;

    void inject(platform::BeanContext& context) override;
    // The popup's set-up, run when the popup layer adds it: the skin's set-up, the sheet, the pause.
    // Subclasses that extend it call this first.
    void postConstruct() override;

    // Every way of dismissing a game popup ends here; a second call does nothing.
    virtual void close();
    bool closed() const { return m_closed; }
    void backKeyPressed() override { close(); }

    const std::shared_ptr<kivora::mobile::SpriteSheetData>& sheetData() const { return m_sheetData; }
    void setSheetData(std::shared_ptr<kivora::mobile::SpriteSheetData> data);

    // When on, a tap whose target is the skin itself closes the popup.
    bool outsideClickClose() const { return m_outsideClickClose; }
    void setOutsideClickClose(bool on) { m_outsideClickClose = on; }

    std::shared_ptr<PopupSkin> popupSkin() const;

    // A button drawn from "<frame>_up" and "<frame>_down" of the popup sheet (given when it arrives).
    static std::shared_ptr<kivora::mobile::SpriteSheetButton> makeSheetButton(const std::string& name,
                                                                              const std::string& frame);

    std::shared_ptr<IGameData> gameData;

protected:
    // The running level when the popup may act on it (see pauseTest), else nothing.
    std::shared_ptr<ILevel> levelToPause() const;
    // Game popups open over this level and holding it paused (the level runs again only when the
    // last of them goes). The holds are process-wide because different openers make these popups one
    // by one; each is a weak entry that drops out with its level, so levels of an ended application
    // leave none behind.
    static int holdsOn(const ILevel& level);

private:
    void releaseLevel();
    void joinedStage();
    void leftStage();
    void onTap(platform::Event& event);

    std::shared_ptr<kivora::mobile::SpriteSheetData> m_sheetData;
    bool m_outsideClickClose = false;
    bool m_opened = false;
    bool m_closed = false;
    std::weak_ptr<ILevel> m_heldLevel;
    platform::ConnectionBag m_listeners;
    platform::Connection m_tapListener;
};

} // namespace kivora::lumenfind
