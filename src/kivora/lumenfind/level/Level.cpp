/*
 * Runs a play of a level from loading to its end. The start asks the scene for the background,
 * whose arrival sets the scale, starts the objects and the clock; the last object to report ready
 * makes the play active. Taps then reveal objects, each counted when its reveal is reported, and
 * the last one completes the level, while a clock below zero fails it. Notices go either to the
 * level's own listeners or to the bus, and a listener may destroy the level, so the destroyed,
 * failed and completed flags are tested again after many of them.
 */
#include "kivora/lumenfind/level/Level.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/beans/IPlayerProgress.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "platform/display/PictureLoader.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/runtime/RuntimeFacts.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace kivora::lumenfind {

namespace {

// One engine, seeded on first use, serves every level; the result is at least 0 and below 1.
double defaultRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// A half rounds up, as the widening of small targets needs.
double roundHalfUp(double v) {
    // This takes -2.5 to -2, where std::round would give -3, so halves move the same way on both
    // sides of zero.
    return std::floor(v + 0.5);
}

} // namespace

// The record may be null here and come later through setData, but it must be present before the
// start.
Level::Level(std::shared_ptr<ILevelData> data) : m_data(std::move(data)), m_random(defaultRandom) {
    if (m_data) m_timeCurrent = m_data->timeTotal();
}

// A level can be dropped without destroy. Only its own subscriptions and clock are ended here; the
// record's objects are left alone.
Level::~Level() {
    m_listeners.clear();
    m_levelTimer.stop();
}

void Level::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
    m_levelList = context.get<ILevelList>();
    m_powerupData = context.get<PowerupData>();
    m_progress = context.get<IPlayerProgress>();
    // The play's bookkeeping gets the same power-up data that onTick reads before it makes an
    // offer.
    m_play.setPowerupData(m_powerupData);
    m_facts = context.get<platform::RuntimeFacts>();
}

// Subscribes through a weak pointer, so a subscription never keeps the level alive, while the lock
// holds it for the length of the handler. The level must be owned by a shared_ptr for this to
// work. The id is taken before subscribing because the handler receives it and may use it to end
// exactly its own subscription.
template <typename F> int Level::listen(platform::EventDispatcher& target, const std::string& type, F&& fn) {
    std::weak_ptr<Level> weak = weak_from_this();
    const int id = ++m_lastListenerId;
    auto connection = target.addEventListener(type, [weak, id, fn = std::forward<F>(fn)](platform::Event& e) {
        if (auto self = weak.lock()) fn(*self, e, id);
    });
    m_listeners.push_back(LevelListener{id, type, &target, std::move(connection)});
    return id;
}

void Level::stopListening(int id) {
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [id](const LevelListener& l) { return l.id == id; });
    // An unknown or already ended id is ignored.
    if (it == m_listeners.end()) return;
    // Moved out first: the connection may be reset while its own listener is running.
    LevelListener dropped = std::move(*it);
    m_listeners.erase(it);
}

void Level::stopListening(const void* target, const std::string& type) {
    // Moved out first: the connection may be reset while its own listener is running.
    std::vector<LevelListener> dropped;
    auto it = std::remove_if(m_listeners.begin(), m_listeners.end(),
                             [&](const LevelListener& l) { return l.target == target && l.type == type; });
    std::move(it, m_listeners.end(), std::back_inserter(dropped));
    m_listeners.erase(it, m_listeners.end());
}

// The list is emptied before the connections are released, so code that runs during their release
// sees a level without listeners.
void Level::removeAllListeners() {
    auto dropped = std::move(m_listeners);
    m_listeners.clear();
    dropped.clear();
}

// ------------------------------------------------------------------ start

void Level::init(const std::shared_ptr<platform::DisplayObjectContainer>& container) {
    initWithScene(makeDisplayLevelScene(container, m_facts));
}

// Starts or restarts the play. The old subscriptions go first, so that nothing from an earlier
// start reaches handlers while the values are being reset. The play is not active when this
// returns: that waits for the background and then for every object.
void Level::initWithScene(std::shared_ptr<ILevelScene> scene) {
    LF_ASSERT(m_data, "a level is started before it was given its record");
    LF_ASSERT(scene, "a level is started without a picture area");
    if (!m_data) {
        platform::Log::warning("level", "a level without a level record cannot start");
        return;
    }
    removeAllListeners();
    m_destroyed = m_failed = m_completed = m_readyDone = false;
    m_locatedObjectId.clear();
    m_objectsLoaded = 0;

    // Holds only until ready(), where setting the multiplier restarts the combo time at
    // COMBO_COOLDOWN_DURATION.
    m_comboTime = 10000;
    setObjectsFound(0);
    m_errorCounter = 0;
    m_objectsTotal = static_cast<int>(m_data->objects().size());
    m_data->resetValues();
    setTimeCurrent(timeTotal());
    m_activePowerups.clear();

    m_scene = std::move(scene);
    if (m_scene) {
        // The load may finish after the level is gone; the weak pointer then turns both callbacks
        // into nothing.
        std::weak_ptr<Level> weak = weak_from_this();
        m_scene->loadBackground(
            m_data->backgroundSrc(),
            [weak](double w, double h) {
                if (auto self = weak.lock()) self->onBackgroundReady(w, h);
            },
            [weak] {
                if (auto self = weak.lock()) self->onBackgroundFailed();
            });
        // The objects' pictures are asked for once the background is in; they decode meanwhile.
        std::vector<std::string> pictures;
        for (const auto& object : m_data->objects())
            if (object) pictures.insert(pictures.end(), {object->imageSrc(), object->previewSrc()});
        platform::PictureLoader::prefetchAssets(pictures);
    } else {
        platform::Log::warning("level", "level " + m_data->levelName() + " has no picture area");
    }
    // This only subscribes. The clock itself starts in onBackgroundReady or resume(), and since a
    // start drops all listeners, each one has to subscribe again.
    listen(m_levelTimer, platform::TimerEvent::TIMER,
           [](Level& self, platform::Event&, int) { self.onTick(); });
}

void Level::onBackgroundReady(double width, double height) {
    if (m_destroyed || !m_scene) return;
    // The smaller ratio makes the whole picture fit: an area of 800 by 600 and a picture of 1600
    // by 1000 give 0.5 and 0.6, so the scale is 0.5.
    double h = m_scene->maxHeight() / height;
    double w = m_scene->maxWidth() / width;
    double scale = std::min(w, h);
    // If one ratio is unusable (zero, negative or not a number) the other decides alone. With both
    // unusable the scale stays unusable and the next check catches it.
    if (!(w > 0) || std::isnan(w)) scale = h;
    if (!(h > 0) || std::isnan(h)) scale = w;
    if (!(scale > 0) || !std::isfinite(scale)) {
        // A picture without a size (or an area without room) would put every tap at infinity.
        platform::Log::warning("level", "background of " + m_data->levelName() + " has no usable size");
        scale = 1;
    }
    // Kept for checkHit, which divides tap positions by it.
    m_backgroundScale = scale;
    m_scene->fitBackground(scale);

    const auto objects = m_data->objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        auto object = *it;
        // Subscribed before init, so that an object reporting ready from within init is still
        // counted. The handler holds the object itself because the event does not tell which one
        // sent it.
        listen(*object, LevelEvent::OBJECT_READY,
               [object](Level& self, platform::Event&, int) { self.onObjectReady(object); });
        object->init(m_scene->container(), scale);
    }
    // Letter mode forms no set here, so the objects are not divided into sought and waiting ones.
    if (m_data->mode() != LevelConstants::MODE_LETTER) formFirstSet();
    // Paused during the load (the pause screen): the clock waits for the resume.
    if (!m_destroyed && !m_isPaused) m_levelTimer.start();
}

void Level::onBackgroundFailed() {
    if (m_destroyed || m_failed || m_completed) return;
    // Without its picture the level cannot be played: it ends as failed, so the player lands on the
    // failed screen (retry or leave) instead of a loading screen that never ends. Nothing is saved.
    platform::Log::warning("level", "level " + m_data->levelName() + " cannot start: background " +
                                        m_data->backgroundSrc() + " could not be loaded");
    // Set before the notice, so that a resume() from a listener does not start the clock again.
    m_failed = true;
    m_levelTimer.stop();
    sendOnLevel(LevelEvent::LEVEL_FAILED);
}

void Level::onObjectReady(const std::shared_ptr<IHiddenObject>& object) {
    // Unsubscribing first lets each object count once; a repeated notice would otherwise carry the
    // count past the total and spoil the equality test.
    stopListening(object.get(), LevelEvent::OBJECT_READY);
    ++m_objectsLoaded;
    if (m_objectsLoaded == m_objectsTotal) ready();
}

void Level::ready() {
    // A level already readied or destroyed ignores the call, so the play is not started twice.
    if (m_readyDone || m_destroyed) return;
    m_readyDone = true;
    // With an intro the clock stops here and waits for resume(). The play still becomes active, as
    // being active and being paused are separate states.
    if (m_data->intro()) pause();
    m_active = true;
    m_play.start();
    setComboMultiplier(LevelConstants::COMBO_MULTIPLIER_INITIAL);
    sendOnLevel(LevelEvent::LEVEL_READY);
}

// ------------------------------------------------------------------ clock

void Level::pause() {
    // The flag also counts before the clock runs: onBackgroundReady leaves the clock stopped while
    // it is set.
    m_isPaused = true;
    m_levelTimer.stop();
    sendOnBus(LevelEvent::LEVEL_PAUSED);
}

void Level::resume() {
    m_isPaused = false;
    // A destroyed, completed or failed level keeps its clock stopped.
    if (!m_destroyed && !m_completed && !m_failed && !m_levelTimer.running()) m_levelTimer.start();
    // Sent even when the clock stays stopped.
    sendOnBus(LevelEvent::LEVEL_RESUMED);
}

// One clock step. The order matters: time and combo move first, then the hint, failure, reward and
// offers are judged on the new values. After notices whose listeners may destroy the level, the
// flag is tested before going on.
void Level::onTick() {
    if (m_failed || m_destroyed || m_completed) return;
    // The failure or completion handlers may drop the last owner of this level.
    auto keepAlive = weak_from_this().lock();

    // During a freeze the time, the combo time and the idle count all stand still. The tick that
    // uses up the freeze ends it, and the time moves again from the next tick.
    if (m_freezePowerTime > 0) {
        m_freezePowerTime -= CLOCK_STEP;
        if (m_freezePowerTime <= 0) endPowerUp(PowerupInfo::FREEZE_TIME);
    } else {
        setTimeCurrent(m_timeCurrent - CLOCK_STEP);
        m_comboTime -= CLOCK_STEP;
        ++m_popTimer;
    }
    // Setting the multiplier restarts the combo time, so an idle player loses one deduction per
    // cooldown rather than one per tick.
    if (m_comboTime <= 0 && m_comboMultiplier > 1)
        setComboMultiplier(m_comboMultiplier - LevelConstants::COMBO_DEDUCTION_TIME);
    // Time runs downwards, so the cooldown is over once the time is below the hint's time minus
    // the cooldown. Were the cooldown 30000, a hint shown at 120000 would come back below 90000.
    // The notice repeats on later ticks while this holds.
    if (m_timeCurrent < m_hintShownTime - LevelConstants::HINT_COOLDOWN || m_hintNothingShown) {
        m_hintNothingShown = false;
        sendOnLevel(LevelEvent::HINT_ENABLED);
    }
    if (m_destroyed) return;

    // The player who found everything in time completes the level while the last fade runs.
    if (m_timeCurrent < 0 && !allObjectsFound()) {
        // A time of exactly 0 is still in play; only a step below it gets here. The flag is set
        // first, so later ticks return at once.
        m_failed = true;
        sendOnLevel(LevelEvent::LEVEL_FAILED);
        return;
    }
    // A reward enables the hint without waiting for its cooldown.
    if (m_play.takeVideoReward()) {
        sendOnLevel(LevelEvent::HINT_ENABLED);
        if (m_destroyed) return;
    }
    // Counts ticks without a find, frozen ones excluded. It restarts even when no offer is made,
    // so the amounts are looked at once per full idle period, and a single power-up left is enough
    // to hold the offer back.
    if (m_popTimer >= IDLE_TICKS_FOR_OFFER) {
        m_popTimer = 0;
        if (m_powerupData && m_powerupData->freezeAmount() == 0 && m_powerupData->instaHintAmount() == 0 &&
            m_powerupData->objectLocatorAmount() == 0) {
            m_play.notePressed("");
            sendOnLevel(LevelEvent::POWERUP_OFFER_DUE);
            if (m_destroyed) return;
        }
    }
    auto gameData = m_gameData.lock();
    // Without game data or a current record the play counts as not being in word mode.
    const bool wordMode = gameData && gameData->currentLevelData() &&
                          gameData->currentLevelData()->mode() == LevelConstants::MODE_WORD;
    if (m_play.tooHardDueAtTick(wordMode)) sendOnLevel(LevelEvent::TOO_HARD_DUE);
}

bool Level::allObjectsFound() const {
    const auto& objects = m_data->objects();
    // The empty test is needed because all_of is true for an empty list, and a level without
    // objects would then never fail on time.
    return !objects.empty() &&
           std::all_of(objects.begin(), objects.end(), [](const auto& o) { return o->found(); });
}

// ------------------------------------------------------------------ taps

std::optional<std::string> Level::checkHit(double x, double y) {
    // Taps before the play is active, or after destroy, are not counted as misses.
    if (!m_active) return std::nullopt;
    // Objects are measured in the unscaled picture: at a scale of 0.5 a tap at 100 means picture
    // position 200.
    const double px = x / m_backgroundScale;
    const double py = y / m_backgroundScale;

    const auto objects = m_data->objects();
    // The first match wins, so where two objects overlap the one later in the record is taken.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const auto& object = *it;
        if (object->found() || object->tempInactive()) continue;
        ObjectRect r = object->rect();
        // Small targets grow evenly around their centre. Were MIN_HIT_SIZE 40, an object 10 wide
        // at x 100 would start at 100 - 15 = 85 and reach to 125. Only the local copy of the
        // rectangle changes.
        if (r.width < MIN_HIT_SIZE) {
            r.x = roundHalfUp(r.x - (MIN_HIT_SIZE - r.width) / 2);
            r.width = MIN_HIT_SIZE;
        }
        if (r.height < MIN_HIT_SIZE) {
            r.y = roundHalfUp(r.y - (MIN_HIT_SIZE - r.height) / 2);
            r.height = MIN_HIT_SIZE;
        }
        // The left and top edges belong to the object, the right and bottom ones do not, so
        // targets lying side by side never share a point.
        if (!(r.x <= px && px < r.x + r.width && r.y <= py && py < r.y + r.height)) continue;

        // A find ends the run of misses, so only misses in a row lead to a penalty.
        m_errorCounter = 0;
        // Subscribed before reveal(), so that a reveal that finishes at once is still counted.
        listen(*object, LevelEvent::OBJECT_REVEALED,
               [object](Level& self, platform::Event&, int) { self.onObjectRevealed(object); });
        object->reveal();
        // Scored with the multiplier from before this find: 100 points at a multiplier of 2 add
        // 200, and only afterwards does the multiplier rise.
        setScore(m_score + m_data->pointsCorrect() * m_comboMultiplier);
        m_popTimer = 0;
        if (LMFGlobals::wordPopupEnabled && m_data->mode() != LevelConstants::MODE_LETTER) {
            m_play.showFoundWord(object->literal());
            sendOnLevel(LevelEvent::FOUND_WORD_DUE, object->literal());
        }
        setComboMultiplier(m_comboMultiplier + LevelConstants::COMBO_INCREASE_FOUND);
        return object->id();
    }

    ++m_errorCounter;
    if (m_errorCounter < MISSES_PER_PENALTY) return std::nullopt;
    m_errorCounter = 0;
    // The wrong points are negative, so adding them takes time away: -10 becomes -10000. The
    // hint's time below moves by the same amount, which keeps the distance between the two.
    const int penalty = m_data->pointsWrong() * 1000;
    setTimeCurrent(m_timeCurrent + penalty);
    // The penalty must not bring the next free hint nearer.
    if (m_hintShownTime > 0) m_hintShownTime += penalty;
    // The label stands a little left of and above the tap, in the area's own coordinates, so the
    // unscaled x and y are used.
    if (m_scene)
        m_scene->showPenalty(std::to_string(m_data->pointsWrong()), x - 25, y - 20, m_backgroundScale);
    return std::string(LevelConstants::ERROR_CODE);
}

// The score was given at the tap; the found count moves only now. The set is refilled before the
// level may complete.
void Level::onObjectRevealed(const std::shared_ptr<IHiddenObject>& object) {
    stopListening(object.get(), LevelEvent::OBJECT_REVEALED);
    setObjectsFound(m_objectsFound + 1);
    refillSet(object);
    if (m_objectsFound == m_objectsTotal) complete();
}

// ------------------------------------------------------------------ sought set

void Level::formFirstSet() {
    // The first objects in the record's order are sought, up to OBJECTS_PER_SET. The rest wait as
    // temporarily inactive, which keeps taps and hints from reaching them. A shorter record simply
    // gives a smaller set.
    HiddenObjectList set;
    const auto& objects = m_data->objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i < static_cast<std::size_t>(LevelConstants::OBJECTS_PER_SET)) {
            objects[i]->setTempInactive(false);
            set.push_back(objects[i]);
        } else {
            objects[i]->setTempInactive(true);
        }
    }
    m_data->setCurrentSet(std::move(set));
    sendOnBus(LevelEvent::SET_CHANGED);
}

// Puts the next waiting object into the slot of the found one, so the others keep their places:
// with A, B, C sought and D waiting, finding B gives A, D, C. When nothing waits, the slot keeps
// the found object and no change is announced.
void Level::refillSet(const std::shared_ptr<IHiddenObject>& found) {
    const auto& current = m_data->currentSet();
    if (!current) return;
    // Worked on as a copy, because setting a slot changes the record's own set.
    const HiddenObjectList set = *current;
    for (std::size_t slot = 0; slot < set.size(); ++slot) {
        if (set[slot] != found) continue;
        found->setTempInactive(true);
        for (const auto& candidate : m_data->objects()) {
            if (candidate->found() || !candidate->tempInactive()) continue;
            if (std::find(set.begin(), set.end(), candidate) != set.end()) continue;
            candidate->setTempInactive(false);
            m_data->setCurrentSetSlot(slot, candidate);
            sendOnBus(LevelEvent::SET_CHANGED);
            return;
        }
        return;
    }
}

// ------------------------------------------------------------------ hints and power-ups

std::shared_ptr<IHiddenObject> Level::firstSeekable() const {
    // Goes in the record's order, so repeated hints point at the same object until it is found or
    // made inactive.
    for (const auto& object : m_data->objects())
        if (!object->found() && !object->tempInactive()) return object;
    return nullptr;
}

// Shared by the instant hint and the locator. The subscription comes before showHint, so an
// animation that ends at once still ends the power-up.
void Level::hintObject(const std::shared_ptr<IHiddenObject>& object, const char* powerupToEnd) {
    if (powerupToEnd) {
        std::string id = powerupToEnd;
        // Only this power-up's own subscription ends: two power-ups may wait on the same object.
        listen(*object, LevelEvent::HINT_ANIMATION_END, [id](Level& self, platform::Event&, int listener) {
            self.stopListening(listener);
            self.endPowerUp(id);
        });
    }
    object->showHint();
    sendHintSound(object->id());
}

void Level::showHint() {
    // The objects may already belong to a newer play of the same record.
    if (m_destroyed) return;
    auto object = firstSeekable();
    if (!object) {
        // No cooldown starts, so the button that went grey with the press comes back at the next
        // tick (its listener is only added after this call returns).
        m_hintNothingShown = true;
        return;
    }
    // The cooldown in onTick is measured from this time.
    m_hintShownTime = m_timeCurrent;
    object->showHint();
    setComboMultiplier(m_comboMultiplier - LevelConstants::COMBO_DEDUCTION_HINT);
    sendHintSound(object->id());
}

void Level::useFreeHint() {
    if (!m_active || m_destroyed) return;
    // Recorded before looking for an object, so the help counts even when there is nothing to
    // show.
    m_play.recordUse();
    showHint();
}

bool Level::pressWouldRepeat(const std::string& id) const {
    // A locator still waiting for its object may be pressed again; it repeats only once it points
    // at something.
    if (id == PowerupInfo::OBJECT_LOCATOR) return !m_locatedObjectId.empty();
    return isActivePowerup(id);
}

// The press is noted even when it is refused. The running check comes before the count, so
// pressing a power-up whose last one is in use reports AlreadyRunning and brings no offer.
PowerupPress Level::pressPowerUp(const std::string& id) {
    m_play.notePressed(id);
    if (!m_active || !hasBus() || m_destroyed || m_completed || m_failed) return PowerupPress::NotTaken;
    // A press while it runs (a second tap within the same turn, say) neither starts nor spends again.
    if (pressWouldRepeat(id)) return PowerupPress::AlreadyRunning;
    if (m_play.countOf(id) <= 0) return PowerupPress::NoneLeft;
    m_play.recordUse();
    // For the locator this only begins the choosing; its count falls in chooseForLocator.
    startPowerUp(id, std::nullopt, true);
    return PowerupPress::Started;
}

void Level::chooseForLocator(const std::string& objectId) {
    if (!m_active || objectId.empty() || !isActivePowerup(PowerupInfo::OBJECT_LOCATOR)) return;
    startPowerUp(PowerupInfo::OBJECT_LOCATOR, PowerupParams{objectId}, true);
}

void Level::usePowerUp(const std::string& id, const std::optional<PowerupParams>& params) {
    // Unlike a press, this takes nothing from the count and records no use.
    startPowerUp(id, params, false);
}

void Level::startPowerUp(const std::string& id, const std::optional<PowerupParams>& params, bool spend) {
    if (!hasBus() || m_destroyed || m_completed || m_failed) return;
    // The locator passes here twice: first without an object, to begin choosing, then with the
    // chosen one.
    const bool locating = id == PowerupInfo::OBJECT_LOCATOR && params && !params->objectId.empty();
    // What the power-up would show, found before anything is announced: with nothing to show
    // (the last object fading, the chosen one waiting) nothing is spent and nothing starts.
    std::shared_ptr<IHiddenObject> target;
    if (id == PowerupInfo::INSTANT_HINT) {
        target = firstSeekable();
        if (!target) return;
    } else if (locating) {
        // One press spends at most once: a locator already pointing at an object ignores more.
        if (!m_locatedObjectId.empty()) return;
        for (const auto& object : m_data->objects())
            if (object->id() == params->objectId && !object->found() && !object->tempInactive())
                target = object;
        if (!target) return;
    }
    // The locator's second pass finds it already listed. Keeping one entry per power-up lets
    // endPowerUp remove it with a single erase.
    if (!isActivePowerup(id)) m_activePowerups.push_back(id);

    // The count falls before the begin is announced, so that the button shows what is left.
    if (id == PowerupInfo::INSTANT_HINT) {
        if (spend) m_play.spend(id);
        sendOnBus(LevelEvent::POWER_INSTANT_HINT_BEGIN);
        // Called after the begin notice, so the end notice cannot come before it.
        hintObject(target, PowerupInfo::INSTANT_HINT);
    } else if (id == PowerupInfo::FREEZE_TIME) {
        if (spend) m_play.spend(id);
        sendOnBus(LevelEvent::POWER_FREEZE_BEGIN);
        // Set rather than added, so starting another freeze restarts the full duration.
        m_freezePowerTime = LevelConstants::POWER_FREEZE_DURATION;
    } else if (locating) {
        // From here on further choices are ignored, until endPowerUp clears the id.
        m_locatedObjectId = target->id();
        hintObject(target, PowerupInfo::OBJECT_LOCATOR);
        if (spend) m_play.spend(id);
        sendOnBus(LevelEvent::POWER_OBJECT_LOCATOR_CLICK);
    } else {
        sendOnBus(LevelEvent::POWER_OBJECT_LOCATOR_BEGIN);
    }
}

bool Level::isActivePowerup(const std::string& id) const {
    return std::find(m_activePowerups.begin(), m_activePowerups.end(), id) != m_activePowerups.end();
}

void Level::endPowerUp(const std::string& id) {
    // Without a bus the list stays as it is, since the end could not be announced.
    if (!hasBus()) return;
    auto it = std::find(m_activePowerups.begin(), m_activePowerups.end(), id);
    if (it != m_activePowerups.end()) m_activePowerups.erase(it);
    if (id == PowerupInfo::OBJECT_LOCATOR) m_locatedObjectId.clear();
    if (id == PowerupInfo::INSTANT_HINT)
        sendOnBus(LevelEvent::POWER_INSTANT_HINT_END);
    else if (id == PowerupInfo::FREEZE_TIME)
        sendOnBus(LevelEvent::POWER_FREEZE_END);
    else if (id == PowerupInfo::OBJECT_LOCATOR)
        sendOnBus(LevelEvent::POWER_OBJECT_LOCATOR_END);
}

// ------------------------------------------------------------------ end

void Level::destroy() {
    // The clock and subscriptions are dropped on every call, the rest only on the first.
    m_active = false;
    m_levelTimer.stop();
    m_levelTimer.reset();
    removeAllListeners();
    if (m_destroyed) return;
    // The objects and the record's set may already belong to a newer play of the same record:
    // only the first destroy touches them.
    m_destroyed = true;
    if (m_scene) m_scene->release();
    m_scene.reset();
    if (m_data) {
        for (const auto& object : m_data->objects())
            object->destroy();
        // With no current set, refillSet returns at once.
        m_data->setCurrentSet(std::nullopt);
    }
    m_play.end();
}

// Completes once. Bests, reward and saving are done before the notice, so a listener that leaves
// or destroys the level finds the progress already stored.
void Level::complete() {
    if (m_completed || m_destroyed) return;
    m_completed = true;
    ScoreRecord result = computeResult();
    raiseBests(result);
    grantRandomPowerup(result);
    m_levelTimer.stop();
    saveProgress();
    sendOnLevel(LevelEvent::LEVEL_COMPLETE, result);
}

// ------------------------------------------------------------------ setters with notices

void Level::setTimeCurrent(int value) {
    // The notice goes out even when the value is unchanged and carries no value; listeners read it
    // from the level. The setters below work alike.
    m_timeCurrent = value;
    platform::Event notice(TIME_CURRENT_CHANGE);
    dispatchEvent(notice);
}

int Level::timeTotal() const {
    return m_data ? m_data->timeTotal() : 0;
}

void Level::setData(std::shared_ptr<ILevelData> value) {
    // The time is left as it was; the next start takes it from the new record.
    m_data = std::move(value);
    platform::Event notice(LEVEL_DATA_CHANGE);
    dispatchEvent(notice);
}

void Level::setScore(int value) {
    m_score = value;
    platform::Event notice(SCORE_CHANGE);
    dispatchEvent(notice);
}

void Level::setObjectsFound(int value) {
    m_objectsFound = value;
    platform::Event notice(OBJECTS_FOUND_CHANGE);
    dispatchEvent(notice);
}

void Level::setComboMultiplier(int value) {
    value = std::clamp(value, LevelConstants::COMBO_MULTIPLIER_INITIAL, LevelConstants::COMBO_MULTIPLIER_MAX);
    // At the maximum the change is reported as 1 even when the multiplier was already there. Below
    // it the real difference goes out: from 3 to 1 is -2.
    int change = value == LevelConstants::COMBO_MULTIPLIER_MAX ? 1 : value - m_comboMultiplier;
    // Every call restarts the combo time, even one that leaves the multiplier as it was.
    m_comboTime = static_cast<int>(LevelConstants::COMBO_COOLDOWN_DURATION);
    m_comboMultiplier = value;
    sendOnBus(LevelEvent::COMBO_START, ComboChange{change});
    platform::Event notice(COMBO_MULTIPLIER_CHANGE);
    dispatchEvent(notice);
}

// ------------------------------------------------------------------ sending

void Level::sendOnLevel(const char* type, std::any data) {
    // Reaches those who listen to this level object, while sendOnBus reaches the listeners on the
    // shared bus.
    LevelEvent event(type, std::move(data));
    dispatchEvent(event);
}

bool Level::hasBus() const {
    // A torn-down level counts as having no bus, so power-ups neither start nor end on it.
    return dispatcher() != nullptr && !isTornDown();
}

void Level::sendOnBus(const char* type, std::any data) {
    LevelEvent event(type, std::move(data));
    dispatch(event);
}

void Level::sendHintSound(const std::string& objectId) {
    // The object's id ends the sound's id, so hints for different objects send different ids.
    SoundEvent event(SoundEvent::EVENT_PLAY, "fx.game_view" + objectId, SoundName::Hint);
    dispatch(event);
}

} // namespace kivora::lumenfind
