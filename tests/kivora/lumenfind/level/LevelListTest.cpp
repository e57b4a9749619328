/*
 * Checks how the level list turns XML descriptions and saved progress into one record per level
 * and mode, and what it leaves out when the input is bad. The fixture serves descriptions from a
 * map and the level counts from a lambda, so a test edits the map or stores progress first, then
 * calls initialize() and inspects the records. Level lists are static and shared by all instances,
 * which is why reset() runs around each test and between table rows. Warnings are captured,
 * because the tests also require one log line for each level with bad input. Records that lost a
 * broken object are played through a real level to show that they can still be finished.
 */
#include "LevelTestSupport.h"

#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/level/hiddenObject/HiddenObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "support/HeldPictureLoader.h"

#include <cmath>
#include <cstring>

using namespace kivora::lumenfind;

namespace {

// The default objects of the bonus section. A test passing its own bonus objects replaces these,
// so it must add them back if it wants them.
const std::string LETTERS =
    R"(<object id="a_2" imageSrc="letters/a.png" literal="a" x="1" y="2" width="30" height="30" childIndex="1"/>
    <object id="c_1" imageSrc="letters/c.png" literal="c" x="100" y="2" width="30" height="30" childIndex="2"/>)";

// A small description in the catalogue's format.
std::string description(int id,
                        const std::string& rootAttrs =
                            R"(lockedImageMode="false" lockedWordMode="false" lockedLetterMode="false")",
                        const std::string& regularExtra = "", const std::string& bonusObjects = "") {
    // The regular section feeds the image and word records and the bonus section the letter
    // record. The empty names, the padded intro pages, the stray intro element and the object
    // without a preview are deliberate: tests below check what becomes of them.
    return "<level id=\"" + std::to_string(id) + "\" " + rootAttrs + R"(>
  <regular displayName="" sound="" time="240">
    <intro><n>  Page one.  </n><x>ignored</x><n>Page two.</n></intro>
    <object id="vase" imageSrc="images/vase.png" previewSrc="previews/vase.png" px="12.5" py="7" literal="hip__flask"
            x="10.5" y="-3" width="40" height="80" childIndex="1"/>
    <object id="mouse_trap2" imageSrc="images/trap.png" literal="mouse_trap" x="300" y="200" width="60" height="60" childIndex="2"/>
    )" + regularExtra +
           R"(
    <outro><n>The end.</n></outro>
  </regular>
  <bonus displayName="Bonus )" +
           std::to_string(id) + R"(" sound="b" time="120">
    )" + (bonusObjects.empty() ? LETTERS : bonusObjects) +
           R"(
  </bonus>
</level>)";
}

// Supplies descriptions from memory and gathers warnings, with the level lists emptied before and
// after the test.
class LevelListTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LevelList::reset();
        platform::Log::setSink([this](platform::LogLevel level, std::string_view, std::string_view message) {
            if (level >= platform::LogLevel::Warning) logLines.emplace_back(message);
        });
        // Five descriptions match the default catalogue of four levels per mode plus one
        // promotional level.
        for (int i = 1; i <= 5; ++i)
            files["level_" + std::to_string(i)] = description(i);
    }
    void TearDown() override {
        platform::Log::setSink({});
        LevelList::reset();
        LevelFixture::TearDown();
    }
    // The list is returned before initialize(), and the source looks into the map only when asked,
    // so descriptions can be changed up to that call. An entry not in the map counts as a missing
    // description. The game data is handed over because loading also sets the star total.
    std::shared_ptr<LevelList> catalogue(int perMode = 4, int promo = 1) {
        auto list = std::make_shared<LevelList>();
        list->setGameData(gameData);
        list->setPlayerProgress(context->get<IPlayerProgress>());
        list->setSource({[this](const std::string& entry) -> std::optional<std::string> {
                             auto it = files.find(entry);
                             if (it == files.end()) return std::nullopt;
                             return it->second;
                         },
                         [perMode, promo](const std::string& key) -> std::optional<int> {
                             if (key == "levelPerMode") return perMode;
                             if (key == "promoLevelsPerMode") return promo;
                             return std::nullopt;
                         }});
        return list;
    }
    static void storeProgress(const nlohmann::json& entries) {
        auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
        for (const auto& [key, value] : entries.items())
            store->set(key, value);
        // A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_TRUE(store->flush());
        // The store is closed after the flush, so the catalogue reads the entries back as saved
        // data.
        platform::LocalStore::closeAll();
    }
    // Counts lines, not occurrences: a line naming the text twice counts once.
    int logsMentioning(const std::string& text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

    bool playsToTheEnd(const std::shared_ptr<ILevelData>& record);

    std::map<std::string, std::string> files;
    std::vector<std::string> logLines;
};

TEST_F(LevelListTest, BuildsOneRecordPerLevelAndModeWithOwnObjects) {
    auto list = catalogue();
    list->initialize();
    // Records of all modes are counted, promotional ones included: 3 * (4 + 1) = 15. The count per
    // mode below leaves the promotional level out.
    EXPECT_EQ(list->totalLevels(), 15);
    EXPECT_EQ(list->actualLevelsPerMode(), 4);
    for (int mode = 0; mode < 3; ++mode)
        ASSERT_EQ(list->getArrayOfLevelsByMode(mode)->size(), 5u);
    auto image = list->getLevelData(1, 0);
    auto word = list->getLevelData(1, 1);
    ASSERT_TRUE(image && word);
    EXPECT_NE(image, word);
    EXPECT_EQ(image->displayName(), word->displayName());
    // Both records come from the same regular section, but finding an object in one mode must not
    // mark it found in the other.
    EXPECT_NE(image->objects()[0], word->objects()[0]);
    image->objects()[0]->setFound(true);
    EXPECT_FALSE(word->objects()[0]->found());

    // Level numbers start at 1, and a number or mode outside the range gives null.
    EXPECT_EQ(list->getLevelData(0, 0), nullptr);
    EXPECT_EQ(list->getLevelData(6, 0), nullptr);
    EXPECT_EQ(list->getLevelData(1, 3), nullptr);
    EXPECT_EQ(list->getLevelData(1, -1), nullptr);
    EXPECT_EQ(list->getArrayOfLevelsByMode(3), nullptr);
    EXPECT_EQ(list->getLevelData(5, 2)->levelName(), "Bonus L = 5");
}

TEST_F(LevelListTest, RecordValuesFromTheDescription) {
    auto list = catalogue();
    list->initialize();
    auto image = list->getLevelData(3, LevelConstants::MODE_IMAGE);
    // An empty display name or sound in the description falls back to the level number.
    EXPECT_EQ(image->displayName(), "3");
    EXPECT_EQ(image->soundSrc(), "3");
    EXPECT_EQ(image->timeTotal(), 240000);
    // Descriptions give seconds and records keep milliseconds. A clone must not convert a second
    // time, which would turn 240000 into 240000000.
    EXPECT_EQ(image->clone()->timeTotal(), 240000);
    EXPECT_EQ(image->backgroundSrc(), "/assets/levels/level_3/background.jpg");
    ASSERT_TRUE(image->intro());
    // Pages are trimmed, and an element other than n is skipped.
    EXPECT_EQ(*image->intro(), (std::vector<std::string>{"Page one.", "Page two."}));
    EXPECT_EQ(image->levelName(), "Image L = 3");

    ASSERT_EQ(image->objects().size(), 2u);
    auto vase = std::dynamic_pointer_cast<HiddenObject>(image->objects()[0]);
    ASSERT_TRUE(vase);
    EXPECT_EQ(vase->imageSrc(), "/assets/levels/level_3/images/vase.png");
    EXPECT_EQ(vase->previewSrc(), "/assets/levels/level_3/previews/vase.png");
    EXPECT_EQ(vase->literal(), "hip-flask");
    EXPECT_DOUBLE_EQ(vase->rect().x, 10.5);
    EXPECT_DOUBLE_EQ(vase->rect().y, -3);
    EXPECT_DOUBLE_EQ(vase->previewX(), 12.5);
    auto trap = std::dynamic_pointer_cast<HiddenObject>(image->objects()[1]);
    EXPECT_EQ(trap->literal(), "mouse  trap");
    EXPECT_EQ(trap->previewSrc(), ""); // no preview: no path, not the level folder
    // A missing preview position is kept as not-a-number, so it can be told from a real position
    // of 0.
    EXPECT_TRUE(std::isnan(trap->previewX()));
    EXPECT_EQ(trap->childIndex(), 2);

    auto letter = list->getLevelData(3, LevelConstants::MODE_LETTER);
    EXPECT_EQ(letter->displayName(), "Bonus 3");
    EXPECT_EQ(letter->timeTotal(), 120000);
    EXPECT_FALSE(letter->intro());
    EXPECT_EQ(letter->objects()[0]->id(), "a_2");
    EXPECT_EQ(letter->objects()[0]->type(), 2);
}

TEST_F(LevelListTest, LiteralsAndObjectIds) {
    const struct {
        const char* in;
        const char* out;
    } literals[] = {{"hip__flask", "hip-flask"}, {"mouse_trap", "mouse  trap"},
                    {"a___b", "a-  b"},          {"a____b", "a--b"},
                    {"plain", "plain"},          {"_x_", "  x  "}};
    // Read from the left, a pair of underscores becomes a hyphen and a single one left over
    // becomes two spaces. So a___b gives a hyphen and then two spaces, and a____b gives two
    // hyphens.
    for (const auto& c : literals)
        EXPECT_EQ(LevelList::prepareLiteral(c.in), c.out) << c.in;
    const struct {
        const char* id;
        bool valid;
    } ids[] = {{"vase", true}, {"a_1", true}, {"Lamp2", true}, {"", false},        {"a.b", false},
               {"a b", false}, {"a*", false}, {"x-y", false},  {"\xc3\xa9", false}};
    // Valid ids consist of ASCII letters, digits and underscores. The last row is a single
    // accented letter in UTF-8, which must be refused.
    for (const auto& c : ids)
        EXPECT_EQ(LevelList::isValidObjectId(c.id), c.valid) << c.id;
}

TEST_F(LevelListTest, LocksFromTheDescription) {
    files["level_2"] =
        description(2, R"(lockedImageMode="false" lockedWordMode="true" lockedLetterMode="false")");
    // Only the exact text false opens a level. Capitals, another word and a missing attribute all
    // leave it locked, as the three modes of level 3 show.
    files["level_3"] = description(3, R"(lockedImageMode="FALSE" lockedWordMode="no")");
    files["level_5"] = description(
        5, R"(lockedImageMode="true" lockedWordMode="true" lockedLetterMode="true" promo="true")");
    auto list = catalogue();
    list->initialize();
    EXPECT_FALSE(list->getLevelData(2, 0)->lockedImageMode());
    EXPECT_TRUE(list->getLevelData(2, 1)->lockedWordMode());
    EXPECT_FALSE(list->getLevelData(2, 2)->lockedLetterMode());
    for (int mode = 0; mode < 3; ++mode) {
        auto r = list->getLevelData(3, mode);
        EXPECT_TRUE(r->lockedImageMode() && r->lockedWordMode() && r->lockedLetterMode());
    }
    auto promo = list->getLevelData(5, 2);
    EXPECT_TRUE(promo->isPromo());
    // Promotional levels are numbered from 1 after the ordinary ones, so level 5 behind four
    // others is number 1. Ordinary levels report -1.
    EXPECT_EQ(promo->promoNum(), 1);
    // All three lock attributes of level 5 say true, yet the letter record comes out open for
    // letters while the image record stays locked for images.
    EXPECT_FALSE(promo->lockedLetterMode());
    EXPECT_TRUE(list->getLevelData(5, 0)->lockedImageMode());
    EXPECT_EQ(list->getLevelData(4, 0)->promoNum(), -1);
}

TEST_F(LevelListTest, MergesStoredProgress) {
    files["level_2"] =
        description(2, R"(lockedImageMode="true" lockedWordMode="true" lockedLetterMode="true")");
    // The entries mix sound and odd values: numbers as text, a score with a fraction, a lock that
    // isn't a boolean, an entry that isn't an object, and a star count above three.
    storeProgress(
        {{"2", {{"lockedWordMode", false}, {"1", {{"starsEarnedHighest", 2}, {"scoreHighest", 3450}}}}},
         {"3", {{"0", {{"starsEarnedHighest", "3"}, {"scoreHighest", 1200.7}}}, {"lockedImageMode", 1}}},
         {"4", "not an entry"},
         {"5", {{"2", {{"starsEarnedHighest", 40}}}}}});
    auto list = catalogue();
    list->initialize();
    // A stored lock reaches the records of all three modes, while stars and score go only to the
    // mode they are stored under.
    for (int mode = 0; mode < 3; ++mode) {
        auto r = list->getLevelData(2, mode);
        EXPECT_FALSE(r->lockedWordMode());
        EXPECT_TRUE(r->lockedImageMode());
        EXPECT_TRUE(r->lockedLetterMode());
        EXPECT_EQ(r->starsEarnedHighest(), mode == 1 ? 2 : 0);
        EXPECT_EQ(r->scoreHighest(), mode == 1 ? 3450 : 0);
    }
    // The text "3" is read as a number and 1200.7 is cut to 1200. The stored lock of 1 leaves the
    // level locked although its description says open.
    EXPECT_EQ(list->getLevelData(3, 0)->starsEarnedHighest(), 3);
    EXPECT_EQ(list->getLevelData(3, 0)->scoreHighest(), 1200);
    EXPECT_TRUE(list->getLevelData(3, 0)->lockedImageMode());
    // An entry that is no object counts as no progress.
    EXPECT_EQ(list->getLevelData(4, 0)->starsEarnedHighest(), 0);
    // 40 stars are cut to the highest count of 3, with a single warning.
    EXPECT_EQ(list->getLevelData(5, 2)->starsEarnedHighest(), 3);
    EXPECT_EQ(logsMentioning("out of range"), 1);
    // The total is summed from the merged records, after the cut to 3.
    EXPECT_EQ(gameData->starsEarned(), 2 + 3 + 3);
}

// The rows reach the limit as a floating-point number of either sign, as a long integer and as
// text. Only the unusable score is dropped; the stars stored beside it survive.
TEST_F(LevelListTest, StoredNumbersBeyondTheIntRangeCountAsNone) {
    // A damaged save must not turn into a huge or negative best score.
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"1", 1e12}, {"2", -1e12}, {"3", 99999999999LL}, {"4", "99999999999"}};
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, score] : cases)
        entries[key] = {{"0", {{"starsEarnedHighest", 1}, {"scoreHighest", score}}}};
    storeProgress(entries);
    auto list = catalogue();
    list->initialize();
    for (const auto& [key, score] : cases) {
        auto r = list->getLevelData(std::stoi(key), 0);
        EXPECT_EQ(r->scoreHighest(), 0) << score.dump();
        EXPECT_EQ(r->starsEarnedHighest(), 1) << score.dump();
    }
}

// The description's object shape with one attribute replaced, added, or (with null) dropped.
std::string objectWith(const std::string& id, const char* name, const char* value) {
    std::string xml =
        "<object id=\"" + id +
        R"(" imageSrc="images/b.png" literal="b" x="500" y="300" width="60" height="60" childIndex="3"/>)";
    // The leading space makes the key match a whole attribute name. Without it, x=" would also
    // match the tail of childIndex=". It also means that dropping an attribute takes its space
    // along.
    const std::string key = std::string(" ") + name + "=\"";
    const auto at = xml.find(key);
    if (at == std::string::npos) {
        // An attribute not in the text, such as px, goes in just before the closing slash and
        // bracket. With null there is nothing to drop and the text stays as it is.
        if (value) xml.insert(xml.size() - 2, key + value + "\" ");
        return xml;
    }
    // The search starts behind the opening quote and ends one past the closing one. For width and
    // -5, the whole width="60" is replaced by width="-5".
    const auto end = xml.find('"', at + key.size()) + 1;
    xml.replace(at, end - at, value ? key + value + "\"" : "");
    return xml;
}

// The object joins the regular section as its third, so the image and word records are both
// affected by it.
std::string regularObjectWith(const char* name, const char* value) {
    return description(1, R"(lockedImageMode="false" lockedWordMode="false" lockedLetterMode="false")",
                       objectWith("broken", name, value));
}

// The default letters are put in front, since own bonus objects would otherwise replace them and
// leave the altered one alone.
std::string letterWith(const char* name, const char* value) {
    return description(1, R"(lockedImageMode="false" lockedWordMode="false" lockedLetterMode="false")", "",
                       LETTERS + objectWith("b_3", name, value));
}

// The time of <regular> (240) or <bonus> (120) replaced, or dropped with null.
std::string timeWith(const char* element, const char* value) {
    std::string text = description(1);
    // Each of the two times occurs once in the description, so the search hits the wanted element.
    // If the default times change, these texts must change too: replace() throws when the search
    // finds nothing.
    const std::string old = std::strcmp(element, "regular") == 0 ? " time=\"240\"" : " time=\"120\"";
    text.replace(text.find(old), old.size(), value ? std::string(" time=\"") + value + "\"" : "");
    return text;
}

std::vector<std::string> idsOf(const std::shared_ptr<ILevelData>& record) {
    std::vector<std::string> ids;
    for (const auto& o : record->objects())
        ids.push_back(o->id());
    return ids;
}

// Plays a record through the real level in a display area, every picture arriving at once, tapping
// each sought object; true when the level completes.
bool LevelListTest::playsToTheEnd(const std::shared_ptr<ILevelData>& record) {
    // The loader has to be current before init(), which starts the picture requests.
    auto loader = std::make_shared<platform::test::HeldPictureLoader>();
    platform::PictureLoader::setCurrent(loader);
    auto level = std::make_shared<Level>(record);
    gameData->setCurrentLevelData(record);
    gameData->setCurrentLevel(level);
    context->setUp(level);
    bool completed = false;
    auto onComplete =
        level->addEventListener(LevelEvent::LEVEL_COMPLETE, [&](platform::Event&) { completed = true; });
    auto area = std::make_shared<platform::DisplayObjectContainer>();
    area->setSize(1000, 600);
    level->init(area);
    // The background is released first, with the size of the area, and the object pictures are
    // requested only after it.
    loader->releaseNextWithSize(1000, 600);
    while (loader->pending())
        loader->releaseNextWithSize(60, 60);
    // A level with an intro starts paused, and its clock runs only after this call.
    level->resume();
    // An object that can't be tapped would keep the level open forever, so the rounds are limited
    // and the result is then false. Objects are taken from the last to the first, so that one
    // drawn over another is tapped before it.
    for (int round = 0; round < 10 && !completed; ++round) {
        const auto& objects = record->objects();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            const auto& o = *it;
            if (o->found() || o->tempInactive()) continue;
            const auto& r = o->rect();
            const double scale = level->backgroundScale();
            level->checkHit((r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale);
        }
        clock->advance(1200);
    }
    // The level is ended and taken out of the context, and the default loader is put back, so the
    // function can run again for the next table row.
    level->destroy();
    context->tearDown(level);
    platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
    return completed;
}

TEST_F(LevelListTest, ImpossibleNumbersLeaveTheObjectOrTheLevelOutWithOneLine) {
    // A value that is not finite, a negative size or a number out of range would give an object
    // that can never be tapped (or a clock that cannot run): the level could not be finished.
    const struct {
        const char* what;
        std::string text;
        const char* logged; // what the one line names
        int losingMode;     // the mode whose record loses the object; -1: the level is left out
    } cases[] = {
        {"x not a number", regularObjectWith("x", "nan"), R"(x="nan")", LevelConstants::MODE_IMAGE},
        {"x infinite", regularObjectWith("x", "-inf"), R"(x="-inf")", LevelConstants::MODE_IMAGE},
        {"y beyond a double", regularObjectWith("y", "1e309"), R"(y="1e309")", LevelConstants::MODE_IMAGE},
        {"height beyond the display", regularObjectWith("height", "99999999999999"),
         R"(height="99999999999999")", LevelConstants::MODE_IMAGE},
        {"width negative", regularObjectWith("width", "-5"), R"(width="-5")", LevelConstants::MODE_IMAGE},
        {"x with text after it", regularObjectWith("x", "12px"), R"(x="12px")", LevelConstants::MODE_IMAGE},
        {"height missing", regularObjectWith("height", nullptr), "height is missing",
         LevelConstants::MODE_IMAGE},
        {"preview x not a number", regularObjectWith("px", "nan"), R"(px="nan")", LevelConstants::MODE_IMAGE},
        {"preview y beyond the display", regularObjectWith("py", "-2e7"), R"(py="-2e7")",
         LevelConstants::MODE_IMAGE},
        {"letter x beyond the display", letterWith("x", "-16777217"), R"(x="-16777217")",
         LevelConstants::MODE_LETTER},
        {"letter width negative", letterWith("width", "-0.5"), R"(width="-0.5")",
         LevelConstants::MODE_LETTER},
        {"time below the int range", timeWith("regular", "-2147483649"), R"(time="-2147483649")", -1},
        {"time beyond the int range", timeWith("regular", "99999999999999999999"),
         R"(time="99999999999999999999")", -1},
        {"time beyond the clock", timeWith("regular", "3000000"), R"(time="3000000")", -1},
        {"time of no seconds", timeWith("bonus", "0"), R"(time="0")", -1},
        {"time negative", timeWith("bonus", "-5"), R"(time="-5")", -1},
        {"time with a fraction", timeWith("regular", "240.5"), R"(time="240.5")", -1},
        {"time missing", timeWith("bonus", nullptr), "has no time", -1},
    };
    // A bad object costs only itself, but a bad time costs the level in all three modes, even when
    // just one section has it. The time limit comes from the clock in milliseconds: 3000000 s fits
    // an int, but 3000000000 ms does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lists outlive the catalogue object, so without the reset a row would see the records
        // of the row before.
        LevelList::reset();
        logLines.clear();
        files["level_1"] = c.text;
        auto list = catalogue();
        list->initialize();
        EXPECT_EQ(logLines.size(), 1u);
        const std::string line = logLines.empty() ? "" : logLines.front();
        EXPECT_NE(line.find("level_1:"), std::string::npos) << line;
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        // The other levels load as they are.
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_NE(list->getLevelData(2, mode), nullptr);
        if (c.losingMode < 0) {
            EXPECT_NE(line.find("level left out"), std::string::npos) << line;
            for (int mode = 0; mode < 3; ++mode)
                EXPECT_EQ(list->getLevelData(1, mode), nullptr) << mode;
            continue;
        }
        const std::vector<std::string> regular{"vase", "mouse_trap2"}, letters{"a_2", "c_1"};
        // An ASSERT would end the whole test here. Recording the failure and going on avoids the
        // null record and still runs the remaining rows.
        if (!list->getLevelData(1, 0) || !list->getLevelData(1, 1) || !list->getLevelData(1, 2)) {
            ADD_FAILURE() << "the level was left out";
            continue;
        }
        // The altered object is missing from these lists, and the objects around it keep their
        // order.
        EXPECT_EQ(idsOf(list->getLevelData(1, LevelConstants::MODE_IMAGE)), regular);
        EXPECT_EQ(idsOf(list->getLevelData(1, LevelConstants::MODE_WORD)), regular);
        EXPECT_EQ(idsOf(list->getLevelData(1, LevelConstants::MODE_LETTER)), letters);
        // Playing it shows that the object was really left out: one that stayed but couldn't be
        // tapped would block completion.
        EXPECT_TRUE(playsToTheEnd(list->getLevelData(1, c.losingMode)));
    }
}

// The counterpart to the table above: coordinates and sizes up to 16777216 are accepted, as are a
// width of 0, spaces round a number and exponents, so 1e3 reads as 1000.
TEST_F(LevelListTest, NumbersAtTheEdgesOfTheirRangesAreKept) {
    std::string text = description(
        1, R"(lockedImageMode="false")",
        R"(<object id="edge" imageSrc="e.png" literal="e" x="-16777216" y=" 16777216 " width="0" height="16777216"
            px="-0.5" py="1e3" childIndex="3"/>)");
    // The longest time whose milliseconds still fit an int: 2147483 * 1000 = 2147483000, below the
    // limit of 2147483647. The bonus section gets the shortest, one second.
    text.replace(text.find("time=\"240\""), 10, "time=\"2147483\"");
    text.replace(text.find("time=\"120\""), 10, "time=\"1\"");
    files["level_1"] = text;
    auto list = catalogue();
    list->initialize();
    // As the message is built only on failure, front() always has a line to read.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    auto image = list->getLevelData(1, LevelConstants::MODE_IMAGE);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->timeTotal(), 2147483000);
    EXPECT_EQ(list->getLevelData(1, LevelConstants::MODE_LETTER)->timeTotal(), 1000);
    ASSERT_EQ(image->objects().size(), 3u);
    auto edge = std::dynamic_pointer_cast<HiddenObject>(image->objects()[2]);
    EXPECT_DOUBLE_EQ(edge->rect().x, -16777216);
    EXPECT_DOUBLE_EQ(edge->rect().y, 16777216);
    EXPECT_DOUBLE_EQ(edge->rect().width, 0);
    EXPECT_DOUBLE_EQ(edge->rect().height, 16777216);
    EXPECT_DOUBLE_EQ(edge->previewX(), -0.5);
    EXPECT_DOUBLE_EQ(edge->previewY(), 1000);
}

// Loading again must neither replace records that others hold nor append to the lists, and the
// stars must not be added a second time.
TEST_F(LevelListTest, InitializeTwiceKeepsTheRecords) {
    storeProgress({{"1", {{"0", {{"starsEarnedHighest", 2}, {"scoreHighest", 10}}}}}});
    auto list = catalogue();
    list->initialize();
    auto first = list->getLevelData(1, 0);
    list->initialize();
    catalogue()->initialize(); // another instance shares the same lists
    EXPECT_EQ(list->getLevelData(1, 0), first);
    EXPECT_EQ(list->getArrayOfLevelsByMode(0)->size(), 5u);
    EXPECT_EQ(gameData->starsEarned(), 2);
}

TEST_F(LevelListTest, BadDescriptionsAreLeftOutWithOneLineEach) {
    // The levels fail in different ways: 2 has no description, 3 is not well-formed, 4 carries the
    // number of another level, 5 has two objects with invalid ids, and 6 has no bonus section.
    files.erase("level_2");
    files["level_3"] = "<level id=\"3\"><regular></level>";
    files["level_4"] = description(7);
    files["level_5"] = description(
        5, "",
        R"(<object id="bad.id" imageSrc="x.png" literal="x" x="0" y="0" width="9" height="9" childIndex="3"/>
    <object id="" imageSrc="y.png" literal="y" x="0" y="0" width="9" height="9" childIndex="4"/>)");
    files["level_6"] = "<level id=\"6\"><regular time=\"1\"/></level>";
    // Five levels and one promotional level, so that level_6 is asked for as well.
    auto list = catalogue(5, 1);
    list->initialize();
    EXPECT_EQ(logsMentioning("level_2:"), 1);
    EXPECT_EQ(logsMentioning("level_3:"), 1);
    EXPECT_EQ(logsMentioning("level_4:"), 1);
    EXPECT_EQ(logsMentioning("level_5:"), 1);
    EXPECT_EQ(logsMentioning("level_6:"), 1);
    EXPECT_EQ(logsMentioning("bad.id"), 1);
    // Five lines for five levels: the two bad objects of level 5 share one line.
    EXPECT_EQ(logLines.size(), 5u);
    // What is usable stays, found by its number.
    EXPECT_NE(list->getLevelData(1, 0), nullptr);
    EXPECT_EQ(list->getLevelData(2, 0), nullptr);
    EXPECT_EQ(list->getLevelData(4, 0), nullptr);
    auto five = list->getLevelData(5, 1);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->id(), 5);
    // Only the two objects with invalid ids are gone. The level itself and its valid objects
    // remain.
    EXPECT_EQ(five->objects().size(), 2u);
}

TEST_F(LevelListTest, CloneKeepsTheDescriptionValuesOnly) {
    // The constructor takes the time in seconds. Progress, promotional number and objects are then
    // set to values other than the defaults, so that anything copied by mistake would show.
    LevelData record(4, 1, "Four", "/bg.jpg", "four", 240, std::vector<std::string>{"p"}, true, false, true,
                     true, std::string("wide"));
    record.setPromoNum(2);
    record.setScoreHighest(99);
    record.setStarsEarnedHighest(3);
    record.setObjects({std::make_shared<FakeHiddenObject>("x", ObjectRect{})});
    auto copy = record.clone();
    EXPECT_EQ(copy->id(), 4);
    EXPECT_EQ(copy->mode(), 1);
    EXPECT_EQ(copy->displayName(), "Four");
    EXPECT_EQ(copy->soundSrc(), "four");
    EXPECT_EQ(copy->timeTotal(), 240000);
    EXPECT_EQ(*copy->intro(), std::vector<std::string>{"p"});
    EXPECT_TRUE(copy->lockedImageMode());
    EXPECT_FALSE(copy->lockedWordMode());
    EXPECT_TRUE(copy->lockedLetterMode());
    // The promotional flag is not carried over, although the original was built with it, and the
    // number is back to -1.
    EXPECT_FALSE(copy->isPromo());
    EXPECT_EQ(copy->promoNum(), -1);
    EXPECT_EQ(copy->scoreHighest(), 0);
    EXPECT_EQ(copy->starsEarnedHighest(), 0);
    EXPECT_TRUE(copy->objects().empty());
    // The set is there but empty, which is different from having none.
    ASSERT_TRUE(copy->currentSet());
    EXPECT_TRUE(copy->currentSet()->empty());
    EXPECT_EQ(copy->skinState(), LevelData::defaultSkinState());
    // A mode outside the three known ones still gives a readable name.
    EXPECT_EQ(LevelData(1, 7, "", "", "", 1).levelName(), "Unknown L = 1");
}

TEST_F(LevelListTest, HiddenObjectPicturePaths) {
    const struct {
        const char* image;
        const char* preview;
        const char* imageOut;
        const char* previewOut;
    } cases[] = {
        {"images/vase.png", "p/vase.png", "/assets/levels/level_14/images/vase.png",
         "/assets/levels/level_14/p/vase.png"},
        {"/assets/levels/level_2/v.png", "/assets/levels/level_2/pv.png", "/assets/levels/level_2/v.png",
         "/assets/levels/level_2/pv.png"},
        {"", "p.png", "", "p.png"},
    };
    // Relative paths get the level folder in front, and paths already under the assets root stay
    // as they are. With no image, the preview is left alone too, even though it is relative.
    for (const auto& c : cases) {
        HiddenObject o("v", 0, c.image, c.preview, "", {}, 1, "/assets/levels/level_14/");
        EXPECT_EQ(o.imageSrc(), c.imageOut);
        EXPECT_EQ(o.previewSrc(), c.previewOut);
    }
}

} // namespace
