/*
 * Shows a still instruction picture and an animated clip side by side, the clip drawn from the
 * assets of the current theme. fillContent() puts both into the content group and calls
 * onCreation(), which loads the clip and starts it. updateDisplayList() centres whatever is
 * present, and the picture's READY event asks for a fresh layout.
 */
#include "kivora/lumenfind/views/HelpView.h"

#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/views/skins/HelpViewSkin.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "platform/display/Bitmap.h"
#include "platform/display/PictureEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/Group.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

namespace {
// The instruction clip's words are lettered in each theme's type.
const mobile::EmbeddedAsset INSTRUCTION_PNG{"clips", "InstructionAnimation_png"};
const mobile::EmbeddedAsset INSTRUCTION_XML{"clips", "InstructionAnimation_xml"};
const mobile::EmbeddedAsset INSTRUCTION_STEAMPUNK_PNG{"clips", "InstructionAnimationSteampunk_png"};
const mobile::EmbeddedAsset INSTRUCTION_STEAMPUNK_XML{"clips", "InstructionAnimationSteampunk_xml"};
constexpr float GAP = 20;
} // namespace

HelpView::HelpView() : animation(std::make_shared<platform::Group>()) {
    setSkinFactory([] { return std::make_shared<HelpViewSkin>(); });
}

HelpView::~HelpView() = default;

void HelpView::fillContent(platform::Group& content) {
    // A holder that has a parent means the content was filled before, so a repeated call adds no
    // second picture or listener.
    if (animation->parent()) return;
    m_background = SkinAssets::HELP_IMAGE.instantiateBitmap();
    m_background->setMouseEnabled(false);
    m_pictureReady = m_background->addEventListener(platform::PictureEvent::READY,
                                                    [this](platform::Event&) { invalidateDisplayList(); });
    content.addChild(m_background);
    content.addChild(animation);
    onCreation();
}

void HelpView::onCreation() {
    if (m_clip) return;
    const bool steampunk = SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
    auto data =
        std::make_shared<mobile::SpriteSheetData>(steampunk ? INSTRUCTION_STEAMPUNK_PNG : INSTRUCTION_PNG,
                                                  steampunk ? INSTRUCTION_STEAMPUNK_XML : INSTRUCTION_XML);
    // Returning before m_clip is set leaves it null, which the layout counts as a width of zero.
    if (data->totalFrames() == 0) {
        platform::Log::warning("help", "the instruction clip has no frames; the help shows without it");
        return;
    }
    m_clip = std::make_shared<mobile::AnimatedSpriteSheet>();
    m_clip->setData(data);
    m_clip->setRepeatCount(0);
    animation->addChild(m_clip);
    m_clip->play();
}

void HelpView::updateDisplayList(float width, float height) {
    MenuScreenView::updateDisplayList(width, height);
    // The clip and the written instructions stand side by side, centred in the design width.
    const float clipWidth = m_clip ? m_clip->preferredWidth() : 0;
    const float pictureWidth = m_background ? m_background->measuredWidth() : 0;
    // The gap counts only between two parts; a lone clip or picture is centred by itself.
    const float gap = clipWidth > 0 && pictureWidth > 0 ? GAP : 0;
    // A clip of 300 and a picture of 400 take 720 with the gap, and half of the remaining design
    // width becomes the left margin. A pair that is too wide starts at 0 instead of a negative
    // position.
    const float left =
        std::floor(std::max(0.0f, MenuFrameSkin::DESIGN_WIDTH - clipWidth - gap - pictureWidth) / 2);
    if (m_clip) m_clip->setActualSize(m_clip->preferredWidth(), m_clip->preferredHeight());
    animation->setPosition(left, 0);
    if (m_background) m_background->setPosition(left + clipWidth + gap, 0);
}

} // namespace kivora::lumenfind
