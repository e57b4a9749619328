/*
 * Builds a self-playing clip from an embedded sheet picture and its XML description, and places
 * such a clip by its preferred size against the lower right corner of a given area.
 */
#include "kivora/lumenfind/views/skins/PellSign.h"

#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"

#include <cmath>

namespace kivora::lumenfind {

namespace {
const kivora::mobile::EmbeddedAsset PELL_LOGO_PNG{"clips", "PellLogo_png"};
const kivora::mobile::EmbeddedAsset PELL_LOGO_XML{"clips", "PellLogo_xml"};
// The clip draws its frames a little right of its measured box: keep clear of the edge.
constexpr float PELL_MARGIN = 60;
} // namespace

std::shared_ptr<kivora::mobile::AnimatedSpriteSheet> PellSign::make() {
    auto sign = std::make_shared<kivora::mobile::AnimatedSpriteSheet>();
    sign->setData(std::make_shared<kivora::mobile::SpriteSheetData>(picture(), PELL_LOGO_XML));
    sign->setMouseEnabled(false);
    sign->setAutoPlay(true);
    return sign;
}

const kivora::mobile::EmbeddedAsset& PellSign::picture() {
    return PELL_LOGO_PNG;
}

void PellSign::place(kivora::mobile::AnimatedSpriteSheet& sign, float width, float height, float r) {
    sign.setScale(r);
    // The margins shrink and grow with r: at 0.5 the gap is 30 on the right and 5 below, plus what
    // rounding down to whole units adds.
    sign.setPosition(std::floor(width - sign.preferredWidth() - PELL_MARGIN * r),
                     std::floor(height - sign.preferredHeight() - 10 * r));
}

} // namespace kivora::lumenfind
