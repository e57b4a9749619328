/*
 * Builds the level catalogue from XML descriptions and answers lookups by level number and mode.
 * For each number, initialize fetches the text, checks it once, builds one record per mode from
 * the checked result and lays the stored progress over it. A description that fails a check costs
 * only its own level and leaves a warning in the log. The finished lists are shared by every
 * instance and stay until reset, so injection has to come before initialize if saved progress and
 * the star total are to be included.
 */
#include "kivora/lumenfind/level/LevelList.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/beans/IPlayerProgress.h"
#include "kivora/lumenfind/beans/LevelProgressEntry.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/level/data/LevelData.h"
#include "kivora/lumenfind/level/hiddenObject/HiddenObject.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourceBundles.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace kivora::lumenfind {

namespace {

// One list per mode, indexed by the mode number and ordered by level number; a level is either in
// all of them or in none.
std::array<LevelDataList, LevelList::TOTAL_MODES> s_lists;
bool s_initialized = false;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
}

// Returns a view into the caller's characters, so it is valid only as long as they are. The casts
// are needed because isspace is undefined for negative char values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Accepts a text only if the number fills it apart from outer spaces: " 12 " gives 12, while
// "12px", "1.5", an empty text and a number too large for an int give nothing.
std::optional<int> strictInt(std::string_view text) {
    text = trimmed(text);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The whole text as one finite number: "nan", "inf" and numbers beyond a double give none.
std::optional<double> strictFiniteReal(std::string_view text) {
    text = trimmed(text);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Stored values come from an earlier run and may be damaged: convert leniently.
bool storedBool(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return !v.get<std::string>().empty();
    return false;
}

int storedInt(const nlohmann::json& v) {
    if (v.is_number()) {
        // A number that does not fit counts as none, like a text that does not.
        double d = v.get<double>();
        // The limits lie one beyond the int range because the cast below drops the fraction:
        // 2147483647.5 still becomes 2147483647, while 2147483648 is refused. Casting a value
        // outside these limits would be undefined.
        if (!std::isfinite(d) || d <= double(std::numeric_limits<int>::min()) - 1 ||
            d >= double(std::numeric_limits<int>::max()) + 1)
            return 0;
        return v.is_number_integer() ? v.get<int>() : static_cast<int>(d);
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) return strictInt(v.get<std::string>()).value_or(0);
    return 0;
}

// The display keeps positions in float, which holds every whole pixel only up to 2^24.
constexpr double MAX_PIXELS = 16777216;
// The clock counts milliseconds in an int.
constexpr int MAX_SECONDS = std::numeric_limits<int>::max() / 1000;

// An object's numbers, read and checked once for every mode that shares its element.
struct ObjectDescription {
    // A handle into the parsed document, not a copy; the document must outlive every description
    // that refers to it.
    pugi::xml_node node;
    ObjectRect rect;
    // NaN: the rectangle's coordinate.
    double previewX = std::numeric_limits<double>::quiet_NaN();
    double previewY = std::numeric_limits<double>::quiet_NaN();
};

// A `regular` or `bonus` element with its time and the objects that can be played.
struct ModeDescription {
    pugi::xml_node node;
    int seconds = 0;
    std::vector<ObjectDescription> objects;
};

// One parsed and checked description, shared by the three modes' records.
struct Description {
    int id = 0;
    pugi::xml_node root;
    ModeDescription regular;
    ModeDescription bonus;
};

// Why a position (or a size) in background pixels cannot be used, or nothing.
std::optional<std::string> readPixels(const pugi::xml_attribute& attr, bool isSize, double& out) {
    const std::string shown = std::string(attr.name()) + "=\"" + attr.value() + "\"";
    const auto value = strictFiniteReal(attr.value());
    if (!value) return shown + " is not a finite number";
    if (isSize && *value < 0) return shown + " is negative";
    if (std::abs(*value) > MAX_PIXELS)
        return shown + " is beyond " + std::to_string(static_cast<long>(MAX_PIXELS)) + " pixels";
    // Written only once all checks have passed, so a refused attribute leaves the caller's value
    // as it was.
    out = *value;
    return std::nullopt;
}

// Why an object's numbers cannot be played, or nothing: an object that can never be tapped, or one
// out of all reach, would leave its level impossible to finish.
std::optional<std::string> readObject(const pugi::xml_node& node, ObjectDescription& out) {
    out.node = node;
    // Each row points at the member it fills, so one loop can apply the same checks to all of
    // them; the two flags say whether a negative value is refused and whether the attribute may be
    // absent.
    const struct {
        const char* name;
        double* value;
        bool isSize;
        bool optional;
    } fields[] = {{"x", &out.rect.x, false, false},        {"y", &out.rect.y, false, false},
                  {"width", &out.rect.width, true, false}, {"height", &out.rect.height, true, false},
                  {"px", &out.previewX, false, true},      {"py", &out.previewY, false, true}};
    for (const auto& field : fields) {
        const auto attr = node.attribute(field.name);
        if (!attr) {
            // The preview coordinate keeps its NaN, which marks it as not given.
            if (field.optional) continue;
            return std::string(field.name) + " is missing";
        }
        if (auto why = readPixels(attr, field.isSize, *field.value)) return why;
    }
    return std::nullopt;
}

// Reads one mode's element; gives why the level cannot be played in it, or nothing.
std::optional<std::string> readMode(const pugi::xml_node& element, const std::string& entry,
                                    ModeDescription& out) {
    const std::string name = "<" + std::string(element.name()) + ">";
    out.node = element;
    const auto time = element.attribute("time");
    if (!time) return name + " has no time";
    const auto seconds = strictInt(time.value());
    if (!seconds || *seconds < 1 || *seconds > MAX_SECONDS)
        return name + " time=\"" + time.value() + "\" is not a whole number of seconds from 1 to " +
               std::to_string(MAX_SECONDS);
    // With doubling on, 1000 becomes 2000, but 1500000 becomes 2147483, the cap, instead of
    // 3000000.
    out.seconds = *seconds;
    // Doubled times stay within what the clock counts.
    if (LMFGlobals::doubleLevelTimes)
        out.seconds = static_cast<int>(std::min(2LL * *seconds, static_cast<long long>(MAX_SECONDS)));

    // A faulty object is dropped and the rest of the mode stays playable, whereas a faulty time
    // above refuses the whole level.
    for (const auto& node : element.children("object")) {
        const std::string oid = node.attribute("id").as_string("");
        if (!LevelList::isValidObjectId(oid)) continue; // one line for all of them, in checkDescription
        ObjectDescription object;
        if (auto why = readObject(node, object)) {
            platform::Log::warning("levels",
                                   entry + ": " + name + " object \"" + oid + "\" left out: " + *why);
            continue;
        }
        out.objects.push_back(object);
    }
    return std::nullopt;
}

// Returns the first reason to refuse the level as one warning and no description. The parse result
// is tested before the document is touched, and the element counts before the modes are read.
std::optional<Description> checkDescription(const pugi::xml_document& doc,
                                            const pugi::xml_parse_result& parsed, const std::string& entry,
                                            int number) {
    auto fail = [&](const std::string& why) -> std::optional<Description> {
        platform::Log::warning("levels", entry + ": " + why + "; level left out");
        return std::nullopt;
    };
    if (!parsed) return fail(std::string("not well-formed XML (") + parsed.description() + ")");
    Description d;
    d.root = doc.document_element();
    if (std::string(d.root.name()) != "level") return fail("root element is not <level>");
    auto id = strictInt(d.root.attribute("id").as_string());
    if (!id) return fail("root has no integer id");
    // The file number is used to look up the saved progress and the id goes into the records, so
    // the two have to agree.
    if (*id != number) return fail("root id " + std::to_string(*id) + " differs from its file number");
    d.id = *id;
    auto countChildren = [&](const char* name) {
        return std::distance(d.root.children(name).begin(), d.root.children(name).end());
    };
    // The reads below take the first child of each name, so a second one would be silently ignored
    // if it were let through here.
    if (countChildren("regular") != 1 || countChildren("bonus") != 1)
        return fail("needs exactly one <regular> and one <bonus>");

    // Gathers the refused ids of both elements first, so that a level gives a single line such as
    // "a-b", "c d" however many there are.
    std::string badIds;
    for (const auto& element : {d.root.child("regular"), d.root.child("bonus")})
        for (const auto& object : element.children("object")) {
            std::string oid = object.attribute("id").as_string();
            if (!LevelList::isValidObjectId(oid)) badIds += (badIds.empty() ? "\"" : ", \"") + oid + "\"";
        }
    if (!badIds.empty())
        platform::Log::warning(
            "levels", entry + ": object ids other than letters, digits and underscores left out: " + badIds);
    if (auto why = readMode(d.root.child("regular"), entry, d.regular)) return fail(*why);
    if (auto why = readMode(d.root.child("bonus"), entry, d.bonus)) return fail(*why);
    return d;
}

// The letter mode is built from the bonus element, the other modes from the regular one. Locks and
// background come from the root and so are the same for each mode's record.
std::shared_ptr<LevelData> buildRecord(const Description& d, int mode, int levelsPerMode) {
    const ModeDescription& element = mode == LevelConstants::MODE_LETTER ? d.bonus : d.regular;
    const std::string folder = "/assets/levels/level_" + std::to_string(d.id) + "/";

    // Only the exact text "false" opens a mode; a missing attribute or any other text leaves it
    // locked.
    bool lockedImage = std::string(d.root.attribute("lockedImageMode").as_string("")) != "false";
    bool lockedWord = std::string(d.root.attribute("lockedWordMode").as_string("")) != "false";
    bool lockedLetter = std::string(d.root.attribute("lockedLetterMode").as_string("")) != "false";
    const bool promo = std::string(d.root.attribute("promo").as_string("")) == "true";
    std::string background = d.root.attribute("background").as_string("");
    if (background.empty()) background = folder + "background.jpg";
    std::optional<std::string> skinState;
    if (std::string s = d.root.attribute("skinState").as_string(""); !s.empty()) skinState = s;

    std::optional<std::vector<std::string>> intro;
    // An intro element without pages is treated like no intro at all.
    if (auto introNode = element.node.child("intro")) {
        std::vector<std::string> pages;
        for (const auto& page : introNode.children("n"))
            pages.emplace_back(page.text().as_string(""));
        if (!pages.empty()) intro = std::move(pages);
    }
    // A promo level starts with its letter mode open whatever its attribute says. This has to
    // precede the record's construction, which takes the flag; stored progress may still change it
    // later.
    if (promo) lockedLetter = false;

    auto record = std::make_shared<LevelData>(d.id, mode, element.node.attribute("displayName").as_string(""),
                                              background, element.node.attribute("sound").as_string(""),
                                              element.seconds, std::move(intro), lockedImage, lockedWord,
                                              lockedLetter, promo, std::move(skinState));
    // Promo levels are numbered on from the regular ones: with 60 regular levels, id 62 is promo
    // number 2.
    if (promo) record->setPromoNum(d.id - levelsPerMode);

    HiddenObjectList objects;
    for (const auto& object : element.objects) {
        const auto& node = object.node;
        // Each mode gets its own object instances, so the records of one level share no object. A
        // NaN preview coordinate is handed on as it is.
        objects.push_back(std::make_shared<HiddenObject>(
            node.attribute("id").as_string(""), mode, node.attribute("imageSrc").as_string(""),
            node.attribute("previewSrc").as_string(""),
            LevelList::prepareLiteral(node.attribute("literal").as_string("")), object.rect,
            node.attribute("childIndex").as_int(0), folder, object.previewX, object.previewY));
    }
    record->setObjects(std::move(objects));
    return record;
}

// Lock flags lie directly in the entry under one key per mode, while stars and score lie in a
// nested object named by the mode number, such as "1". A missing lock key keeps the description's
// value; missing stars or score count as 0.
void mergeProgress(LevelData& record, const nlohmann::json* entry) {
    if (!entry || !entry->is_object()) return;
    // Every record takes the locks of all modes, not just of its own.
    for (int m = 0; m < LevelList::TOTAL_MODES; ++m) {
        const char* key = LevelProgressEntry::lockKey(m);
        if (auto it = entry->find(key); it != entry->end())
            LevelProgressEntry::setLockedIn(record, m, storedBool(*it));
    }
    int stars = 0;
    int score = 0;
    if (auto it = entry->find(std::to_string(record.mode())); it != entry->end() && it->is_object()) {
        if (auto s = it->find(LevelProgressEntry::STARS_EARNED_HIGHEST); s != it->end())
            stars = storedInt(*s);
        if (auto s = it->find(LevelProgressEntry::SCORE_HIGHEST); s != it->end()) score = storedInt(*s);
    }
    // Clamped before the record gets it, because initialize adds the record's stars to the game's
    // total.
    if (stars < 0 || stars > 3) {
        platform::Log::warning("levels", "stored stars " + std::to_string(stars) + " of " +
                                             record.levelName() + " out of range; kept within 0 to 3");
        stars = std::clamp(stars, 0, 3);
    }
    record.setStarsEarnedHighest(stars);
    record.setScoreHighest(score);
}

} // namespace

LevelList::LevelList() : m_source(bundleSource()) {}

void LevelList::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
    m_progress = context.get<IPlayerProgress>();
}

// Records handed out earlier live on through their shared pointers, but lookups no longer find
// them until initialize has run again.
void LevelList::reset() {
    for (auto& list : s_lists)
        list.clear();
    s_initialized = false;
}

// A missing source, a missing key and a negative number all count as 0, which leaves the catalogue
// without those levels.
int LevelList::count(const char* key) const {
    auto value = m_source.integer ? m_source.integer(key) : std::nullopt;
    if (!value || *value < 0) return 0;
    return *value;
}

int LevelList::levelsPerMode() const {
    return count(LEVELS_PER_MODE_KEY);
}
int LevelList::promoLevelsPerMode() const {
    return count(PROMO_LEVELS_PER_MODE_KEY);
}

void LevelList::initialize() {
    // A second run would append each level again and add its stars to the game's total twice.
    if (s_initialized) {
        platform::Log::debug("levels", "catalogue already built");
        return;
    }
    // Set before the work, so a run that finds no levels is not repeated either until reset is
    // called.
    s_initialized = true;
    const int perMode = levelsPerMode();
    const int total = perMode + promoLevelsPerMode();

    // Numbers start at 1 and the promo levels follow the regular ones: 60 and 5 give level_1 to
    // level_65.
    for (int i = 1; i <= total; ++i) {
        const std::string entry = "level_" + std::to_string(i);
        auto text = m_source.text ? m_source.text(entry) : std::nullopt;
        if (!text) {
            platform::Log::warning("levels", entry + ": no level description; level left out");
            continue;
        }
        // Lives for one round of the loop, which is long enough for the description's node handles
        // since the records are built within it.
        pugi::xml_document doc;
        auto parsed = doc.load_buffer(text->data(), text->size(),
                                      pugi::parse_default | pugi::parse_trim_pcdata, pugi::encoding_utf8);
        auto description = checkDescription(doc, parsed, entry, i);
        if (!description) continue;
        // Fetched once for all modes of the level; without a progress bean or an entry the records
        // keep the description's values.
        const auto progress = m_progress ? m_progress->levelEntry(i) : std::optional<nlohmann::json>{};
        for (int mode = 0; mode < TOTAL_MODES; ++mode) {
            auto record = buildRecord(*description, mode, perMode);
            // Must come before the star total is raised, as it is what gives the record its stored
            // stars.
            mergeProgress(*record, progress ? &*progress : nullptr);
            if (m_gameData)
                m_gameData->setStarsEarned(m_gameData->starsEarned() + record->starsEarnedHighest());
            s_lists[mode].push_back(std::move(record));
        }
    }
}

// Level n normally sits at index n - 1. If level 3 was left out, index 3 holds level 5, so a
// request for 4 fails the id check and falls through to the search.
std::shared_ptr<ILevelData> LevelList::getLevelData(int id, int mode) const {
    if (mode < 0 || mode >= TOTAL_MODES || id < 1) return nullptr;
    const auto& list = s_lists[mode];
    const auto pos = static_cast<std::size_t>(id - 1);
    if (pos < list.size() && list[pos]->id() == id) return list[pos];
    // A description left out shifts the later records; find them by number.
    for (const auto& record : list)
        if (record->id() == id) return record;
    return nullptr;
}

// Points at the shared list itself, so the caller sees it emptied by a reset; an unknown mode
// gives null.
const LevelDataList* LevelList::getArrayOfLevelsByMode(int mode) const {
    if (mode < 0 || mode >= TOTAL_MODES) return nullptr;
    return &s_lists[mode];
}

// The double underscore has to go first, or it would be taken as two single ones. So
// "ice__cream_cone" becomes "ice-cream  cone", with two spaces for the single underscore.
std::string LevelList::prepareLiteral(const std::string& literal) {
    std::string text = literal;
    replaceAll(text, "__", "-");
    replaceAll(text, "_", "  ");
    return text;
}

// An empty id is refused explicitly because all_of is true for an empty range. The cast keeps
// isalnum defined for bytes above 127.
bool LevelList::isValidObjectId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Nothing is read here; the bundle is asked each time one of the functions is called. Checking for
// the entry first lets initialize report an absent description separately from one that is present
// but malformed.
LevelList::Source LevelList::bundleSource() {
    Source source;
    source.text = [](const std::string& entry) -> std::optional<std::string> {
        if (!platform::ResourceBundles::has(BUNDLE, entry)) return std::nullopt;
        return platform::ResourceBundles::getFileText(BUNDLE, entry);
    };
    source.integer = [](const std::string& key) { return platform::ResourceBundles::getInt(BUNDLE, key); };
    return source;
}

} // namespace kivora::lumenfind
