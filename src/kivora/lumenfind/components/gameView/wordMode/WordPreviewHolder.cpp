#include "kivora/lumenfind/components/gameView/wordMode/WordPreviewHolder.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreview.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/List.h"
#include "platform/ui/VerticalLayout.h"

namespace kivora::lumenfind {

WordPreviewHolder::WordPreviewHolder() {
    m_dataGroup = std::make_shared<platform::List>();
    m_dataGroup->setName("dataGroup");
    auto layout = std::make_shared<platform::VerticalLayout>();
    layout->setGap(2);
    m_dataGroup->setLayout(layout);
    m_dataGroup->setItemRendererFactory([](const std::any& item) -> std::shared_ptr<platform::DisplayObject> {
        auto preview = std::make_shared<WordPreview>();
        preview->setData(item);
        return preview;
    });
    m_dataGroup->setX(5);
    m_dataGroup->setY(10);
}

WordPreviewHolder::~WordPreviewHolder() = default;

void WordPreviewHolder::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
}

int WordPreviewHolder::longestLiteral(const HiddenObjectList& objects) {
    std::size_t longest = 0;
    for (const auto& object : objects)
        if (object && object->literal().size() > longest) longest = object->literal().size();
    return int(longest);
}

void WordPreviewHolder::postConstruct() {
    recordLongestWord();
}

void WordPreviewHolder::showRecord(std::shared_ptr<ILevelData> record) {
    m_record = std::move(record);
    if (isSetUp()) recordLongestWord();
}

void WordPreviewHolder::recordLongestWord() {
    // Every object of the level counts, not only the sought set: all words share one scale.
    if (!m_gameData) return;
    auto record = m_record ? m_record : m_gameData->currentLevelData();
    if (record) m_gameData->setLongestWordLen(longestLiteral(record->objects()));
}

void WordPreviewHolder::createChildren() {
    m_background = std::make_shared<platform::Bitmap>();
    m_background->setBundleSource(SkinAssets::WORD_HOLDER_BACKGROUND.bundle(),
                                  SkinAssets::WORD_HOLDER_BACKGROUND.key());
    m_background->setMouseEnabled(false);
    addChild(m_background);
    addChild(m_dataGroup);
}

void WordPreviewHolder::setDataProvider(const HiddenObjectList& list) {
    if (list == m_dataProvider && !m_dataGroup->dataProvider().empty()) return;
    m_dataProvider = list;
    m_dataGroup->setDataProvider(std::vector<std::any>(list.begin(), list.end()));
}

} // namespace kivora::lumenfind
