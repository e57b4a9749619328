/*
 * Builds a menu frame from a set of options and lays it out from top to bottom: title, content
 * area, bottom bar. createChildren makes only the optional pieces asked for, so the title plate,
 * label and star counter may be null and later steps check for them. Injection passes the beans on
 * to label and counter, after which postConstruct styles the label again and asks for a layout. In
 * the layout the title is shrunk first if it would meet the counter, then the plate is sized round
 * it, and the content area gets the height that remains.
 */
#include "kivora/lumenfind/views/skins/MenuFrameSkin.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/RegularStarsDisplayer.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/skins/ButtonWiring.h"
#include "kivora/lumenfind/views/skins/PellSign.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "platform/display/Bitmap.h"
#include "platform/display/PictureEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

// The options are kept because the pieces are built later, in createChildren; until then the
// getters return null.
MenuFrameSkin::MenuFrameSkin(Options options) : m_options(std::move(options)) {
    addState("disabled");
    addState("normal");
}

MenuFrameSkin::~MenuFrameSkin() = default;

void MenuFrameSkin::createChildren() {
    m_background = SkinAssets::DEFAULT_BACKGROUND.instantiateBitmap();
    m_background->setMouseEnabled(false);
    addChild(m_background);

    m_contentGroup = std::make_shared<platform::Group>();
    addChild(m_contentGroup);
    setPart(CONTENT_GROUP, m_contentGroup);

    // An empty part name means the piece is not made at all, so its pointer stays null. The plate
    // is added before the label so that the words lie on top of it.
    if (!m_options.titlePart.empty()) {
        m_titleImage = SkinAssets::MENU_TITLE_BACKGROUND.instantiateBitmap();
        m_titleImage->setMouseEnabled(false);
        addChild(m_titleImage);
        setPart(m_options.titlePart, m_titleImage);
    }
    if (!m_options.labelPart.empty()) {
        m_label = std::make_shared<LMFLabel>();
        m_label->setText(m_options.labelText);
        m_label->setMouseEnabled(false);
        // The look is applied on joining the stage, through a virtual call that lets a derived
        // frame add its own. The target check ignores events that belong to other objects.
        m_listeners += m_label->addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
            if (e.target() == m_label.get()) onLabelAddedToStage();
        });
        addChild(m_label);
        setPart(m_options.labelPart, m_label);
    }
    if (m_options.stars) {
        m_stars = std::make_shared<RegularStarsDisplayer>();
        addChild(m_stars);
        setPart(STARS, m_stars);
    }

    m_bottomBar = SkinAssets::BOTTOM_BAR.instantiateBitmap();
    m_bottomBar->setMouseEnabled(false);
    addChild(m_bottomBar);
    setPart(BOTTOM_BAR, m_bottomBar);

    m_pellSign = PellSign::make();
    addChild(m_pellSign);
    setPart(PELL_SIGN, m_pellSign);

    m_backButton = ButtonWiring::sheetButton("back");
    // The lambda calls the virtual onBackClick, so a derived frame that overrides it takes over
    // the button without new wiring.
    ButtonWiring::wireClick(m_listeners, *m_backButton, *this, [this] { onBackClick(); });
    addChild(m_backButton);
    setPart(BACK_BUTTON, m_backButton);

    if (m_stars)
        m_listeners +=
            m_stars->star()->addEventListener(platform::PictureEvent::READY, [this](platform::Event&) {
                // The star picture affects the counter's own size, so that is measured again
                // before the frame reads its preferred width to place it and to fit the title.
                m_stars->invalidateSize();
                invalidateDisplayList();
            });
    // Pictures arrive on a later turn: the frame places them again once their size is known.
    m_listeners += m_background->addEventListener(platform::PictureEvent::READY,
                                                  [this](platform::Event&) { invalidateDisplayList(); });
    if (m_titleImage)
        m_listeners += m_titleImage->addEventListener(platform::PictureEvent::READY,
                                                      [this](platform::Event&) { invalidateDisplayList(); });
    m_listeners += m_bottomBar->addEventListener(platform::PictureEvent::READY,
                                                 [this](platform::Event&) { invalidateDisplayList(); });
}

void MenuFrameSkin::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
    // The label and the counter are parts of the frame: they take their beans with it.
    if (m_label) m_label->inject(context);
    if (m_stars) m_stars->inject(context);
}

void MenuFrameSkin::postConstruct() {
    // The label may have joined the stage before its beans bound the theme's filters over the look.
    if (m_label && m_label->isOnStage()) onLabelAddedToStage();
    invalidateDisplayList();
}

// The finite test comes on top of the sign test because infinity passes the latter; NaN fails the
// comparison. The result is therefore positive and finite, and callers may divide by it.
float MenuFrameSkin::ratio() const {
    const double r = scaler ? scaler->ratioMin() : 1.0;
    return r > 0 && std::isfinite(r) ? float(r) : 1.0f;
}

void MenuFrameSkin::onLabelAddedToStage() {
    if (m_label) styleTitleLabel(*m_label);
}

// Other themes return early and keep the label's existing look. Each step sets a fixed value or
// clears, so running it twice changes nothing more; an override that multiplies or adds must take
// care of that itself.
void MenuFrameSkin::styleTitleLabel(LMFLabel& label) {
    if (SkinAssets::currentSkin() != SkinAssets::SKIN_STEAMPUNK) return;
    label.setStyle("fontFamily", LabelAssets::fontFamily(SkinAssets::SKIN_STEAMPUNK));
    label.setStyle("color", 0.0);
    label.clearFilters();
}

// Needs both label and counter, which the caller checks. At ratio 1, a width of 1024 and a counter
// 200 wide, the counter starts at 804 and the room is 2 * (804 - 512 - 24) = 536. A title 670 wide
// in size 50 then drops to 50 * 536 / 670 = 40.
void MenuFrameSkin::fitTitleBeside(float width, float r) {
    // The centred title must end before the stars counter in the corner: a smaller face, not an overlap.
    m_stars->validateNow();
    const float counterLeft = width - m_stars->preferredWidth() - 20 * r;
    // Doubled because the title is centred: whatever it gains on the right it also gains on the
    // left.
    const float room = 2 * (counterLeft - width / 2 - TITLE_PADDING * r);
    // The horizontal scale counts, as a derived frame may stretch the label.
    const float labelWidth = m_label->preferredWidth() * m_label->scaleX();
    // With no room left the title stays as it is, since the formula would give a size of zero or
    // less. Past this line the label width is above zero, so the division holds.
    if (room <= 0 || labelWidth <= room) return;
    const int size = int(std::floor(float(m_label->fontSize()) * room / labelWidth));
    if (size > 0 && size < m_label->fontSize()) {
        m_label->setFontSize(size);
        // The layout reads the label's preferred size right after this call, so the new face must
        // be measured now.
        m_label->validateNow();
    }
}

void MenuFrameSkin::onBackClick() {
    ViewEvent e(m_options.backEvent);
    dispatch(e);
}

void MenuFrameSkin::updateDisplayList(float width, float height) {
    platform::Skin::updateDisplayList(width, height);
    const float r = ratio();
    graphics().clear();
    graphics().fillRect(0, 0, width, height, 0x000000);
    m_background->setPosition(0, 0);
    m_background->setSize(width, height);

    m_bottomBar->setScale(r);
    const float barHeight = m_bottomBar->measuredHeight() * r;
    // The bar keeps its proportions and is centred, unlike the background, which is stretched to
    // the frame.
    m_bottomBar->setPosition(std::floor((width - m_bottomBar->measuredWidth() * r) / 2), height - barHeight);

    m_backButton->setScale(r);
    m_backButton->setPosition(std::floor(20 * r),
                              std::floor(height - m_backButton->preferredHeight() * r - 10 * r));
    PellSign::place(*m_pellSign, width, height, r);

    float titleBottom = 20 * r;
    // Must come before the label is measured below, because it can change the font size that the
    // plate and all heights under it depend on.
    if (m_label && m_stars) fitTitleBeside(width, r);
    const float labelWidth = m_label ? m_label->preferredWidth() * m_label->scaleX() : 0;
    const float labelHeight = m_label ? m_label->preferredHeight() : 0;
    float plateHeight = 0;
    if (m_titleImage) {
        // The plate grows to hold its title; a picture narrower than the words would leave them hanging.
        const float naturalWidth = m_titleImage->measuredWidth(),
                    naturalHeight = m_titleImage->measuredHeight();
        // Padding goes on both sides in width but only half of it above and half below in height.
        // At ratio 1 a 400 by 60 picture with a 500 by 40 title becomes 548 by 64, a scale of 1.37
        // across.
        const float plateWidth = std::max(naturalWidth * r, labelWidth + 2 * TITLE_PADDING * r);
        plateHeight = std::max(naturalHeight * r, labelHeight + TITLE_PADDING * r);
        // Before the picture arrives its size may be zero, which can't be divided by; position and
        // title bottom are still worked out from the label.
        if (naturalWidth > 0 && naturalHeight > 0) {
            m_titleImage->setScaleX(plateWidth / naturalWidth);
            m_titleImage->setScaleY(plateHeight / naturalHeight);
        }
        m_titleImage->setPosition(std::floor((width - plateWidth) / 2), std::floor(20 * r));
        titleBottom = 20 * r + plateHeight;
    }
    if (m_label) {
        m_label->setActualSize(m_label->preferredWidth(), m_label->preferredHeight());
        // Centres the words on the plate, so the example above gives 20 + (64 - 40) / 2 = 32.
        // Without a plate the label hangs at a fixed distance from the top.
        const float y = m_titleImage ? 20 * r + (plateHeight - labelHeight) / 2 : 30 * r;
        m_label->setPosition(std::floor((width - labelWidth) / 2), std::floor(y));
        titleBottom = std::max(titleBottom, y + labelHeight);
    }
    if (m_stars) {
        m_stars->setActualSize(m_stars->preferredWidth(), m_stars->preferredHeight());
        // The counter's preferred width is taken as it is, without the ratio; fitTitleBeside
        // assumes the same, so change both together.
        m_stars->setPosition(std::floor(width - m_stars->preferredWidth() - 20 * r), std::floor(20 * r));
    }

    // The screen's content keeps design coordinates inside the area between title and bottom bar.
    const float top = titleBottom + 10 * r;
    // At least 90 design units stay free at the bottom even if the bar is lower or not loaded. A
    // height of 768 with the title bottom at 84 gives 768 - 94 - 90 = 584; a very low frame gives
    // 0, not a negative height.
    const float areaHeight = std::max(0.0f, height - top - std::max(barHeight, 90 * r));
    m_contentGroup->setScale(r);
    m_contentGroup->setPosition(std::floor((width - DESIGN_WIDTH * r) / 2), std::floor(top));
    // Divided by the ratio because the group is drawn scaled: 300 on screen at 0.5 is 600 in
    // design units.
    m_contentGroup->setActualSize(DESIGN_WIDTH, r > 0 ? areaHeight / r : areaHeight);
}

} // namespace kivora::lumenfind
