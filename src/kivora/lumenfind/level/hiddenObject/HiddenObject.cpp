/*
 * Places an object's picture and an invisible preview in a container, then runs its hint and found
 * effects there. init() creates the Scene, reveal() and showHint() draw into it, and destroy() or
 * the end of the found fade removes it. Effects outlives the Scene, so the holders are built once
 * and reused in later plays. Progress is reported through events, and the callbacks hold weak
 * references, so the object must be owned by a shared_ptr for them to do anything.
 */
#include "kivora/lumenfind/level/hiddenObject/HiddenObject.h"

#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/level/hiddenObject/HiddenObjectEffects.h"
#include "kivora/lumenfind/resources/LevelAssets.h"
#include "kivora/lumenfind/utils/DataFade.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/effects/EffectEvent.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace kivora::lumenfind {

namespace {
// A looping view of one of the shared, never-freed effect sheets.
HiddenObjectEffects::Animation sheetAnimation(std::shared_ptr<mobile::SpriteSheetData> sheet,
                                              const char* name) {
    // Every call makes a new view over the shared sheet, so two objects can run the same animation
    // independently. The closures capture it weakly: they do not keep it alive, and do nothing
    // once it is gone.
    auto view = std::make_shared<mobile::AnimatedSpriteSheet>();
    view->setName(name);
    view->setData(std::move(sheet));
    view->setMouseEnabled(false);
    std::weak_ptr<mobile::AnimatedSpriteSheet> weak = view;
    return {view,
            [weak] {
                if (auto v = weak.lock()) v->play();
            },
            [weak] {
                if (auto v = weak.lock()) v->reset();
            }};
}
} // namespace

HiddenObjectEffects::Animation HiddenObjectEffects::makeFound() {
    return sheetAnimation(LevelAssets::getFoundData(), FOUND_ANIMATION);
}
HiddenObjectEffects::Animation HiddenObjectEffects::makeHint() {
    return sheetAnimation(LevelAssets::getHintData(), HINT_ANIMATION);
}

// What a placed object holds in its scene.
struct HiddenObject::Scene {
    // Weak, so a placed object does not keep its container alive; each use has to lock it and cope
    // with null.
    std::weak_ptr<platform::DisplayObjectContainer> container;
    double scale = 1;
    std::shared_ptr<platform::Bitmap> picture;
    std::shared_ptr<platform::Bitmap> preview;
    platform::Connection pictureReady;
    platform::Connection pictureFailed;
};

namespace {

// One effect's holder group and animation, made on first use.
struct HiddenObjectHolders {
    std::shared_ptr<platform::DisplayObjectContainer> holder;
    HiddenObjectEffects::Animation animation;
};

void placeHolder(HiddenObjectHolders& h, const ObjectRect& rect, double scale, double baseSize, float offset,
                 platform::DisplayObjectContainer& container, HiddenObjectEffects::Animation (*make)()) {
    if (!h.holder) {
        h.holder = std::make_shared<platform::DisplayObjectContainer>();
        h.holder->setName("effect_holder");
        h.animation = make();
        if (h.animation.view) {
            h.animation.view->setPosition(offset, offset);
            h.holder->addChild(h.animation.view);
        }
    }
    container.addChild(h.holder);
    const double larger = std::max(rect.width, rect.height);
    if (larger > baseSize) h.holder->setScale(static_cast<float>(larger / baseSize));
    h.holder->setPosition(static_cast<float>((rect.x + rect.width / 2) * scale),
                          static_cast<float>((rect.y + rect.height / 2) * scale));
    h.holder->setMouseEnabled(false);
    h.holder->setMouseChildren(false);
    if (h.animation.start) h.animation.start();
}

} // namespace

struct HiddenObject::Effects {
    HiddenObjectHolders found;
    HiddenObjectHolders hint;
    std::shared_ptr<DataFade> fade;
    platform::Connection fadeEnd;
};

// The image path alone decides whether the prefix applies to both paths: with prefix "p/", "a.png"
// becomes "p/a.png" and the preview is prefixed likewise. An empty image path leaves both as
// given. Effects is created here so that the other methods can use it without a null check.
HiddenObject::HiddenObject(std::string id, int type, std::string imageSrc, std::string previewSrc,
                           std::string literal, ObjectRect rect, int childIndex,
                           const std::string& pathPrefix, double previewX, double previewY)
    : m_id(std::move(id)), m_type(type), m_literal(std::move(literal)), m_rect(rect),
      m_childIndex(childIndex), m_previewX(previewX), m_previewY(previewY),
      m_effects(std::make_unique<Effects>()) {
    if (!imageSrc.empty() && imageSrc.find(LEVELS_FOLDER_MARK) == std::string::npos) {
        m_imageSrc = pathPrefix + imageSrc;
        // No preview (letters) stays no preview, not the level folder.
        m_previewSrc = previewSrc.empty() ? std::string() : pathPrefix + previewSrc;
    } else {
        m_imageSrc = std::move(imageSrc);
        m_previewSrc = std::move(previewSrc);
    }
}

// Defined here because Scene and Effects are incomplete types in the header, and unique_ptr needs
// them complete to delete them.
HiddenObject::~HiddenObject() {
    m_effects->fadeEnd.reset();
}

// The notice goes out even when the value is unchanged, so init() sends one for an object that was
// not found.
void HiddenObject::setFound(bool value) {
    m_found = value;
    platform::Event notice(OBJECT_FOUND_CHANGE);
    dispatchEvent(notice);
}

void HiddenObject::setTempInactive(bool value) {
    m_tempInactive = value;
    platform::Event notice(TEMP_INACTIVE_CHANGE);
    dispatchEvent(notice);
}

// Starts a fresh placement, clearing the found and hint state but leaving tempInactive as it was.
// With a null container the Scene exists without pictures: no OBJECT_READY follows, and reveal()
// only marks the object found.
void HiddenObject::init(const std::shared_ptr<platform::DisplayObjectContainer>& container, double scale) {
    if (m_scene) destroy();
    setFound(false);
    // A hint left running by an earlier play must not end anything of this one.
    m_hintEnd.reset();
    m_hintShowing = false;
    m_scene = std::make_unique<Scene>();
    m_scene->container = container;
    m_scene->scale = scale;
    if (!container) return;

    auto picture = std::make_shared<platform::Bitmap>();
    picture->setSmoothing(true);
    picture->setPosition(static_cast<float>(m_rect.x * scale), static_cast<float>(m_rect.y * scale));
    picture->setScale(static_cast<float>(scale));
    // The object owns the scene, which owns the picture and these subscriptions; a strong capture
    // could make a cycle that keeps the object alive.
    std::weak_ptr<HiddenObject> weak = weak_from_this();
    m_scene->pictureReady =
        picture->addEventListener(platform::PictureEvent::READY, [weak](platform::Event&) {
            if (auto self = weak.lock()) {
                LevelEvent ready(LevelEvent::OBJECT_READY, self->m_id);
                self->dispatchEvent(ready);
            }
        });
    // A picture that cannot load must not hold the level back forever: the object counts as placed.
    m_scene->pictureFailed =
        picture->addEventListener(platform::PictureEvent::FAILED, [weak](platform::Event&) {
            if (auto self = weak.lock()) {
                platform::Log::warning("level", "picture " + self->m_imageSrc + " of object " + self->m_id +
                                                    " could not be loaded");
                LevelEvent ready(LevelEvent::OBJECT_READY, self->m_id);
                self->dispatchEvent(ready);
            }
        });
    // Set after both listeners are attached, so a notice sent during this call is heard as well.
    picture->setSource(m_imageSrc);
    container->addChild(picture);
    m_scene->picture = picture;

    auto preview = std::make_shared<platform::Bitmap>();
    preview->setSmoothing(true);
    const double px = std::isnan(m_previewX) ? m_rect.x : m_previewX;
    const double py = std::isnan(m_previewY) ? m_rect.y : m_previewY;
    preview->setPosition(static_cast<float>(px * scale), static_cast<float>(py * scale));
    preview->setScale(static_cast<float>(scale));
    // The preview stays invisible until reveal() fades it from full alpha to zero.
    preview->setAlpha(0);
    if (!m_previewSrc.empty()) preview->setSource(m_previewSrc);
    container->addChild(preview);
    m_scene->preview = preview;
}

// The found mark is set even when the object is not placed, but then no fade runs and
// OBJECT_REVEALED is not sent.
void HiddenObject::reveal() {
    setFound(true);
    if (!m_scene) return;
    auto container = m_scene->container.lock();
    if (!container || !m_scene->picture) return;

    std::shared_ptr<platform::Bitmap> shown = m_scene->picture;
    // A preview with no size has no source or has not loaded; the main picture then stays and
    // fades out itself.
    if (m_scene->preview && (m_scene->preview->sourceWidth() > 0 || m_scene->preview->sourceHeight() > 0)) {
        container->removeChild(m_scene->picture.get());
        shown = m_scene->preview;
    }
    auto& effects = *m_effects;
    placeHolder(effects.found, m_rect, m_scene->scale, FOUND_EFFECT_SIZE, -100, *container,
                &HiddenObjectEffects::makeFound);

    // Unsubscribing comes before the stop, because a stop also sends the end notice: a second
    // reveal during the fade would otherwise run onFadeEnd() and tear down the scene being used
    // here.
    effects.fadeEnd.reset();
    if (effects.fade) effects.fade->stop();
    effects.fade = std::make_shared<DataFade>(shown);
    effects.fade->alphaFrom = 1;
    effects.fade->alphaTo = 0;
    effects.fade->setDuration(FOUND_FADE_MS);
    std::weak_ptr<HiddenObject> weak = weak_from_this();
    effects.fadeEnd =
        effects.fade->addEventListener(platform::EffectEvent::EFFECT_END, [weak](platform::Event&) {
            if (auto self = weak.lock()) self->onFadeEnd();
        });
    effects.fade->play();
}

// The scene is removed before the notice, so a listener that calls init() in response keeps its
// new placement. The strong reference keeps the object alive if a listener drops its own.
void HiddenObject::onFadeEnd() {
    auto keepAlive = weak_from_this().lock();
    destroy();
    LevelEvent revealed(LevelEvent::OBJECT_REVEALED);
    dispatchEvent(revealed);
}

// A call during a running hint is ignored and does not extend its time. Without a scene nothing is
// drawn, yet the timer still runs and the end notice follows.
void HiddenObject::showHint() {
    if (m_hintShowing) return;
    m_hintShowing = true;
    if (m_scene)
        if (auto container = m_scene->container.lock())
            placeHolder(m_effects->hint, m_rect, m_scene->scale, HINT_EFFECT_SIZE, -72, *container,
                        &HiddenObjectEffects::makeHint);
    std::weak_ptr<HiddenObject> weak = weak_from_this();
    m_hintEnd = platform::ScheduledCall(HINT_MS, [weak] {
        if (auto self = weak.lock()) self->endHint();
    });
}

void HiddenObject::endHint() {
    // Cleared before the notice, so a listener may start the next hint straight away.
    m_hintShowing = false;
    if (m_effects->hint.holder) {
        auto& hint = m_effects->hint;
        if (hint.animation.stop) hint.animation.stop();
        // After the play has ended there is nothing to remove; the notice still goes out.
        if (m_scene)
            if (auto container = m_scene->container.lock()) container->removeChild(hint.holder.get());
    }
    LevelEvent end(LevelEvent::HINT_ANIMATION_END);
    dispatchEvent(end);
}

// Can be called repeatedly: a second call finds no fade and no scene. The hint timer is left
// running, so HINT_ANIMATION_END still arrives after a destroy unless init() cancels it first.
void HiddenObject::destroy() {
    auto& effects = *m_effects;
    for (auto* h : {&effects.found, &effects.hint})
        if (h->animation.stop) h->animation.stop();
    // Stopped without being heard: a stop sends the end notice too.
    effects.fadeEnd.reset();
    if (effects.fade) {
        effects.fade->stop();
        // Let go on the next turn: this may run inside the fade's own end notice.
        platform::Clock::current().callLater([fade = std::move(effects.fade)] {});
    }
    if (!m_scene) return;
    if (auto container = m_scene->container.lock()) {
        if (m_scene->picture) container->removeChild(m_scene->picture.get());
        if (m_scene->preview) container->removeChild(m_scene->preview.get());
        if (effects.found.holder) container->removeChild(effects.found.holder.get());
        if (effects.hint.holder) container->removeChild(effects.hint.holder.get());
    }
    // The holders stay in Effects for the next placement; only the pictures and their
    // subscriptions go with the scene.
    m_scene.reset();
}

} // namespace kivora::lumenfind
