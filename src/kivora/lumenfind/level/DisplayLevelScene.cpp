/*
 * Puts a level's picture area on the display tree and keeps its pieces alive. The limits are read
 * once at construction; loadBackground() then starts the picture and reports its source size or
 * its failure, and the level answers with fitBackground(), which resizes the area. Penalty labels
 * are independent of that path: each is faded by its own effect, which removes it at the end.
 * Callbacks hold the scene weakly, so a late one does nothing once the scene is gone.
 */
#include "kivora/lumenfind/level/DisplayLevelScene.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/utils/DataFade.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/effects/EffectEvent.h"
#include "platform/log/Log.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/timing/Clock.h"

#include <algorithm>

namespace kivora::lumenfind {

std::shared_ptr<ILevelScene>
makeDisplayLevelScene(const std::shared_ptr<platform::DisplayObjectContainer>& area,
                      const std::shared_ptr<const platform::RuntimeFacts>& facts) {
    if (!area) {
        platform::Log::warning("level", "no picture area given");
        return nullptr;
    }
    return std::make_shared<DisplayLevelScene>(area, facts ? *facts : platform::RuntimeFacts());
}

DisplayLevelScene::DisplayLevelScene(std::shared_ptr<platform::DisplayObjectContainer> area,
                                     const platform::RuntimeFacts& facts)
    : m_area(std::move(area)) {
    // Read before anything is fitted, because fitBackground() later gives the area the picture's
    // scaled size, which must not become the limit.
    m_maxWidth = m_area->hasExplicitWidth() ? m_area->width() : facts.applicationWidth();
    m_maxHeight = m_area->hasExplicitHeight() ? m_area->height() : facts.applicationHeight();
}

void DisplayLevelScene::loadBackground(const std::string& src, std::function<void(double, double)> onReady,
                                       std::function<void()> onFailed) {
    m_background = std::make_shared<platform::Bitmap>();
    m_background->setSmoothing(true);
    std::weak_ptr<DisplayLevelScene> weak = weak_from_this();
    auto ready = std::make_shared<std::function<void(double, double)>>(std::move(onReady));
    m_backgroundNotices +=
        m_background->addEventListener(platform::PictureEvent::READY, [weak, ready](platform::Event& e) {
            auto self = weak.lock();
            if (!self) return;
            // Whichever notice comes first drops both connections, so a load ends in either
            // onReady or onFailed, not both.
            self->m_backgroundNotices.clear();
            auto* picture = dynamic_cast<platform::PictureEvent*>(&e);
            if (*ready && picture) (*ready)(picture->width, picture->height);
        });
    m_backgroundNotices += m_background->addEventListener(
        platform::PictureEvent::FAILED, [weak, src, onFailed](platform::Event&) {
            platform::Log::warning("level", "background " + src + " could not be loaded");
            auto self = weak.lock();
            if (!self) return;
            self->m_backgroundNotices.clear();
            if (onFailed) onFailed();
        });
    // Set after both listeners are attached, so no notice of the load can be missed.
    m_background->setSource(src);
    // Index 0 keeps the picture behind the objects and effects in the same area.
    m_area->addChildAt(m_background, 0);
}

// The area takes the scaled size: a 1600 by 900 picture at scale 0.5 makes it 800 by 450. Before
// loadBackground() and after release() there is no picture and the call does nothing.
void DisplayLevelScene::fitBackground(double scale) {
    if (!m_background) return;
    m_background->setScale(static_cast<float>(scale));
    const float w = static_cast<float>(m_background->sourceWidth() * scale);
    const float h = static_cast<float>(m_background->sourceHeight() * scale);
    m_background->setPosition(0, 0);
    m_area->setSize(w, h);
}

void DisplayLevelScene::showPenalty(const std::string& text, double x, double y, double scale) {
    auto label = std::make_shared<LMFLabel>();
    label->setName("penalty");
    label->setText(text);
    label->setStyle("color", PENALTY_COLOR);
    label->setMouseEnabled(false);
    label->setPosition(static_cast<float>(x), static_cast<float>(y));
    label->setScale(static_cast<float>(scale));
    // Above the scene's pictures, below the found and hint effects.
    const auto& children = m_area->children();
    auto effect = std::find_if(children.begin(), children.end(),
                               [](const auto& c) { return c->name() == "effect_holder"; });
    if (effect == children.end())
        m_area->addChild(label);
    else
        m_area->addChildAt(label, static_cast<int>(effect - children.begin()));
    // A miss near an edge keeps its whole "-10" on the picture.
    label->validateNow();
    // Measured after validateNow(), as the new text has to be laid out first, and in the area's
    // units: a label 60 wide at scale 0.5 counts as 30. In an area 800 wide its x is then held to
    // at most 770.
    const float w = label->width() * label->scaleX(), h = label->height() * label->scaleY();
    // A label larger than the area would give a negative limit, and std::clamp needs its upper
    // bound not below its lower one.
    const float maxX = std::max(0.0f, m_area->width() - w), maxY = std::max(0.0f, m_area->height() - h);
    label->setPosition(std::clamp(label->x(), 0.0f, maxX), std::clamp(label->y(), 0.0f, maxY));

    auto fade = std::make_shared<DataFade>(label);
    fade->data = std::weak_ptr<platform::DisplayObject>(label);
    fade->alphaFrom = 1;
    fade->alphaTo = 0;
    fade->setDuration(PENALTY_FADE_MS);
    std::weak_ptr<DisplayLevelScene> weak = weak_from_this();
    // The listener belongs to the fade, so capturing a shared pointer here would make the fade own
    // itself and never be freed. The raw pointer is valid because m_fades or the delayed call
    // below holds the fade.
    DataFade* raw = fade.get();
    fade->addEventListener(platform::EffectEvent::EFFECT_END,
                           [weak, raw](platform::Event&) {
                               auto self = weak.lock();
                               if (!self) return;
                               if (auto* target =
                                       std::any_cast<std::weak_ptr<platform::DisplayObject>>(&raw->data))
                                   if (auto shown = target->lock())
                                       if (auto parent = shown->parent()) parent->removeChild(shown.get());
                               auto it = std::find_if(self->m_fades.begin(), self->m_fades.end(),
                                                      [raw](const auto& f) { return f.get() == raw; });
                               if (it != self->m_fades.end()) {
                                   // Let go on the next turn: this runs inside the fade's own end notice.
                                   platform::Clock::current().callLater([f = std::move(*it)] {});
                                   self->m_fades.erase(it);
                               }
                           })
        .release();
    // Stored before play(), so the end notice finds the fade in the list.
    m_fades.push_back(fade);
    fade->play();
}

// Fades still running are left in m_fades; they find their label's parent themselves and do not
// need m_area. The scene takes no further pictures or penalties after this.
void DisplayLevelScene::release() {
    m_backgroundNotices.clear();
    m_background.reset();
    m_area.reset();
}

} // namespace kivora::lumenfind
