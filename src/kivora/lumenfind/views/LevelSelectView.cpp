/*
 * Builds a row of level tiles for one mode and keeps its scroll position, arrows and page
 * indicator in step. The constructor assembles the parts, partAdded hangs them in the skin's
 * content group, and postConstruct fills the strip from the catalogue. Pages are counted once both
 * the strip is built and creation is complete, in whichever order those two happen. After that, an
 * arrow click animates the strip, and the end of either a drag or an animation reports the new
 * position to the pager. The strip's width is rounded to whole tiles, and the paging step relies
 * on that.
 */
#include "kivora/lumenfind/views/LevelSelectView.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LevelThumbnailRendererBlue.h"
#include "kivora/lumenfind/components/LevelThumbnailRendererSteampunk.h"
#include "kivora/lumenfind/components/Pager.h"
#include "kivora/lumenfind/events/ViewData.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/skins/ButtonWiring.h"
#include "kivora/lumenfind/views/skins/LevelSelectViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/effects/Animate.h"
#include "platform/effects/Easing.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/ui/HScroller.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/List.h"
#include "platform/ui/TileLayout.h"
#include "platform/ui/VerticalLayout.h"

#include <cmath>
#include <map>

namespace kivora::lumenfind {

namespace {
// Used both for the scroller's height and for the clear window drawn over it; the two have to
// agree for notices to be centred on the visible strip.
constexpr float STRIP_HEIGHT = 270;
constexpr double STEAMPUNK_DOT_FACTOR = 1.2;
} // namespace

// Puts together everything that does not depend on the mode or on injected beans; those are not
// available yet, so records are first read in postConstruct. The listeners capture this and are
// held in m_listeners, which the destructor empties first.
LevelSelectView::LevelSelectView()
    : m_list(std::make_shared<platform::HScroller>()), m_dataGroup(std::make_shared<platform::List>()),
      m_dataGroupLayout(std::make_shared<platform::TileLayout>()),
      m_stripWindow(std::make_shared<platform::Shape>()), m_controls(std::make_shared<platform::Group>()),
      m_pagerLeft(ButtonWiring::sheetButton("pager_left", PAGER_LEFT)),
      m_pagerRight(ButtonWiring::sheetButton("pager_right", PAGER_RIGHT)), m_pager(std::make_shared<Pager>()),
      m_scrollEffect(std::make_shared<platform::Animate>()) {
    addState(SkinAssets::SKIN_BLUE);
    addState(SkinAssets::SKIN_STEAMPUNK);
    // The skin choice is fixed here as the screen's state. makeTile reads the state rather than
    // the current skin, so tiles made later still match the frame around them.
    setCurrentState(SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK ? SkinAssets::SKIN_STEAMPUNK
                                                                            : SkinAssets::SKIN_BLUE);
    setSkinFactory([] { return std::make_shared<LevelSelectViewSkin>(); });
    registerSkinPart(LevelSelectViewSkin::CONTENT_GROUP, true);

    // One row of tiles that grows sideways.
    m_dataGroupLayout->setOrientation(platform::TileOrientation::Columns);
    m_dataGroupLayout->setRequestedRowCount(1);
    m_dataGroupLayout->setHorizontalGap(TILE_GAP);
    m_dataGroupLayout->setVerticalGap(0);
    m_dataGroup->setLayout(m_dataGroupLayout);
    m_dataGroup->setItemRendererFactory([this](const std::any&) { return makeTile(); });
    m_list->setViewport(m_dataGroup);
    // The strip (and so the scroller's bounds) reaches far beyond the screen; a popup centred over it
    // would stand off-screen. This clear window, as large as what is shown, is what notices open over.
    m_stripWindow->setMouseEnabled(false);
    m_list->addChild(m_stripWindow);
    m_list->setHeight(STRIP_HEIGHT);
    m_list->setName("list");

    auto row = std::make_shared<platform::HorizontalLayout>();
    row->setGap(20);
    row->setVerticalAlign(platform::VerticalAlign::Middle);
    m_controls->setLayout(row);
    m_controls->setName("controls");
    m_pager->setGap(PAGER_GAP);
    m_pager->setName("pager");
    // The steampunk page number is larger and set lower on its dot: larger dots hold it.
    if (SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK) {
        m_pager->setScaleFactorX(STEAMPUNK_DOT_FACTOR);
        m_pager->setScaleFactorY(STEAMPUNK_DOT_FACTOR);
    }

    m_scrollEffect->setDuration(SCROLL_MS);
    m_scrollEffect->setEaser(platform::Easing::sine());
    // The setter holds the strip weakly: the effect does not keep it alive through this callback,
    // and a late step after the strip is gone does nothing.
    std::weak_ptr<platform::HScroller> strip = m_list;
    m_scrollEffect->setSetter([strip](double position) {
        if (auto s = strip.lock()) s->setHorizontalScrollPosition(float(position));
    });
    m_scrollEffect->setOwner(m_list);

    m_listeners += m_pagerLeft->addEventListener(
        platform::MouseEvent::CLICK, [this](platform::Event&) { onPagerArrowClicked(PAGER_LEFT); });
    m_listeners += m_pagerRight->addEventListener(
        platform::MouseEvent::CLICK, [this](platform::Event&) { onPagerArrowClicked(PAGER_RIGHT); });
    m_listeners += m_list->addEventListener(platform::HScroller::TOUCH_INTERACTION_END,
                                            [this](platform::Event&) { onTouchInteractionEnd(); });
    m_listeners += m_scrollEffect->addEventListener(platform::EffectEvent::EFFECT_END,
                                                    [this](platform::Event&) { onScrollEffectEnd(); });
    // The target check lets through only this screen's own completion, not one reported for
    // another component.
    m_listeners += addEventListener(CREATION_COMPLETE, [this](platform::Event& e) {
        if (e.target() == this) onCreation();
    });
}

LevelSelectView::~LevelSelectView() {
    // The animation must not outlive the strip it moves; its end notice no longer reaches this screen.
    m_listeners.clear();
    if (m_scrollEffect->isPlaying()) m_scrollEffect->stop();
}

void LevelSelectView::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    levelList = context.get<ILevelList>();
    scaler = context.get<IScaler>();
    gameData = context.get<IGameData>();
}

// Null while there is no skin or when the skin is of another type, so callers test the result
// before using it.
std::shared_ptr<LevelSelectViewSkin> LevelSelectView::frame() const {
    return std::dynamic_pointer_cast<LevelSelectViewSkin>(skin());
}

// The skin's beans are set up while the screen is on stage and torn down again in leftStage; the
// two calls must stay paired.
void LevelSelectView::joinedStage() {
    if (auto s = frame()) RuntimeInjector::setUp(s);
}

void LevelSelectView::leftStage() {
    if (m_scrollEffect->isPlaying()) m_scrollEffect->stop();
    if (auto s = frame()) RuntimeInjector::tearDown(s);
}

// Called by the list as its item renderer factory. The data item is ignored here, because the kind
// of tile depends on the skin alone.
std::shared_ptr<platform::DisplayObject> LevelSelectView::makeTile() const {
    std::shared_ptr<LevelThumbnailRenderer> tile;
    if (currentState() == SkinAssets::SKIN_STEAMPUNK)
        tile = std::make_shared<LevelThumbnailRendererSteampunk>();
    else
        tile = std::make_shared<LevelThumbnailRendererBlue>();
    // Notices are placed over the visible window instead of the tile's own, possibly scrolled,
    // surroundings.
    tile->setPopupParent(m_stripWindow);
    return tile;
}

std::shared_ptr<ILevelData> LevelSelectView::comingSoonRecord(int mode,
                                                              const std::shared_ptr<ILevelData>& first) {
    struct Kept {
        std::weak_ptr<ILevelData> source;
        std::shared_ptr<ILevelData> copy;
    };
    // Per mode, for the whole run; a catalogue built anew (a new run in the same process) gets new copies.
    static std::map<int, Kept> kept;
    // The source is held weakly, so the cache does not keep an old catalogue's record alive. An
    // expired source locks to null and cannot equal the non-null record passed in, which forces a
    // fresh copy.
    auto& entry = kept[mode];
    if (entry.copy && entry.source.lock() == first) return entry.copy;
    entry.source = first;
    entry.copy = first->clone();
    // The flag goes on the clone; set on the source, it would turn the mode's real first level
    // into a coming-soon tile. A null clone is not reused, so the next call tries again.
    if (entry.copy) entry.copy->setFakeButtonForComingSoon(true);
    return entry.copy;
}

// Modes other than 1 and 2 are reported as image mode, including the default 0 of a screen opened
// without a mode.
std::string LevelSelectView::screenName(int mode) {
    switch (mode) {
    case 1:
        return "Word Level Select";
    case 2:
        return "Bonus Level Select";
    default:
        return "Image Level Select";
    }
}

void LevelSelectView::postConstruct() {
    // Each showing of this screen is a new screen, but the set-up may run again after a re-add.
    if (m_stripBuilt) return;
    m_dataProvider.reset();
    if (const auto* data = dataAs<ViewData>(); data && data->mode) m_mode = *data->mode;

    const LevelDataList* records = levelList ? levelList->getArrayOfLevelsByMode(m_mode) : nullptr;
    if (!records) {
        platform::Log::warning("levelselect", "no level list for mode " + std::to_string(m_mode));
    } else {
        // This is a copy of the list, so adding the coming-soon record below does not lengthen the
        // catalogue's own list.
        m_dataProvider = *records;
        // A level missing from the build leaves the strip without its coming-soon tile.
        const std::size_t full = std::size_t(levelList->levelsPerMode() + levelList->promoLevelsPerMode());
        // With 20 levels and 5 promo levels per mode, for example, only a list of exactly 25
        // records gets the extra tile.
        if (records->size() == full && !records->empty() && records->front())
            if (auto comingSoon = comingSoonRecord(m_mode, records->front()))
                m_dataProvider->push_back(std::move(comingSoon));
    }

    // Null records get no tile, so the list can hold fewer items than dataProvider() reports.
    std::vector<std::any> items;
    if (m_dataProvider)
        for (const auto& record : *m_dataProvider)
            if (record) items.emplace_back(record);
    m_dataGroup->setDataProvider(std::move(items));
    platform::Event change(DATA_PROVIDER_CHANGE);
    dispatchEvent(change);
    // Set even when no records were found: a repeated set-up then neither builds the strip again
    // nor logs the screen twice.
    m_stripBuilt = true;

    kivora::mobile::FGEvents::view(screenName(m_mode));
    countPages();
}

// Only the content group matters here. The strip is added before the controls, and the left arrow,
// pager and right arrow follow one another in the row.
void LevelSelectView::partAdded(const std::string& name,
                                const std::shared_ptr<platform::DisplayObject>& instance) {
    BeanView::partAdded(name, instance);
    if (name != LevelSelectViewSkin::CONTENT_GROUP) return;
    auto content = std::dynamic_pointer_cast<platform::Group>(instance);
    if (!content) return;
    content->addChild(m_list);
    m_controls->addChild(m_pagerLeft);
    m_controls->addChild(m_pager);
    m_controls->addChild(m_pagerRight);
    content->addChild(m_controls);
}

void LevelSelectView::updateDisplayList(float width, float height) {
    BeanView::updateDisplayList(width, height);
    auto s = frame();
    if (!s) return;
    // The strip fills the content area between its paddings.
    const float scale = s->contentScale();
    const auto& layout = s->contentLayout();
    // The given width is in screen units, while the strip lives inside the scaled content: a width
    // of 1000 at scale 2 with paddings of 20 leaves 500 - 40 = 460.
    float stripWidth = width / scale - layout->paddingLeft() - layout->paddingRight();
    // A whole number of tiles: a page then starts at a tile and no tile is cut at either edge.
    if (m_dataGroup->numChildren() > 0) {
        auto tile = std::dynamic_pointer_cast<platform::UIComponent>(m_dataGroup->getChildAt(0));
        const float pitch = tile ? tile->preferredWidth() + TILE_GAP : 0;
        // N tiles have only N - 1 gaps, hence the gap added before the division and taken off
        // after it. With tiles of 200 the pitch is 230, and a width of 950 gives floor(980 / 230)
        // = 4 tiles, or 890. A tile without a width yet, or a strip narrower than one pitch,
        // leaves the width as it is.
        if (pitch > TILE_GAP && stripWidth > pitch)
            stripWidth = std::floor((stripWidth + TILE_GAP) / pitch) * pitch - TILE_GAP;
    }
    // An unchanged width is not set again, which spares a redraw of the window on each layout
    // pass.
    if (stripWidth > 0 && m_list->width() != stripWidth) {
        m_list->setWidth(stripWidth);
        m_stripWindow->graphics().clear();
        m_stripWindow->graphics().fillRect(0, 0, stripWidth, STRIP_HEIGHT, 0x000000, 0);
    }
}

void LevelSelectView::onCreation() {
    m_created = true;
    countPages();
}

void LevelSelectView::countPages() {
    // Once per screen, when it is complete and its strip is built.
    if (m_pagesCounted || !m_created || !m_stripBuilt) return;
    auto s = frame();
    if (!s) return;
    // Set before validateNow, so that a call arriving during that layout pass stops at the guard
    // above.
    m_pagesCounted = true;
    // The content width is read just below and has to come from a finished layout.
    validateNow();
    const auto& content = s->contentGroup();
    const auto& layout = s->contentLayout();
    const float scaleX = content->scaleX();
    const int padLeft = int(layout->paddingLeft() * scaleX);
    const int padRight = int(layout->paddingRight() * scaleX);
    const double w = double(m_list->contentWidth()) * scaleX - padLeft - padRight;
    const double appWidth = scaler ? scaler->width() : double(width());
    // Without a usable width there is one page, rather than a division by zero.
    unsigned pages = 1;
    // A partly filled last page counts as a page: 2500 over a screen of 960 is 2.6, so 3 pages.
    if (appWidth > 0 && w > 0) pages = unsigned(std::ceil(w / appWidth));
    m_pager->setNumPages(pages);
}

// Clicks during a running animation are dropped, which keeps m_previousPos and m_nextPos
// describing that one movement. With a single page there is nowhere to go.
void LevelSelectView::onPagerArrowClicked(const std::string& arrowId) {
    if (m_scrollEffect->isPlaying() || m_pager->numPages() == 1) return;
    m_previousPos = m_list->horizontalScrollPosition();
    // The window ends at a tile's edge, so one more gap leads to the next tile's start: 890 + 30 =
    // 920, exactly four pitches of 230.
    const double step = double(m_list->visibleWidth()) + double(m_dataGroupLayout->horizontalGap());
    if (arrowId == PAGER_LEFT)
        m_nextPos -= step;
    else if (arrowId == PAGER_RIGHT)
        m_nextPos += step;
    if (m_nextPos < 0) m_nextPos = 0;
    const double max = double(int(m_list->contentWidth() - m_list->visibleWidth()));
    if (m_nextPos > max) m_nextPos = max;
    // At either end the clamped target equals the present position and no animation starts. With a
    // content width of 2730 and a window of 890 the last position is 1840.
    if (m_nextPos != m_previousPos) {
        m_scrollEffect->setFrom(m_previousPos);
        m_scrollEffect->setTo(m_nextPos);
        m_scrollEffect->play();
    }
}

// Also run after an arrow's animation, so both ways of moving the strip update the pager alike.
void LevelSelectView::onTouchInteractionEnd() {
    // The pager receives a fraction of the scrollable range, not a page number: position 920 in a
    // range of 1840 gives 0.5.
    const double range = double(m_list->contentWidth()) - double(m_list->visibleWidth());
    // A strip no wider than its window has one page: the first.
    m_pager->setValue(range > 0 ? double(m_list->horizontalScrollPosition()) / range : 0.0);
}

void LevelSelectView::onScrollEffectEnd() {
    onTouchInteractionEnd();
}

} // namespace kivora::lumenfind
