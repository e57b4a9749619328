/*
 * Draws one power-up's button as three layers, a sprite-sheet button, a picture and a count, and
 * keeps them in step with the id given to setInfo. The id picks the frames, the picture and the
 * amount read from the power-up data, and the button counts as available while that amount is
 * above 0. The id and the data may come before the children exist: the values are stored at once,
 * and createChildren runs setInfo again to show them.
 */
#include "kivora/lumenfind/components/gameView/PowerupButton.h"

#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/BeanContext.h"

namespace kivora::lumenfind {

namespace {
// The base name of the button's frames; setInfo adds "_up" and "_down", so the freeze id gives
// "powerup_freeze_up" and "powerup_freeze_down". An id not listed gives an empty name, and setInfo
// then leaves the frames as they were.
std::string frameFor(const std::string& id) {
    if (id == PowerupInfo::FREEZE_TIME) return "powerup_freeze";
    if (id == PowerupInfo::INSTANT_HINT) return "powerup_reveal";
    if (id == PowerupInfo::OBJECT_LOCATOR) return "powerup_locate";
    return {};
}
const mobile::EmbeddedAsset* iconFor(const std::string& id) {
    if (id == PowerupInfo::FREEZE_TIME) return &SkinAssets::FREEZE_ICON;
    if (id == PowerupInfo::INSTANT_HINT) return &SkinAssets::REVEAL_ICON;
    if (id == PowerupInfo::OBJECT_LOCATOR) return &SkinAssets::LOCATE_ICON;
    return nullptr;
}
} // namespace

PowerupButton::PowerupButton() = default;
PowerupButton::~PowerupButton() = default;

void PowerupButton::inject(platform::BeanContext& context) {
    Bean::inject(context);
    // Counts already handed over with setPowerupData stay in use when the context has none to
    // give.
    if (auto data = context.get<PowerupData>()) m_powerupData = std::move(data);
}

void PowerupButton::postConstruct() {
    updateValues();
}

bool PowerupButton::steampunk() const {
    return SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
}

void PowerupButton::createChildren() {
    m_button = std::make_shared<kivora::mobile::SpriteSheetButton>();
    m_button->setName("theButton");
    m_button->setData(ButtonAssets::getSpriteSheetData());
    addChild(m_button);
    m_icon = std::make_shared<platform::Bitmap>();
    m_icon->setName("theIcon");
    m_icon->setMouseEnabled(false);
    addChild(m_icon);
    // The label is made after the picture because setTextOffset tests only the label before it
    // moves both.
    m_text = std::make_shared<LMFLabel>();
    m_text->setName("theText");
    m_textX = COUNT_X;
    m_textY = COUNT_Y;
    m_text->setWidth(COUNT_WIDTH);
    m_text->setMouseEnabled(false);
    setTextOffset(0, 0);
    if (steampunk()) {
        // The steampunk look: plain black count, never moving. Heard before the label is added, or
        // a button already on the display would miss its first showing.
        m_listeners += m_text->addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
            if (e.target() != m_text.get()) return;
            m_text->setStyle("color", 0);
            fitCount();
            m_text->clearFilters();
        });
    }
    addChild(m_text);
    if (!steampunk()) {
        m_listeners += m_button->addEventListener(platform::MouseEvent::MOUSE_DOWN, [this](platform::Event&) {
            setTextOffset(PRESS_OFFSET, PRESS_OFFSET);
        });
        // A press that slides off the button ends without a MOUSE_UP on it, so the roll and
        // outside-release events also put the count and the picture back; otherwise they would
        // stay shifted by PRESS_OFFSET.
        for (const char* type : {platform::MouseEvent::MOUSE_UP, platform::MouseEvent::ROLL_OUT,
                                 platform::MouseEvent::ROLL_OVER, platform::MouseEvent::RELEASE_OUTSIDE})
            m_listeners +=
                m_button->addEventListener(type, [this](platform::Event&) { setTextOffset(0, 0); });
    }
    if (!m_info.empty()) setInfo(m_info);
}

void PowerupButton::setTextOffset(float dx, float dy) {
    if (!m_text) return;
    m_text->setX(m_textX + dx);
    m_text->setY(m_textY + dy);
    // The picture is pressed in with the count.
    m_icon->setPosition(ICON_X + dx, ICON_Y + dy);
}

void PowerupButton::fitCount() {
    m_text->fitFontSize(steampunk() ? STEAMPUNK_COUNT_FONT_SIZE : COUNT_FONT_SIZE, COUNT_WIDTH);
}

void PowerupButton::setInfo(const std::string& id) {
    m_info = id;
    if (m_button) {
        const std::string frame = frameFor(id);
        if (!frame.empty()) {
            m_button->setStyle("frameUp", frame + "_up");
            m_button->setStyle("frameDown", frame + "_down");
        }
        if (const auto* icon = iconFor(id)) m_icon->setBundleSource(icon->bundle(), icon->key());
    }
    updateValues();
}

// An id not listed, or missing data, keeps the last word and amount. Availability is set before
// the label test, so it is right even while there are no children: an amount of 0 makes the
// power-up unavailable, 1 makes it available.
void PowerupButton::updateValues() {
    if (m_powerupData) {
        if (m_info == PowerupInfo::FREEZE_TIME) {
            m_prefix = "FREEZE";
            m_amount = m_powerupData->freezeAmount();
        } else if (m_info == PowerupInfo::INSTANT_HINT) {
            m_prefix = "REVEAL";
            m_amount = m_powerupData->instaHintAmount();
        } else if (m_info == PowerupInfo::OBJECT_LOCATOR) {
            m_prefix = "LOCATE";
            m_amount = m_powerupData->objectLocatorAmount();
        }
    }
    setPowerupAvailable(m_amount > 0);
    if (!m_text) return;
    m_text->setText(std::to_string(m_amount));
    fitCount();
}

// Availability is left alone here: a running power-up with 2 left is drawn at half strength but
// still counts as available.
void PowerupButton::setTemporaryDisabled(bool value) {
    m_temporaryDisabled = value;
    setAlpha(value ? 0.5f : 1.f);
}

} // namespace kivora::lumenfind
