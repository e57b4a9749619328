#include "kivora/lumenfind/components/gameView/wordMode/WordPreview.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/inject/BeanContext.h"

namespace kivora::lumenfind {

WordPreview::WordPreview() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
    m_bitmapText = std::make_shared<LMFLabel>();
    m_bitmapText->setName("bitmapText");
    m_bitmapText->setWidth(WIDTH);
    m_bitmapText->setY(12);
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
    m_bitmapText->setScale(m_wordScale);
    m_bitmapText->setX((WIDTH - WIDTH * m_wordScale) / 2);
}

void WordPreview::createChildren() {
    m_background = std::make_shared<platform::Bitmap>();
    m_background->setBundleSource(SkinAssets::WORD_PREVIEW_BACKGROUND.bundle(),
                                  SkinAssets::WORD_PREVIEW_BACKGROUND.key());
    m_background->setMouseEnabled(false);
    addChild(m_background);
    addChild(m_bitmapText);
    m_frame = std::make_shared<platform::Shape>();
    m_frame->graphics().line(0, HEIGHT - 1, WIDTH, HEIGHT - 1, 2, 0xFFFFFF, 0.4f);
    m_frame->setMouseEnabled(false);
    addChild(m_frame);
}

void WordPreview::showObject() {
    m_bitmapText->setText(data()->literal());
}

} // namespace kivora::lumenfind
