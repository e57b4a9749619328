#include "kivora/lumenfind/components/gameView/wordMode/WordPreview.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/Shape.h"
#include "platform/inject/BeanContext.h"

#include <algorithm>

namespace kivora::lumenfind {

namespace {
std::shared_ptr<LMFLabel> makeWordLabel() {
    auto label = std::make_shared<LMFLabel>();
    label->setName("bitmapText");
    label->setWidth(WordPreview::WIDTH);
    label->setFontSize(WordPreview::FONT_SIZE);
    // Dark on the light entry: a white word on it can hardly be read.
    label->setStyle("color", WordPreview::WORD_COLOR);
    label->setMouseEnabled(false);
    return label;
}

// Laid out now and kept on one line: a wrapped word would run into the next entry.
std::shared_ptr<platform::Label> oneLine(LMFLabel& label) {
    label.validateNow();
    auto text = label.textDisplay();
    if (text) text->setMultiline(false);
    return text;
}
} // namespace

WordPreview::WordPreview() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    m_bitmapText = makeWordLabel();
}

WordPreview::~WordPreview() = default;

void WordPreview::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
}

float WordPreview::wordScaleFor(int longestWordLen) {
    if (longestWordLen <= 0) return 1;
    const float s = WORD_WIDTH / (UNITS_PER_CHARACTER * float(longestWordLen));
    return s < 1 ? s : 1;
}

void WordPreview::postConstruct() {
    m_wordScale = wordScaleFor(m_gameData ? m_gameData->longestWordLen() : 0);
    placeWord();
}

void WordPreview::setLevelFitScale(float scale) {
    if (scale == m_levelFitScale) return;
    m_levelFitScale = scale;
    placeWord();
}

float WordPreview::shownScale() const {
    return std::min(m_wordScale, m_levelFitScale);
}

float WordPreview::naturalWidth(const std::string& word) {
    auto label = makeWordLabel();
    label->setText(word);
    auto text = oneLine(*label);
    return text ? text->measuredWidth() : 0;
}

void WordPreview::placeWord() {
    // One scale for every word of the level, so that no word looks more important than another.
    const float scale = shownScale();
    oneLine(*m_bitmapText);
    // Scaled about the middle so that the word stays centred in the entry.
    m_bitmapText->setScale(scale);
    m_bitmapText->setX((WIDTH - WIDTH * scale) / 2);
    m_bitmapText->setY((HEIGHT - m_bitmapText->height() * scale) / 2);
}

void WordPreview::createChildren() {
    m_background = std::make_shared<platform::Bitmap>();
    m_background->setBundleSource(SkinAssets::WORD_PREVIEW_BACKGROUND.bundle(),
                                  SkinAssets::WORD_PREVIEW_BACKGROUND.key());
    m_background->setMouseEnabled(false);
    m_background->setSize(WIDTH, HEIGHT);
    addChild(m_background);
    addChild(m_bitmapText);
    m_frame = std::make_shared<platform::Shape>();
    m_frame->graphics().line(0, HEIGHT - 1, WIDTH, HEIGHT - 1, 2, 0xFFFFFF, 0.4f);
    m_frame->setMouseEnabled(false);
    addChild(m_frame);
}

void WordPreview::showObject() {
    m_bitmapText->setText(data()->literal());
    placeWord();
}

} // namespace kivora::lumenfind
