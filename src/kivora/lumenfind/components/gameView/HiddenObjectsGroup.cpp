/*
 * Shows what is to be found in the current level, through one of three holders chosen by the
 * level's mode. Each mode is a view state whose entry puts its holder into the container and whose
 * exit takes it out. applyRecord picks the state when the record changes, while refreshList copies
 * the record's current set into m_dataProvider and showList hands that to the image or word
 * holder. Set-change events go straight to refreshList.
 */
#include "kivora/lumenfind/components/gameView/HiddenObjectsGroup.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/gameView/imageMode/ImagePreviewHolder.h"
#include "kivora/lumenfind/components/gameView/letterMode/LetterPreviewHolder.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreviewHolder.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "platform/inject/BeanContext.h"

namespace kivora::lumenfind {

HiddenObjectsGroup::HiddenObjectsGroup() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    m_container = std::make_shared<platform::Group>();
    m_container->setName("container");
    addModeState(IMAGE_MODE, m_imageHolder);
    addModeState(WORD_MODE, m_wordHolder);
    addModeState(LETTER_MODE, m_letterHolder);
}

HiddenObjectsGroup::~HiddenObjectsGroup() = default;

// The holder is taken by reference to the member itself, so the one made on first entry is kept
// and reused on later entries. The requires checks let one template serve holders that lack
// showRecord or setDataProvider.
template <typename H> void HiddenObjectsGroup::addModeState(const char* state, std::shared_ptr<H>& holder) {
    addState(state);
    addStateOverride(
        state,
        [this, &holder] {
            if (!holder) holder = std::make_shared<H>();
            // Named before it joins the display: its set-up reads the record.
            if constexpr (requires { holder->showRecord(m_record); }) holder->showRecord(record());
            m_container->addChildAt(holder, 0);
            if constexpr (requires { holder->setDataProvider(m_dataProvider); })
                holder->setDataProvider(m_dataProvider);
        },
        [this, &holder] {
            // The parent check makes leaving harmless when the holder was never made or now sits
            // elsewhere.
            if (holder && holder->parent().get() == m_container.get()) m_container->removeChild(holder);
        });
}

void HiddenObjectsGroup::createChildren() {
    addChild(m_container);
}

void HiddenObjectsGroup::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
}

// A record named before set-up was only stored by showRecord; applyRecord picks it up here, once
// initialize has run.
void HiddenObjectsGroup::postConstruct() {
    addHandler<LevelEvent>(LevelEvent::SET_CHANGED, [this](LevelEvent&) { refreshList(); });
    initialize();
    applyRecord();
}

// A record named through showRecord wins over the game's current level; naming null returns to the
// latter.
std::shared_ptr<ILevelData> HiddenObjectsGroup::record() const {
    if (m_record) return m_record;
    return m_gameData ? m_gameData->currentLevelData() : nullptr;
}

void HiddenObjectsGroup::showRecord(std::shared_ptr<ILevelData> record) {
    m_record = std::move(record);
    if (isSetUp()) applyRecord();
}

void HiddenObjectsGroup::applyRecord() {
    auto shown = record();
    if (shown != m_listRecord) {
        // The list of another play must not stay on screen while this play's set is formed.
        m_listRecord = shown;
        m_dataProvider.clear();
        showList();
    }
    const int mode = shown ? shown->mode() : LevelConstants::MODE_IMAGE;
    const char* state = mode == LevelConstants::MODE_WORD     ? WORD_MODE
                        : mode == LevelConstants::MODE_LETTER ? LETTER_MODE
                                                              : IMAGE_MODE;
    // Read before the switch, since afterwards the two would match and a newly entered holder
    // would be told its record twice.
    const bool entering = currentState() != state;
    setCurrentState(state);
    // A holder kept in its state learns the record here; one entering it learnt it on the way in.
    if (!entering) {
        if (mode == LevelConstants::MODE_LETTER && m_letterHolder) m_letterHolder->showRecord(shown);
        if (mode == LevelConstants::MODE_WORD && m_wordHolder) m_wordHolder->showRecord(shown);
    }
    // showList serves only the image and word holders, so letter mode needs no list from here.
    if (mode != LevelConstants::MODE_LETTER) refreshList();
}

void HiddenObjectsGroup::refreshList() {
    auto shown = record();
    // A set change that arrives before applyRecord has taken up the new record is ignored;
    // applyRecord then fetches the set itself.
    if (!shown || shown != m_listRecord) return;
    const auto& set = shown->currentSet();
    // No set (a play that ended) or an empty one: keep what is shown.
    if (!set || set->empty()) return;
    m_dataProvider = *set;
    showList();
}

void HiddenObjectsGroup::showList() {
    if (currentState() == IMAGE_MODE && m_imageHolder) m_imageHolder->setDataProvider(m_dataProvider);
    if (currentState() == WORD_MODE && m_wordHolder) m_wordHolder->setDataProvider(m_dataProvider);
}

} // namespace kivora::lumenfind
