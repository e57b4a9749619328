/*
 * Shows one power-up as a sprite button with a count label over it, chosen by the id in m_info.
 * The id and the shared counts may arrive before the parts are made, since they are stored first
 * and applied to whatever exists. updateValues copies the count out of the shared data and derives
 * availability from it, so it has to run after each change of the counts; setPowerupData alone
 * refreshes nothing.
 */
#include "kivora/lumenfind/components/gameView/PowerupButton.h"

#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/BeanContext.h"

namespace kivora::lumenfind {

namespace {
// Gives a stem to which setInfo adds "_up" or "_down". An unknown id gives an empty one, and
// setInfo then leaves the frames alone.
std::string frameFor(const std::string& id) {
    if (id == PowerupInfo::FREEZE_TIME) return "powerup_freeze";
    if (id == PowerupInfo::INSTANT_HINT) return "powerup_reveal";
    if (id == PowerupInfo::OBJECT_LOCATOR) return "powerup_locate";
    return {};
}
} // namespace

PowerupButton::PowerupButton() = default;
PowerupButton::~PowerupButton() = default;

void PowerupButton::inject(platform::BeanContext& context) {
    Bean::inject(context);
    // A context without counts must not wipe out those already handed over by setPowerupData.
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
    m_text = std::make_shared<LMFLabel>();
    m_text->setName("theText");
    // In the top right corner of the 128 by 108 frame, clear of the icon above and the word below.
    m_textX = 84;
    m_textY = 2;
    // 84 plus 42 ends at 126, inside the 128 of the frame.
    m_text->setWidth(42);
    m_text->setFontSize(COUNT_FONT_SIZE);
    if (steampunk()) {
        // The theme's count is drawn large: a box reaching further left, the digits to its right.
        m_textX = 54;
        // 54 plus 70 ends at 124, so the wider box still fits the frame.
        m_text->setWidth(70);
        m_text->setStyle("textAlign", std::string("right"));
    }
    m_text->setMouseEnabled(false);
    setTextOffset(0, 0);
    if (steampunk()) {
        // The steampunk look: plain black count, never moving. Heard before the label is added, or
        // a button already on the display would miss its first showing.
        m_listeners += m_text->addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
            // The event may also come from something inside the label, and only the label's own
            // arrival counts.
            if (e.target() != m_text.get()) return;
            m_text->setStyle("color", 0);
            m_text->setFontSize(48);
            m_text->clearFilters();
        });
    }
    addChild(m_text);
    // The count follows the button's pressed look, from 84, 2 to 88, 6. Leaving or releasing
    // outside also puts it back, or it would stay shifted.
    if (!steampunk()) {
        m_listeners += m_button->addEventListener(platform::MouseEvent::MOUSE_DOWN, [this](platform::Event&) {
            setTextOffset(PRESS_OFFSET, PRESS_OFFSET);
        });
        for (const char* type : {platform::MouseEvent::MOUSE_UP, platform::MouseEvent::ROLL_OUT,
                                 platform::MouseEvent::ROLL_OVER, platform::MouseEvent::RELEASE_OUTSIDE})
            m_listeners +=
                m_button->addEventListener(type, [this](platform::Event&) { setTextOffset(0, 0); });
    }
    // An id set before the button existed could not choose its frames, so it is applied again now.
    if (!m_info.empty()) setInfo(m_info);
}

// Counts from the stored base position and not from the current one, so repeated presses do not
// add up.
void PowerupButton::setTextOffset(float dx, float dy) {
    if (!m_text) return;
    m_text->setX(m_textX + dx);
    m_text->setY(m_textY + dy);
}

void PowerupButton::setInfo(const std::string& id) {
    m_info = id;
    if (m_button) {
        const std::string frame = frameFor(id);
        if (!frame.empty()) {
            m_button->setStyle("frameUp", frame + "_up");
            m_button->setStyle("frameDown", frame + "_down");
        }
    }
    updateValues();
}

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
    // Without counts, or with an unknown id, the former amount stays. It starts at 0, so the
    // button is then unavailable although the flag starts as true.
    setPowerupAvailable(m_amount > 0);
    if (m_text) m_text->setText(std::to_string(m_amount));
}

// Only sets the flag and the look. The button still reports taps, and the panel's click handler
// has to test the flag.
void PowerupButton::setTemporaryDisabled(bool value) {
    m_temporaryDisabled = value;
    setAlpha(value ? 0.5f : 1.f);
}

} // namespace kivora::lumenfind
