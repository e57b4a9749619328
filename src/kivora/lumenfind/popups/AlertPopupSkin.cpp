/*
 * Builds and lays out the look of the alert box: a dimmed backdrop over the full area and, centred
 * on it, a box that takes its size from the text. The size travels in one direction: the text slot
 * is measured, the content group adds its paddings, and its resized callback passes the result to
 * the nine-slice background. The skin supplies the slot, and AlertPopup puts its label into it.
 * The scaler arrives by injection and sets how large the box appears.
 */
#include "kivora/lumenfind/popups/AlertPopupSkin.h"

#include "kivora/lumenfind/popups/AlertPopup.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/NineSlice.h"
#include "platform/display/Shape.h"
#include "platform/effects/Animate.h"
#include "platform/effects/Parallel.h"
#include "platform/effects/Scale.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"

#include <cmath>
#include <functional>

namespace kivora::lumenfind {

namespace {

// The box: the text slot inside the paddings, the close button in the top-right corner; it tells
// the skin each time its size changes so the background can follow.
class AlertContentGroup : public platform::Group {
public:
    std::shared_ptr<platform::UIComponent> slot;
    std::shared_ptr<platform::UIComponent> closeButton;
    std::function<void(float, float)> resized;

protected:
    // A slot that prefers 300.4 by 80.2 is rounded up to 301 by 81; the paddings then give a box
    // of 301 + 100 = 401 by 81 + 70 + 25 = 176. The close button adds nothing to the size, since
    // it lies over the padding.
    void measure() override {
        // Whole pixels: the background's slices then meet without a seam between them.
        const float w = slot ? std::ceil(slot->preferredWidth()) : 0;
        const float h = slot ? std::ceil(slot->preferredHeight()) : 0;
        setMeasuredSize(w + 2 * AlertPopupSkin::SIDE_PADDING,
                        h + AlertPopupSkin::INNER_PADDING_TOP + AlertPopupSkin::INNER_PADDING_BOTTOM);
    }
    void updateDisplayList(float width, float height) override {
        platform::Group::updateDisplayList(width, height);
        if (slot) slot->setPosition(AlertPopupSkin::SIDE_PADDING, AlertPopupSkin::INNER_PADDING_TOP);
        if (closeButton) {
            closeButton->setActualSize(AlertPopupSkin::CLOSE_SIZE, AlertPopupSkin::CLOSE_SIZE);
            // In a box 401 wide the button starts at 401 - 56 - 8 = 337 and ends at 393, 8 short
            // of the right edge.
            closeButton->setPosition(std::floor(width - AlertPopupSkin::CLOSE_SIZE - 8), 8);
        }
        // The remembered size starts at -1 by -1, so the first layout reports a real size. Later
        // passes at the same size stay silent, which spares the background needless resizing.
        if ((width != m_lastWidth || height != m_lastHeight) && resized) {
            m_lastWidth = width;
            m_lastHeight = height;
            resized(width, height);
        }
    }

private:
    float m_lastWidth = -1, m_lastHeight = -1;
};

// A round button with a cross; darker while pressed.
class CloseButtonLook : public platform::Skin {
public:
    CloseButtonLook() {
        for (const char* s : {"up", "over", "down", "disabled"})
            addState(s);
    }

protected:
    // The drawing reads currentState(), so a state change has to ask for a redraw or the button
    // would keep its old colour.
    void stateChanged(const std::string&, const std::string&) override { invalidateDisplayList(); }
    void updateDisplayList(float width, float height) override {
        const bool down = currentState() == "down";
        graphics().clear();
        graphics().fillEllipse(0, 0, width, height, 0xFFFFFF, 1);
        graphics().fillEllipse(3, 3, width - 6, height - 6, down ? 0x7A1B1B : 0xB02A2A, 1);
        // Insets the cross in proportion to the button: at 56 wide m is 17.92, and the arms run
        // from 17.92 to 38.08.
        const float m = width * 0.32f;
        graphics().line(m, m, width - m, height - m, 5, 0xFFFFFF, 1);
        graphics().line(width - m, m, m, height - m, 5, 0xFFFFFF, 1);
    }
};

} // namespace

AlertPopupSkin::AlertPopupSkin() {
    addState("disabled");
    addState("normal");
}

AlertPopupSkin::~AlertPopupSkin() = default;

void AlertPopupSkin::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
    // A layout made before the scaler arrived used a scale of 1; this asks for a new one with the
    // real ratio.
    invalidateDisplayList();
}

void AlertPopupSkin::createChildren() {
    m_popupBack = std::make_shared<platform::Shape>();
    addChild(m_popupBack);

    auto content = std::make_shared<AlertContentGroup>();
    m_popupContent = content;
    m_backgroundImage = std::make_shared<platform::Group>();
    m_contentGroup = std::make_shared<platform::Group>();
    m_closeButton = std::make_shared<platform::Button>();
    m_closeButton->setSkinFactory([] { return std::make_shared<CloseButtonLook>(); });
    content->slot = m_contentGroup;
    content->closeButton = m_closeButton;
    content->resized = [this](float w, float h) { resizeBackground(w, h); };
    // The order of adding is the drawing order: background at the back, then the text slot, then
    // the close button on top.
    m_popupContent->addChild(m_backgroundImage);
    m_popupContent->addChild(m_contentGroup);
    m_popupContent->addChild(m_closeButton);
    addChild(m_popupContent);

    setPart(POPUP_BACK, m_popupBack);
    setPart(POPUP_CONTENT, m_popupContent);
    // AlertPopup registers a part of this name as required and adds its label to this group in
    // partAdded, so the two names must stay equal.
    setPart(CONTENT_GROUP, m_contentGroup);
    setPart(BACKGROUND_IMAGE, m_backgroundImage);
    setPart(CLOSE_BUTTON, m_closeButton);

    // A new picture of the background for this box, cut in nine around its centre slice.
    m_background = std::make_shared<platform::NineSlice>();
    m_background->setSmoothing(true);
    m_background->setScaleGrid(platform::Rect{GRID_X, GRID_Y, GRID_WIDTH, GRID_HEIGHT});
    m_background->setBundleSource("assets", BACKGROUND_KEY);
    // Gives the background a starting size; from then on the resized callback keeps it equal to
    // the box.
    resizeBackground(m_popupContent->width(), m_popupContent->height());
    m_backgroundImage->addChild(m_background);

    // One tap, one close: the button's tap does not also count as a tap on the box.
    m_listeners += m_closeButton->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event& e) {
        e.stopPropagation();
        if (auto box = std::dynamic_pointer_cast<AlertPopup>(hostComponent())) box->close();
    });

    m_completeEffect = std::make_shared<platform::Parallel>();
    auto grow = std::make_shared<platform::Scale>(m_popupContent);
    grow->scaleXFrom = grow->scaleYFrom = 0.6f;
    grow->setDuration(700);
    grow->setEaser(platform::Easing::elastic(platform::EaseMode::Out, 1.0, 0.4));
    // The fade holds the box weakly, so its function does not keep the box alive and does nothing
    // once the box is gone.
    std::weak_ptr<platform::Group> weakContent = m_popupContent;
    auto fadeIn = std::make_shared<platform::Animate>(
        [weakContent](double a) {
            if (auto c = weakContent.lock()) c->setAlpha(float(a));
        },
        0.0, 1.0);
    fadeIn->setOwner(m_popupContent);
    fadeIn->setDuration(200);
    m_completeEffect->addChild(grow);
    m_completeEffect->addChild(fadeIn);
}

// Sizes the box to its preference, scales it, then centres the scaled result. A 401 by 176 box at
// ratio 2 on a 1000 by 800 area covers 802 by 352 and lands at (99, 224). Rounding down keeps the
// position on whole pixels.
void AlertPopupSkin::updateDisplayList(float width, float height) {
    m_popupBack->graphics().clear();
    m_popupBack->graphics().fillRect(0, 0, width, height, BACK_COLOR, BACK_ALPHA);
    const float pw = m_popupContent->preferredWidth();
    const float ph = m_popupContent->preferredHeight();
    m_popupContent->setActualSize(pw, ph);
    const double ratio = scaler ? scaler->ratioMin() : 1.0;
    // Without a scaler, or with a ratio of zero or less, the box keeps its natural size rather
    // than vanishing or being mirrored.
    const float scale = float(ratio > 0 ? ratio : 1.0);
    m_popupContent->setScale(scale);
    m_popupContent->setPosition(std::floor((width - pw * scale) / 2), std::floor((height - ph * scale) / 2));
}

void AlertPopupSkin::resizeBackground(float width, float height) {
    // The content group can report a size before createChildren has made the background.
    if (!m_background) return;
    m_background->setSize(width, height);
}

} // namespace kivora::lumenfind
