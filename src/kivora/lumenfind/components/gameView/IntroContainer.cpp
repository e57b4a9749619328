/*
 * Shows a list of text pages one at a time in a box over a dimmed screen, with a speaker picture
 * beside the text. showContent stores the pages and hands over to changeText, which the page
 * buttons also reach through handleButtons after moving the page index. changeText sets the
 * buttons for the index, puts the page in the label and asks for a new layout, where
 * updateDisplayList places the parts and fitText picks the type size. Stepping past the last page
 * ends in handleClose, as the close button does, and that only dispatches an event.
 */
#include "kivora/lumenfind/components/gameView/IntroContainer.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/resources/ChangeableAssets.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureEvent.h"
#include "platform/display/Shape.h"
#include "platform/inject/BeanContext.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

IntroContainer::IntroContainer() : m_dialogueImage(ChangeableAssets::DIALOGUE_NPC) {}

IntroContainer::~IntroContainer() = default;

void IntroContainer::inject(platform::BeanContext& context) {
    BeanGroup::inject(context);
    gameData = context.get<IGameData>();
    scaler = context.get<IScaler>();
    // The scaler reaches the label whichever comes first: here when the label already exists,
    // otherwise in createChildren.
    if (m_theText && scaler) m_theText->setScaler(scaler);
}

std::shared_ptr<mobile::SpriteSheetButton>
IntroContainer::makeButton(const std::string& name, const std::string& up, const std::string& down) {
    auto button = std::make_shared<mobile::SpriteSheetButton>();
    button->setName(name);
    button->setData(ButtonAssets::getSpriteSheetData());
    button->setStyle("frameUp", up);
    button->setStyle("frameDown", down);
    // shared_from_this needs the box to be held by a shared_ptr already, so buttons cannot be made
    // in the constructor. The handler keeps only a weak pointer, which avoids a cycle from box to
    // button to handler. Locking it keeps the box alive until the tap is handled, even if a
    // listener of the closing event lets go of it.
    std::weak_ptr<IntroContainer> weak = std::static_pointer_cast<IntroContainer>(shared_from_this());
    m_listeners += button->addEventListener(platform::MouseEvent::CLICK, [weak, name](platform::Event&) {
        auto self = weak.lock();
        if (!self) return;
        if (name == CLOSE_BUTTON)
            self->handleClose();
        else
            self->handleButtons(name);
    });
    return button;
}

void IntroContainer::createChildren() {
    // The backdrop takes every tap, so nothing below the box can be touched while it is shown.
    m_backdrop = std::make_shared<platform::Shape>();
    addChild(m_backdrop);

    m_dialogueContainer = std::make_shared<platform::Group>();
    m_dialogueContainer->setName("dialogueContainer");
    m_boxPicture = SkinAssets::DIALOGUE_BACKGROUND.instantiateBitmap();
    m_boxPicture->setMouseEnabled(false);
    m_dialogueContainer->addChild(m_boxPicture);

    m_speaker = std::make_shared<platform::Bitmap>();
    m_speaker->setSmoothing(true);
    m_speaker->setMouseEnabled(false);
    // The picture's size counts as zero until it has loaded, so the layout runs again then to
    // scale the speaker and move the text beside it. The listener is added before the source is
    // set below, so an early notice is not missed.
    m_listeners += m_speaker->addEventListener(platform::PictureEvent::READY,
                                               [this](platform::Event&) { invalidateDisplayList(); });
    m_dialogueContainer->addChild(m_speaker);

    m_theText = std::make_shared<LMFLabel>();
    m_theText->setName("the_text");
    m_theText->setStyle("textAlign", std::string("left"));
    m_theText->setFontSize(TEXT_SIZE);
    m_theText->setMouseEnabled(false);
    if (scaler) m_theText->setScaler(scaler);
    m_dialogueContainer->addChild(m_theText);

    m_buttonLeft = makeButton(BUTTON_LEFT, "dialogue_back_up", "dialogue_back_down");
    m_buttonRight = makeButton(BUTTON_RIGHT, m_rightArrowFrameUp, m_rightArrowFrameDown);
    m_closeButton = makeButton(CLOSE_BUTTON, "dialogue_close_up", "dialogue_close_down");
    m_dialogueContainer->addChild(m_buttonLeft);
    m_dialogueContainer->addChild(m_buttonRight);
    m_dialogueContainer->addChild(m_closeButton);
    addChild(m_dialogueContainer);

    m_speaker->setBundleSource(m_dialogueImage.bundle(), m_dialogueImage.key());
    if (!m_intro.empty()) changeText();
}

// initialize comes first so that changeText finds the buttons and the label. The restart flag must
// be stored before changeText, because an empty page list closes inside that call and the event
// carries the flag. A promoNum of -1 leaves the present picture.
void IntroContainer::showContent(std::vector<std::string> pages, bool restart, int promoNum) {
    initialize();
    m_intro = std::move(pages);
    m_currentPage = 0;
    m_restartNarration = restart;
    changeText();
    if (promoNum != -1) changeImage(promoNum);
}

void IntroContainer::applyRightFrames() {
    if (!m_buttonRight) return;
    m_buttonRight->setStyle("frameUp", m_rightArrowFrameUp);
    m_buttonRight->setStyle("frameDown", m_rightArrowFrameDown);
}

// Does nothing until the children exist. The right button's frames are first set back to the plain
// arrow, so going back from the last page also takes the start frames away.
void IntroContainer::changeText() {
    if (!m_buttonLeft) return;
    m_buttonLeft->setVisible(true);
    m_rightArrowFrameUp = "dialogue_arrow_up";
    m_rightArrowFrameDown = "dialogue_arrow_down";
    if (m_currentPage <= 0) {
        m_currentPage = 0;
        m_buttonLeft->setVisible(false);
    }
    // The size is made signed before the subtraction, so an empty list gives -1 rather than a huge
    // number. Three pages give 2: index 2 shows the start frames and index 3 closes. With no
    // pages, index 0 is already past -1.
    const int last = static_cast<int>(m_intro.size()) - 1;
    if (m_currentPage == last) {
        m_rightArrowFrameUp = "dialogue_start_up";
        m_rightArrowFrameDown = "dialogue_start_down";
    }
    applyRightFrames();
    // An empty page list closes at once too: there is nothing to show.
    if (m_currentPage > last) {
        handleClose();
        return;
    }
    m_theText->setText(formatPage(m_intro[static_cast<std::size_t>(m_currentPage)]));
    invalidateDisplayList();
}

void IntroContainer::fitText(float width, float height) {
    // A long page takes a smaller type so that it stays inside the box.
    const auto& label = m_theText->textDisplay();
    if (!label || width <= 0 || height <= 0) return;
    platform::TextFormat format = label->format();
    // Measuring writes trial sizes into the label's own format, so the format found here is put
    // back before the chosen size is set through LMFLabel. The width is set before measuring
    // because it decides where the lines wrap.
    const platform::TextFormat kept = format;
    label->setWidth(width);
    const auto fits = [&](int size) {
        format.fontSize = float(size);
        label->setFormat(format);
        return label->measuredHeight() <= height;
    };
    // The largest size that fits, else the smallest. Smaller type never takes more lines, so the
    // sizes are halved rather than tried one by one (each size is measured anew the first time).
    int size = TEXT_SIZE;
    if (!fits(size)) {
        int lo = MIN_TEXT_SIZE, hi = TEXT_SIZE; // hi does not fit; lo fits or is the smallest
        // If 21 is the largest size that fits, 26 fails and the middles are 20 (fits), 23 (fails),
        // 21 (fits) and 22 (fails), leaving lo at 21. If nothing fits, hi falls through 20, 17 and
        // 15, and 14 is taken without being measured.
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        size = lo;
    }
    label->setFormat(kept);
    // Each search starts from TEXT_SIZE and not from the size in use, so a short page after a long
    // one gets its large type back.
    if (size != m_theText->fontSize()) m_theText->setFontSize(size);
}

// The first paragraph and each one after a break start with LEADING_SPACES. "A\r\n\nB" becomes A,
// two line feeds, the spaces and B. Breaks at the start or end of a page are turned into an empty
// line too, not trimmed.
std::string IntroContainer::formatPage(const std::string& page) {
    std::string out = LEADING_SPACES;
    for (std::size_t i = 0; i < page.size();) {
        if (page[i] == '\n' || page[i] == '\r') {
            while (i < page.size() && (page[i] == '\n' || page[i] == '\r'))
                ++i;
            out += "\n\n";
            out += LEADING_SPACES;
            continue;
        }
        out += page[i++];
    }
    return out;
}

// The index may leave the page range here by one step; changeText brings -1 back to 0 and takes
// the step past the last page as closing. Other names are ignored.
void IntroContainer::handleButtons(const std::string& buttonId) {
    if (buttonId == BUTTON_RIGHT)
        ++m_currentPage;
    else if (buttonId == BUTTON_LEFT)
        --m_currentPage;
    else
        return;
    changeText();
}

void IntroContainer::handleClose() {
    LevelEvent event(LevelEvent::INTRO_CLOSED, IntroClosed{m_restartNarration});
    dispatch(event);
}

// Numbers other than 1 to 3 keep the present picture. Before the children exist only the choice is
// stored, and createChildren loads it.
void IntroContainer::changeImage(int promoNum) {
    switch (promoNum) {
    case 1:
        m_dialogueImage = ChangeableAssets::PROMO_DIALOGUE_NPC_ONE;
        break;
    case 2:
        m_dialogueImage = ChangeableAssets::PROMO_DIALOGUE_NPC_TWO;
        break;
    case 3:
        m_dialogueImage = ChangeableAssets::PROMO_DIALOGUE_NPC_THREE;
        break;
    default:
        return;
    }
    if (m_speaker) m_speaker->setBundleSource(m_dialogueImage.bundle(), m_dialogueImage.key());
}

void IntroContainer::updateDisplayList(float width, float height) {
    platform::Group::updateDisplayList(width, height);
    m_backdrop->graphics().clear();
    m_backdrop->graphics().fillRect(0, 0, width, height, BACKDROP_COLOR, BACKDROP_ALPHA);

    // A 1024 by 768 screen gives a box of 820 by 300, since both limits apply, placed at x 102 and
    // y 429.
    const float boxW = std::floor(std::min(width * 0.85f, 820.0f));
    const float boxH = std::floor(std::min(height * 0.5f, 300.0f));
    m_dialogueContainer->setPosition(std::floor((width - boxW) / 2),
                                     std::floor(height - boxH - height * 0.05f));
    m_dialogueContainer->setActualSize(boxW, boxH);
    m_boxPicture->setSize(boxW, boxH);

    // The speaker keeps its proportions, as tall as most of the box, at its left.
    const float speakerH = boxH * 0.9f;
    float speakerW = 0;
    // Without a loaded picture this avoids a division by zero, and the text starts at 36. In a box
    // 300 high, a picture of 200 by 540 is scaled by 0.5 to 100 wide, and the text starts at 136.
    if (m_speaker->sourceHeight() > 0) {
        const float s = speakerH / float(m_speaker->sourceHeight());
        speakerW = float(m_speaker->sourceWidth()) * s;
        m_speaker->setScale(s);
    }
    m_speaker->setPosition(16, std::floor(boxH - speakerH));

    const float margin = 20;
    const float textX = 16 + speakerW + margin;
    const float buttonH = std::max(m_buttonRight->preferredHeight(), m_buttonLeft->preferredHeight());
    m_theText->setPosition(textX, margin + m_closeButton->preferredHeight() / 2);
    // The text ends left of the close button, which stands in the box's top right corner.
    m_theText->setWidth(std::max(0.0f, boxW - textX - m_closeButton->preferredWidth() - 8 - margin));
    // The text ends 8 above the page buttons, which stand 12 from the bottom, against the margin
    // of 20 here. In a very small box the height stops at 0, and fitText then leaves the size
    // alone.
    m_theText->setHeight(std::max(0.0f, boxH - m_theText->y() - buttonH - margin));
    fitText(m_theText->width(), m_theText->height());

    m_closeButton->setPosition(boxW - m_closeButton->preferredWidth() - 8, 8);
    const float by = boxH - buttonH - 12;
    m_buttonRight->setPosition(boxW - m_buttonRight->preferredWidth() - margin, by);
    // Placed from the right button's x, so the right button has to be positioned first.
    m_buttonLeft->setPosition(m_buttonRight->x() - m_buttonLeft->preferredWidth() - 12, by);
}

} // namespace kivora::lumenfind
