/*
 * Draws one letter tile: the first character of the object's literal, in upper case, over a tile
 * picture, with a check image tied to the found state. showObject() measures the letter at the
 * full font size and shrinks it only if it is wider than the tile. The label is made in the
 * constructor, so it can be filled before createChildren() adds it to the display.
 */
#include "kivora/lumenfind/components/gameView/letterMode/LetterPreview.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "platform/display/Bitmap.h"
#include "platform/inject/BeanContext.h"

#include <cctype>

namespace kivora::lumenfind {

LetterPreview::LetterPreview() {
    setWidth(SIZE);
    setHeight(SIZE);
    m_bitmapText = std::make_shared<LMFLabel>();
    m_bitmapText->setName("bitmapText");
    m_bitmapText->setMouseEnabled(false);
    m_bitmapText->setFontSize(BASE_FONT_SIZE);
    m_checkImage = std::make_shared<platform::Bitmap>();
    m_checkImage->setVisible(false);
    m_checkImage->setMouseEnabled(false);
}

LetterPreview::~LetterPreview() = default;

void LetterPreview::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_scaler = context.get<IScaler>();
}

platform::DropShadowFilter LetterPreview::makeShadow(double ratioMin) {
    platform::DropShadowFilter shadow;
    // Lengths and strength grow with the ratio: 0.5 gives a distance and blur of 2 and a strength
    // of 0.5.
    shadow.distance = float(4 * ratioMin);
    shadow.angle = 45;
    shadow.color = 0x000000;
    shadow.alpha = 0.8f;
    shadow.blurX = float(4 * ratioMin);
    shadow.blurY = float(4 * ratioMin);
    shadow.strength = float(ratioMin);
    return shadow;
}

void LetterPreview::postConstruct() {
    m_bitmapText->setFilters({makeShadow(m_scaler ? m_scaler->ratioMin() : 1.0)});
}

void LetterPreview::createChildren() {
    m_background = std::make_shared<platform::Bitmap>();
    m_background->setBundleSource(SkinAssets::LETTER_PREVIEW_BACKGROUND.bundle(),
                                  SkinAssets::LETTER_PREVIEW_BACKGROUND.key());
    m_background->setMouseEnabled(false);
    // The tile picture fills the tile, so that the letter centred in the tile is centred on it.
    m_background->setSize(SIZE, SIZE);
    addChild(m_background);
    addChild(m_bitmapText);
    m_checkImage->setBundleSource(SkinAssets::OBJECT_FOUND_CHECK.bundle(),
                                  SkinAssets::OBJECT_FOUND_CHECK.key());
    m_checkImage->setX(SIZE - 40);
    m_checkImage->setY(SIZE - 40);
    addChild(m_checkImage);
    bindFound(m_checkImage);
}

void LetterPreview::showObject() {
    const std::string& literal = data()->literal();
    // The cast matters because toupper() is undefined for a negative char.
    std::string letter = literal.empty() ? "" : std::string(1, char(std::toupper((unsigned char)literal[0])));
    // Back to the full size before measuring, as the label may still carry the reduced size of an
    // earlier letter.
    m_bitmapText->setFontSize(BASE_FONT_SIZE);
    m_bitmapText->setText(letter);
    m_bitmapText->validateNow();
    const float w = m_bitmapText->measuredWidth();
    // A width of 120 gives 95 / 120 = 0.79, so font size 47; a width of 0, as for an empty letter,
    // keeps 1 and avoids the division.
    float r = w > 0 ? SIZE / w : 1;
    if (r > 1) r = 1;
    m_bitmapText->setFontSize(int(BASE_FONT_SIZE * r));
    m_bitmapText->setWidth(SIZE);
    m_bitmapText->setY((SIZE - BASE_FONT_SIZE * r) / 2 - 4);
}

} // namespace kivora::lumenfind
