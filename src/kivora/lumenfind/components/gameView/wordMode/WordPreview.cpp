#include "kivora/lumenfind/components/gameView/wordMode/WordPreview.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/Shape.h"
#include "platform/inject/BeanContext.h"

namespace kivora::lumenfind {

WordPreview::WordPreview() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    m_bitmapText = std::make_shared<LMFLabel>();
    m_bitmapText->setName("bitmapText");
    m_bitmapText->setWidth(WIDTH);
    m_bitmapText->setFontSize(FONT_SIZE);
    // Dark on the light entry: a white word on it can hardly be read.
    m_bitmapText->setStyle("color", WORD_COLOR);
    m_bitmapText->setMouseEnabled(false);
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
    // Scaled about the middle so that the word stays centred in the entry.
    placeWord();
}

void WordPreview::placeWord() {
    // The level's scale, unless this word would still leave its entry (a font wider than the
    // character allowance of the scale): then this word alone is drawn smaller.
    float scale = m_wordScale;
    m_bitmapText->validateNow();
    if (auto text = m_bitmapText->textDisplay()) {
        // One line: a wrapped word would run into the next entry.
        text->setMultiline(false);
        const float drawn = text->measuredWidth() * scale;
        if (drawn > WIDTH - 2 * PADDING) scale *= (WIDTH - 2 * PADDING) / drawn;
    }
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
