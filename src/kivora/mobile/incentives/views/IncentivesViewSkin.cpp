/*
 * Builds the children of the rewards frame and refits them on each layout pass. createChildren()
 * adds them back to front and registers five of them under part names. updateDisplayList() first
 * settles the content's scale and announces a change of it, then places the action bar, whose
 * scaled height decides where the scroller starts. fitBackgroundRect() comes last, because it
 * measures the content column once that has been laid out.
 */
#include "kivora/mobile/incentives/views/IncentivesViewSkin.h"

#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/incentives/components/IncentivesActionBar.h"
#include "kivora/mobile/incentives/skins/Assets.h"
#include "kivora/mobile/incentives/skins/ImageButtonSkin.h"
#include "platform/display/Bitmap.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/VScroller.h"
#include "platform/ui/VerticalLayout.h"

#include <algorithm>
#include <cmath>

namespace kivora::mobile::incentives {

IncentivesViewSkin::IncentivesViewSkin() {
    addState("disabled");
    addState("normal");
}

IncentivesViewSkin::~IncentivesViewSkin() = default;

void IncentivesViewSkin::createChildren() {
    m_background = Assets::getImage("BackgroundImage").instantiateBitmap();
    if (m_background) addChild(m_background);

    // The rectangle and the column scroll together; a column taller than the screen scrolls.
    m_scroller = std::make_shared<platform::VScroller>();
    auto scrolled = std::make_shared<platform::Group>();
    m_scroller->setViewport(scrolled);
    m_backgroundRect = std::make_shared<platform::UIComponent>();
    // Added before the content group, the rectangle is drawn beneath it; with the mouse off it
    // takes no clicks itself.
    m_backgroundRect->setMouseEnabled(false);
    scrolled->addChild(m_backgroundRect);
    m_contentGroup = std::make_shared<platform::Group>();
    auto column = std::make_shared<platform::VerticalLayout>();
    column->setGap(10);
    column->setHorizontalAlign(platform::HorizontalAlign::Center);
    m_contentGroup->setLayout(column);
    // Explicit, so that the scroller's own pass keeps the column's width.
    m_contentGroup->setWidth(DESIGN_WIDTH);
    scrolled->addChild(m_contentGroup);
    addChild(m_scroller);

    m_actionBar = std::make_shared<IncentivesActionBar>();
    addChild(m_actionBar);
    m_closeButton = std::make_shared<platform::Button>();
    m_closeButton->setName("closeButton");
    m_closeButton->setSkinFactory([] { return std::make_shared<IncentivesCloseButtonSkin>(); });
    addChild(m_closeButton);

    setPart("actionBar", m_actionBar);
    setPart("closeButton", m_closeButton);
    setPart("scroller", m_scroller);
    setPart("contentGroup", m_contentGroup);
    setPart("backgroundRect", m_backgroundRect);
}

void IncentivesViewSkin::updateDisplayList(float width, float height) {
    // The rewards screen belongs to the network library, which holds the application's facts.
    const auto& facts = FGNetworkContext::current().runtimeFacts();
    // Until the facts report a size, the skin's own size stands in. For 720 by 1280 the ratios are
    // 1.5 and 1.6; the smaller, 1.5, is taken so that neither dimension of the design overflows.
    const double appWidth = facts.applicationWidth() > 0 ? facts.applicationWidth() : width;
    const double appHeight = facts.applicationHeight() > 0 ? facts.applicationHeight() : height;
    double scale = std::min(appWidth / DESIGN_WIDTH, appHeight / DESIGN_HEIGHT);
    // A zero size would shrink the content to nothing; the negated test also turns NaN into 1.
    if (!(scale > 0)) scale = 1;
    if (scale != m_scale) {
        // Stored before the event goes out, so a listener that calls scale() reads the new value.
        m_scale = scale;
        platform::Event changed(SCALE_CHANGE);
        dispatchEvent(changed);
    }
    const float barScale = float(facts.dpi() > 0 ? facts.dpi() / DEFAULT_ACTION_BAR_DPI : 1.0);

    if (m_background) {
        m_background->setPosition(0, 0);
        m_background->setSize(width, height);
    }
    // The bar spans the screen at the density's scale; the close button sits at its right end.
    m_actionBar->setScale(barScale);
    // The size is given before scaling: a width of 720 at barScale 2 becomes 360, which spans 720
    // again once scaled.
    m_actionBar->setActualSize(width / barScale, m_actionBar->preferredHeight());
    m_actionBar->setPosition(0, 0);
    const float barHeight = m_actionBar->preferredHeight() * barScale;
    m_closeButton->setScale(barScale);
    m_closeButton->setActualSize(CLOSE_SIZE, CLOSE_SIZE);
    // At width 720 and barScale 2 the left edge is 720 - 68 * 2 = 584 and the button is 112 wide,
    // leaving 24, the scaled margin, on its right.
    m_closeButton->setPosition(width - (CLOSE_SIZE + MARGIN) * barScale,
                               (barHeight - CLOSE_SIZE * barScale) / 2);

    // The content: a 480-wide column scaled to fit, centred across the screen below the bar.
    const float s = float(m_scale);
    m_scroller->setPosition(std::floor((width - DESIGN_WIDTH * s) / 2), barHeight);
    m_scroller->setActualSize(DESIGN_WIDTH * s, std::max(0.0f, height - barHeight));
    m_contentGroup->setScale(s);
    m_contentGroup->setPosition(0, MARGIN * s);
    // Laid out now, because fitBackgroundRect() reads the column's preferred size straight
    // afterwards.
    m_contentGroup->validateNow();
    fitBackgroundRect();
}

// Insets the rectangle by 2.5 on each side: a column 480 wide at scale 1.5 gives 720 - 5 = 715,
// shifted right by 2.5. The size is held at 0 or more for an empty column.
void IncentivesViewSkin::fitBackgroundRect() {
    // The rectangle follows the content group's scaled size, each less 5.
    const float w = std::max(0.0f, m_contentGroup->preferredWidth() * m_contentGroup->scaleX() - 5);
    const float h = std::max(0.0f, m_contentGroup->preferredHeight() * m_contentGroup->scaleY() - 5);
    m_backgroundRect->setPosition(m_contentGroup->x() + 2.5f, m_contentGroup->y() + 2.5f);
    m_backgroundRect->setSize(w, h);
    auto& g = m_backgroundRect->graphics();
    // Without the clear, each layout pass would lay another translucent fill over the last one.
    g.clear();
    g.fillRect(0, 0, w, h, RECT_COLOUR, RECT_ALPHA);
}

} // namespace kivora::mobile::incentives
