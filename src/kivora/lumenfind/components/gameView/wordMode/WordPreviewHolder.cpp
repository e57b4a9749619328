/*
 * Shows the sought words as a vertical list of WordPreview entries and works out the one scale
 * that fits every word of the level. The scale travels through the shared float behind m_fitScale:
 * recordLongestWord writes it, and the list's item factory reads it for each entry it makes. A
 * record therefore has to be in place, through showRecord or the game data, before setDataProvider
 * fills the list. The same step stores the longest word's length in the game data, which each
 * WordPreview reads in its own postConstruct.
 */
#include "kivora/lumenfind/components/gameView/wordMode/WordPreviewHolder.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreview.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/List.h"
#include "platform/ui/VerticalLayout.h"

#include <algorithm>

namespace kivora::lumenfind {

WordPreviewHolder::WordPreviewHolder() {
    m_dataGroup = std::make_shared<platform::List>();
    m_dataGroup->setName("dataGroup");
    auto layout = std::make_shared<platform::VerticalLayout>();
    layout->setGap(ROW_GAP);
    m_dataGroup->setLayout(layout);
    // Captures the pointer, not the number: a scale recorded after this constructor still reaches
    // entries made later.
    m_dataGroup->setItemRendererFactory(
        [fit = m_fitScale](const std::any& item) -> std::shared_ptr<platform::DisplayObject> {
            auto preview = std::make_shared<WordPreview>();
            preview->setLevelFitScale(*fit);
            preview->setData(item);
            return preview;
        });
    m_dataGroup->setX(LIST_X);
    m_dataGroup->setY(LIST_Y);
}

WordPreviewHolder::~WordPreviewHolder() = default;

void WordPreviewHolder::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
}

// Null entries are skipped and an empty list gives 0, which WordPreview::wordScaleFor turns into
// scale 1.
int WordPreviewHolder::longestLiteral(const HiddenObjectList& objects) {
    std::size_t longest = 0;
    for (const auto& object : objects)
        if (object && object->literal().size() > longest) longest = object->literal().size();
    return int(longest);
}

// Lays out a label for each word to measure it. With a ROOM of 324, a widest word of 405 gives
// 0.8, while one of 300 gives 1.
float WordPreviewHolder::fitScaleFor(const HiddenObjectList& objects) {
    float widest = 0;
    for (const auto& object : objects)
        if (object) widest = std::max(widest, WordPreview::naturalWidth(object->literal()));
    return widest > WordPreview::ROOM ? WordPreview::ROOM / widest : 1.0f;
}

void WordPreviewHolder::postConstruct() {
    recordLongestWord();
}

void WordPreviewHolder::showRecord(std::shared_ptr<ILevelData> record) {
    m_record = std::move(record);
    // Before set-up the record is only kept; postConstruct then does the recording.
    if (isSetUp()) recordLongestWord();
}

void WordPreviewHolder::recordLongestWord() {
    // Every object of the level counts, not only the sought set: all words share one scale.
    if (!m_gameData) return;
    auto record = m_record ? m_record : m_gameData->currentLevelData();
    if (!record) return;
    m_gameData->setLongestWordLen(longestLiteral(record->objects()));
    *m_fitScale = fitScaleFor(record->objects());
}

void WordPreviewHolder::createChildren() {
    m_background = std::make_shared<platform::Bitmap>();
    m_background->setBundleSource(SkinAssets::WORD_HOLDER_BACKGROUND.bundle(),
                                  SkinAssets::WORD_HOLDER_BACKGROUND.key());
    m_background->setMouseEnabled(false);
    addChild(m_background);
    addChild(m_dataGroup);
}

void WordPreviewHolder::fitList() {
    // A full set of entries is taller than the holder's picture: the list shrinks to stay on it.
    const auto n = float(m_dataProvider.size());
    const float height = n * WordPreview::HEIGHT + std::max(0.0f, n - 1) * ROW_GAP;
    const float roomH = BACKGROUND_HEIGHT - 2 * LIST_Y, roomW = BACKGROUND_WIDTH - 2 * LIST_X;
    // The tighter of width and height wins. Six entries are 6 * 79 + 5 * 2 = 484 high against 420
    // of room, giving about 0.87; five are 403 high, so the width decides with 320 / 340, about
    // 0.94. The zero test keeps an empty list from dividing by zero.
    const float scale = std::min({1.0f, roomW / WordPreview::WIDTH, height > 0 ? roomH / height : 1.0f});
    m_dataGroup->setScale(scale);
    m_dataGroup->setX((BACKGROUND_WIDTH - WordPreview::WIDTH * scale) / 2);
}

void WordPreviewHolder::setDataProvider(const HiddenObjectList& list) {
    // An equal list still goes through while the list component is empty, so a first fill is not
    // skipped.
    if (list == m_dataProvider && !m_dataGroup->dataProvider().empty()) return;
    m_dataProvider = list;
    m_dataGroup->setDataProvider(std::vector<std::any>(list.begin(), list.end()));
    fitList();
}

} // namespace kivora::lumenfind
