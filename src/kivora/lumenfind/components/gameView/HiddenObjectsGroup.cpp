#include "kivora/lumenfind/components/gameView/HiddenObjectsGroup.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/gameView/imageMode/ImagePreviewHolder.h"
#include "kivora/lumenfind/components/gameView/letterMode/LetterPreviewHolder.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreviewHolder.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/level/LevelEvent.h"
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

template <typename H> void HiddenObjectsGroup::addModeState(const char* state, std::shared_ptr<H>& holder) {
    addState(state);
    addStateOverride(
        state,
        [this, &holder] {
            if (!holder) holder = std::make_shared<H>();
            m_container->addChildAt(holder, 0);
            if constexpr (requires { holder->setDataProvider(m_dataProvider); })
                holder->setDataProvider(m_dataProvider);
        },
        [this, &holder] {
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

void HiddenObjectsGroup::postConstruct() {
    addHandler<LevelEvent>(LevelEvent::SET_CHANGED, [this](LevelEvent&) { refreshList(); });
    initialize();
    auto record = m_gameData ? m_gameData->currentLevelData() : nullptr;
    const int mode = record ? record->mode() : LevelConstants::MODE_IMAGE;
    if (mode == LevelConstants::MODE_WORD)
        setCurrentState(WORD_MODE);
    else if (mode == LevelConstants::MODE_LETTER)
        setCurrentState(LETTER_MODE);
    else
        setCurrentState(IMAGE_MODE);
    if (mode != LevelConstants::MODE_LETTER) refreshList();
}

void HiddenObjectsGroup::refreshList() {
    auto record = m_gameData ? m_gameData->currentLevelData() : nullptr;
    if (!record) return;
    const auto& set = record->currentSet();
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
