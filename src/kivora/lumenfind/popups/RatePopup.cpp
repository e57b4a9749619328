/*
 * Stacks three answer buttons on a box picture that grows to hold them, and turns a click into one
 * event on the bus. The constructor builds the tree and the listeners, postConstruct() hands the
 * buttons the sheet that the base has just made, and answer() closes the popup before it
 * dispatches.
 */
#include "kivora/lumenfind/popups/RatePopup.h"

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/resources/PopupAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/NineSlice.h"
#include "platform/ui/Group.h"
#include "platform/ui/LayoutBase.h"
#include "platform/ui/VerticalLayout.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

namespace {
constexpr float BOX_WIDTH = 560, BOX_HEIGHT = 380; // the box picture's size
constexpr float BOX_TEXT_BOTTOM = 250;             // where its words end
constexpr float BOX_CORNER = 40;
constexpr float BOX_BOTTOM = 34; // room under the buttons
// The picture's sides and bottom that never stretch: the rivets of the steampunk box lie in them.
constexpr float BOX_SIDE = 52, BOX_FOOT = 56;

// The box picture, stretched to hold the button column under its words.
class BoxLayout : public platform::LayoutBase {
public:
    platform::Point
    measure(const std::vector<std::shared_ptr<platform::DisplayObject>>& elements) const override {
        const float buttons = elements.size() > 1 ? elementHeight(*elements[1]) : 0;
        // The column keeps BOX_CORNER free on both sides, so the box widens only once the buttons
        // pass 560 - 80 = 480.
        const float width = elements.size() > 1
                                ? std::max(BOX_WIDTH, elementWidth(*elements[1]) + 2 * BOX_CORNER)
                                : BOX_WIDTH;
        // A column 200 high gives 250 + 200 + 34 = 484; one of up to 96 leaves the picture at its
        // own 380.
        return {width, std::max(BOX_HEIGHT, BOX_TEXT_BOTTOM + buttons + BOX_BOTTOM)};
    }
    // The size passed in is ignored: the picture takes the measured size, so what is drawn matches
    // what the panel reported.
    void updateDisplayList(const std::vector<std::shared_ptr<platform::DisplayObject>>& elements, float,
                           float) const override {
        const platform::Point box = measure(elements);
        if (elements.empty()) return;
        elements[0]->setPosition(0, 0);
        elements[0]->setSize(box.x, box.y);
        if (elements.size() > 1)
            placeElement(*elements[1], std::floor((box.x - elementWidth(*elements[1])) / 2), BOX_TEXT_BOTTOM);
    }
};
} // namespace

RatePopup::RatePopup()
    : m_panel(std::make_shared<platform::Group>()), m_background(std::make_shared<platform::NineSlice>()),
      m_buttons(std::make_shared<platform::Group>()),
      m_rateNowButton(makeSheetButton("rateNowButton", "rate_now")),
      m_remindLaterButton(makeSheetButton("remindLaterButton", "remind_later")),
      m_neverButton(makeSheetButton("neverButton", "never")) {
    // The grid set below comes to x 52, y 250, 456 wide and 74 high. In a box 484 high that band
    // stretches to 178, while the top 250 and the foot of 56 keep their height.
    m_background->setBundleSource(PopupAssets::RATE_BACKGROUND.bundle(), PopupAssets::RATE_BACKGROUND.key());
    // The box grows downwards through its blank band, so that the buttons stand inside it.
    m_background->setScaleGrid(platform::Rect{BOX_SIDE, BOX_TEXT_BOTTOM, BOX_WIDTH - 2 * BOX_SIDE,
                                              BOX_HEIGHT - BOX_TEXT_BOTTOM - BOX_FOOT});
    m_background->setSmoothing(true);
    m_background->setMouseEnabled(false);
    auto column = std::make_shared<platform::VerticalLayout>();
    column->setGap(12);
    column->setHorizontalAlign(platform::HorizontalAlign::Center);
    m_buttons->setLayout(column);
    m_buttons->addChild(m_rateNowButton);
    m_buttons->addChild(m_remindLaterButton);
    m_buttons->addChild(m_neverButton);
    // BoxLayout goes by index, so the picture must be added first and the column second; this
    // order also draws the buttons over the picture.
    m_panel->setLayout(std::make_shared<BoxLayout>());
    m_panel->addChild(m_background);
    m_panel->addChild(m_buttons);
    addElement(m_panel);

    const std::pair<std::shared_ptr<kivora::mobile::SpriteSheetButton>, const char*> answers[] = {
        {m_rateNowButton, ActionEvent::RATE_IT_NOW},
        {m_remindLaterButton, ActionEvent::REMIND_ME_LATER},
        {m_neverButton, ActionEvent::RATE_APP_NEVER}};
    for (const auto& [button, type] : answers) {
        // Each listener captures its own copy of the type, since the answers array is gone when
        // the constructor returns.
        std::string eventType = type;
        m_buttonListeners += button->addEventListener(
            platform::MouseEvent::CLICK, [this, eventType](platform::Event&) { answer(eventType); });
    }
}

RatePopup::~RatePopup() = default;

void RatePopup::postConstruct() {
    TwinScenePopup::postConstruct();
    // The base call must come first: it creates the sheet, and before it sheetData() is still
    // empty.
    for (const auto& button : {m_rateNowButton, m_remindLaterButton, m_neverButton})
        button->setData(sheetData());
}

void RatePopup::answer(const std::string& eventType) {
    // A second click, or one after the back key, finds the popup closed and sends nothing.
    if (closed()) return;
    // The bus is kept in hand: closing tears the popup down, after which it sends nothing itself.
    auto bus = dispatcher();
    close();
    ActionEvent e(eventType);
    if (bus) bus->dispatch(e);
}

} // namespace kivora::lumenfind
