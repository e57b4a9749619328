/*
 * Builds a level record from the catalogue's values, filling the gaps as it goes, and replaces its
 * object lists. Storing a whole list sends a change notice once the new value is in place, so a
 * listener that reads the record back sees the new list.
 */
#include "kivora/lumenfind/level/data/LevelData.h"

#include "kivora/lumenfind/constants/LevelConstants.h"
#include "platform/resources/ResourceBundles.h"

namespace kivora::lumenfind {

// Only a missing skin state looks up the default; one given as an empty string stays empty. A time
// of 90 seconds becomes a timeTotal of 90000.
LevelData::LevelData(int id, int mode, std::string displayName, std::string backgroundSrc,
                     std::string soundSrc, int timeSeconds, std::optional<std::vector<std::string>> intro,
                     bool lockedImageMode, bool lockedWordMode, bool lockedLetterMode, bool isPromo,
                     std::optional<std::string> skinState)
    : m_id(id), m_mode(mode),
      m_displayName(displayName.empty() ? std::to_string(id) : std::move(displayName)),
      m_backgroundSrc(std::move(backgroundSrc)),
      m_soundSrc(soundSrc.empty() ? std::to_string(id) : std::move(soundSrc)), m_timeSeconds(timeSeconds),
      m_timeTotal(timeSeconds * 1000), m_intro(std::move(intro)), m_lockedImageMode(lockedImageMode),
      m_lockedWordMode(lockedWordMode), m_lockedLetterMode(lockedLetterMode), m_isPromo(isPromo),
      m_skinState(skinState ? std::move(*skinState) : defaultSkinState()),
      m_levelName(LevelConstants::convertModeToString(mode) + " L = " + std::to_string(id)) {}

void LevelData::setObjects(HiddenObjectList objects) {
    m_objects = std::move(objects);
    platform::Event notice(OBJECTS_CHANGE);
    dispatchEvent(notice);
}

void LevelData::setCurrentSet(std::optional<HiddenObjectList> set) {
    m_currentSet = std::move(set);
    platform::Event notice(CURRENT_SET_CHANGE);
    dispatchEvent(notice);
}

// The slot is left as it was when the set is null or the index is past its end, so a refill that
// arrives after the set was cleared does nothing.
void LevelData::setCurrentSetSlot(std::size_t index, std::shared_ptr<IHiddenObject> object) {
    if (m_currentSet && index < m_currentSet->size()) (*m_currentSet)[index] = std::move(object);
}

// Passes the seconds, not m_timeTotal, because the constructor multiplies by 1000 again.
std::shared_ptr<ILevelData> LevelData::clone() const {
    return std::make_shared<LevelData>(m_id, m_mode, m_displayName, m_backgroundSrc, m_soundSrc,
                                       m_timeSeconds, m_intro, m_lockedImageMode, m_lockedWordMode,
                                       m_lockedLetterMode);
}

// A bundle without the entry gives an empty string.
std::string LevelData::defaultSkinState() {
    if (!platform::ResourceBundles::has("assets", "skinState")) return "";
    return platform::ResourceBundles::getString("assets", "skinState").value_or("");
}

} // namespace kivora::lumenfind
