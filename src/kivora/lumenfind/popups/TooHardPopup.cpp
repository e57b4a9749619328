/*
 * Offers the player of a word level the same level in image mode. The constructor builds a column
 * of picture, text and two buttons on a plate, postConstruct() gives the buttons their sheet and
 * picks the theme state, and onCreation() fills in the words. onLevel() switches mode and asks for
 * the new views, while the other two buttons only close. All paths end in close(), which lets go
 * of the paused level.
 */
#include "kivora/lumenfind/popups/TooHardPopup.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/popups/PlateBox.h"
#include "kivora/lumenfind/resources/ChangeableAssets.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/VerticalLayout.h"

namespace kivora::lumenfind {

namespace {
constexpr float PLATE_PADDING = 28;
} // namespace

TooHardPopup::TooHardPopup()
    : m_panel(std::make_shared<platform::Group>()), m_dialogueContainer(std::make_shared<platform::Group>()),
      m_dialogueImage(ChangeableAssets::DIALOGUE_NPC.instantiateBitmap()),
      m_theText(std::make_shared<platform::Label>()), m_buttonRow(std::make_shared<platform::Group>()),
      m_buttonLeft(makeSheetButton("button_left", "image_mode")),
      m_buttonRight(makeSheetButton("button_right", "keep_trying")),
      m_closeButton(makeSheetButton("close_button", "close")) {
    m_dialogueContainer->setName("dialogueContainer");
    m_dialogueImage->setSmoothing(true);
    m_dialogueImage->setMouseEnabled(false);
    m_dialogueContainer->addChild(m_dialogueImage);
    m_theText->setName("the_text");
    m_theText->setFontFamily(LabelAssets::fontFamily());
    m_theText->setFontSize(34);
    m_theText->setColor(0xFFFFFF);
    m_theText->setTextAlign(platform::TextAlign::Center);
    // Wrapped in a box of its own: on one line the words run past the window.
    m_theText->setMultiline(true);
    // With PLATE_PADDING on both sides, this makes the column at least 480 + 2 * 28 = 536 wide.
    m_theText->setWidth(TEXT_WIDTH);
    m_theText->setMouseEnabled(false);

    auto row = std::make_shared<platform::HorizontalLayout>();
    row->setGap(24);
    row->setVerticalAlign(platform::VerticalAlign::Middle);
    m_buttonRow->setLayout(row);
    m_buttonRow->addChild(m_buttonLeft);
    m_buttonRow->addChild(m_buttonRight);

    auto column = std::make_shared<platform::VerticalLayout>();
    column->setGap(16);
    column->setHorizontalAlign(platform::HorizontalAlign::Center);
    column->setPadding(PLATE_PADDING, PLATE_PADDING, PLATE_PADDING, PLATE_PADDING);
    m_panel->setLayout(column);
    m_panel->addChild(m_dialogueContainer);
    m_panel->addChild(m_theText);
    m_panel->addChild(m_buttonRow);
    // The close button is handed to the box and not to the column, so it takes no row among the
    // text and the buttons.
    m_box = std::make_shared<PlateBox>(m_panel, m_closeButton);
    addElement(m_box);

    // The themes differ only in the spacing of the button row.
    addState(SkinAssets::SKIN_BLUE);
    addState(SkinAssets::SKIN_STEAMPUNK);
    // The overrides hold the row's layout weakly: they do not keep it alive, and do nothing once
    // it is gone.
    std::weak_ptr<platform::HorizontalLayout> weakRow = row;
    addStateOverride(
        SkinAssets::SKIN_STEAMPUNK,
        [weakRow] {
            if (auto r = weakRow.lock()) r->setGap(48);
        },
        [weakRow] {
            // Must stay equal to the gap set when the row was built, or leaving the steampunk
            // state would not restore the first look.
            if (auto r = weakRow.lock()) r->setGap(24);
        });

    m_buttonListeners +=
        m_buttonLeft->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onLevel(); });
    m_buttonListeners +=
        m_buttonRight->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onClose(); });
    m_buttonListeners +=
        m_closeButton->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onClose(); });
    m_buttonListeners += addEventListener(CREATION_COMPLETE, [this](platform::Event& e) {
        // Only the popup's own completion counts; the same event from another target is ignored.
        if (e.target() == this) onCreation();
    });
}

TooHardPopup::~TooHardPopup() = default;

void TooHardPopup::inject(platform::BeanContext& context) {
    // The base fetches gameData, which onLevel() needs besides the level list fetched here.
    TwinScenePopup::inject(context);
    levelList = context.get<ILevelList>();
    scaler = context.get<IScaler>();
}

void TooHardPopup::postConstruct() {
    TwinScenePopup::postConstruct();
    for (const auto& button : {m_buttonLeft, m_buttonRight, m_closeButton})
        button->setData(sheetData());
    // The states were added in the constructor, so the skin's name can be applied here; steampunk
    // widens the button gap from 24 to 48.
    setCurrentState(SkinAssets::currentSkin());
}

void TooHardPopup::onCreation() {
    m_theText->setText(TEXT);
    // A label is no component: the column and its box learn of its new size from here.
    m_panel->invalidateSize();
    m_panel->invalidateDisplayList();
    m_box->invalidateSize();
    m_box->invalidateDisplayList();
}

// For a word level with id 7, looks up id 7 in image mode, switches the mode, then requests the
// level select and after it the game. If there is no such image level, the player is left at the
// image level select. With no current level, or one that is not in word mode, the popup just
// closes.
void TooHardPopup::onLevel() {
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    if (record && record->mode() == LevelConstants::MODE_WORD) {
        auto imageRecord =
            levelList ? levelList->getLevelData(record->id(), LevelConstants::MODE_IMAGE) : nullptr;
        // gameData needs no check here, as the record came from it. The mode is switched before
        // the requests go out, so their receivers already find image mode set.
        gameData->setCurrentRegularMode(LevelConstants::MODE_IMAGE);
        // Kept in hand: the level select below may take the popup off the display before the
        // second request goes out.
        auto bus = dispatcher();
        ViewData select;
        select.mode = LevelConstants::MODE_IMAGE;
        ViewEvent toSelect(ViewEvent::LEVEL_SELECT_VIEW, select);
        if (bus) bus->dispatch(toSelect);
        // The image mode's lock is not consulted: the level starts even while it is locked.
        if (imageRecord) {
            ViewData game;
            game.levelData = imageRecord;
            ViewEvent toGame(ViewEvent::GAME_VIEW, game);
            if (bus) bus->dispatch(toGame);
        }
    }
    // Comes after the requests. The base resumes the held level only if it is still the current,
    // active one, so a level that was replaced meanwhile stays as it is.
    close();
}

void TooHardPopup::onClose() {
    close();
}

} // namespace kivora::lumenfind
