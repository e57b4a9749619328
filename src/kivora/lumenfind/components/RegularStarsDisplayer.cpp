/*
 * Shows a star and the text "earned/possible" in one centred row. Injection supplies the game data
 * and the level list, and each setter ends in refresh, which writes the text only when both are
 * present. After that the game data's change event keeps the count current. The theme's look hangs
 * on view states: the constructor registers them and createChildren picks one.
 */
#include "kivora/lumenfind/components/RegularStarsDisplayer.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/PictureEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/HorizontalLayout.h"

#include <cmath>

namespace kivora::lumenfind {

RegularStarsDisplayer::RegularStarsDisplayer()
    : m_star(SkinAssets::STAR_FULL.instantiateBitmap()), m_label(std::make_shared<LMFLabel>()) {
    m_star->setSmoothing(true);
    // The row is measured again once the star has its size.
    m_starReady = m_star->addEventListener(platform::PictureEvent::READY, [this](platform::Event&) {
        invalidateSize();
        invalidateDisplayList();
    });
    addState(SkinAssets::SKIN_BLUE);
    addState(SkinAssets::SKIN_STEAMPUNK);
    // Steampunk sets the count in the theme's serif face, stretched sideways.
    std::weak_ptr<LMFLabel> label = m_label;
    // The first function dresses the label on entering the state and the second undoes exactly
    // that on leaving. Both hold the label weakly, so the stored overrides do not keep it alive.
    addStateOverride(
        SkinAssets::SKIN_STEAMPUNK,
        [label] {
            if (auto l = label.lock()) {
                l->setStyle("fontFamily", LabelAssets::fontFamily(SkinAssets::SKIN_STEAMPUNK));
                // The qualified name calls the base version directly, passing by any override of
                // setScaleX in the label's own class.
                l->platform::DisplayObject::setScaleX(STEAMPUNK_LABEL_STRETCH);
            }
        },
        [label] {
            if (auto l = label.lock()) {
                l->clearStyle("fontFamily");
                l->platform::DisplayObject::setScaleX(1);
            }
        });
}

RegularStarsDisplayer::~RegularStarsDisplayer() = default;

// With 54 levels and 7 stars earned this gives "7/162", or "7/108" when juniorEnabled is set, as a
// level then counts 2 stars instead of 3.
std::string RegularStarsDisplayer::getStarsDisplayed(int starsEarned, const ILevelList& levelList) {
    const int perLevel = LMFGlobals::juniorEnabled ? 2 : 3;
    return std::to_string(starsEarned) + "/" + std::to_string(levelList.totalLevels() * perLevel);
}

void RegularStarsDisplayer::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    m_label->inject(context);
    // On a first injection this call writes no text, because the level list is still null; the
    // next one does.
    setGameData(context.get<IGameData>());
    setLevelList(context.get<ILevelList>());
}

void RegularStarsDisplayer::setGameData(std::shared_ptr<IGameData> gameData) {
    m_gameData = std::move(gameData);
    // Dropped before the new subscription, so a replaced or null game data object no longer drives
    // this counter.
    m_starsListener.reset();
    if (m_gameData) {
        // weak_from_this needs the counter to be owned by a shared_ptr already, so this cannot
        // move into the constructor.
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        m_starsListener =
            m_gameData->addEventListener(IGameData::STARS_EARNED_CHANGE, [weak](platform::Event&) {
                if (auto self = std::dynamic_pointer_cast<RegularStarsDisplayer>(weak.lock()))
                    self->refresh();
            });
    }
    refresh();
}

void RegularStarsDisplayer::setLevelList(std::shared_ptr<ILevelList> levelList) {
    m_levelList = std::move(levelList);
    refresh();
}

void RegularStarsDisplayer::refresh() {
    // With either source missing the label keeps its last text.
    if (m_gameData && m_levelList)
        m_label->setText(getStarsDisplayed(m_gameData->starsEarned(), *m_levelList));
}

void RegularStarsDisplayer::createChildren() {
    platform::Group::createChildren();
    auto layout = std::make_shared<platform::HorizontalLayout>();
    layout->setVerticalAlign(platform::VerticalAlign::Middle);
    setLayout(layout);
    addChild(m_star);
    addChild(m_label);
    // The theme never changes during a run; an unknown one looks like "blue".
    setCurrentState(SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK ? SkinAssets::SKIN_STEAMPUNK
                                                                            : SkinAssets::SKIN_BLUE);
}

void RegularStarsDisplayer::updateDisplayList(float width, float height) {
    // The base pass must come first: the shift below is added to the positions it gives the
    // children, and contentWidth is read after it. For a width of 200 and content of 151, spare is
    // floor(24.5) = 24; content wider than the group gives a negative spare and is left where it
    // stands.
    platform::Group::updateDisplayList(width, height);
    // The row is also centred sideways when the group is wider than its content.
    const float spare = std::floor((width - contentWidth()) / 2);
    if (spare > 0)
        for (const auto& child : layoutElements())
            child->setX(child->x() + spare);
}

} // namespace kivora::lumenfind
