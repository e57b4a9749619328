/*
 * Feeds LevelList small level descriptions held in memory and checks the records it builds, the
 * stored progress it merges in and the log lines it writes. A test first changes the descriptions
 * or the stored progress, then makes a list with catalogue(), calls initialize() and asks for
 * records by level number and mode. That order matters, because the record lists are shared by all
 * LevelList instances and a second initialize() keeps what is there. For the same reason the lists
 * are reset around each test. Two further tests cover LevelData::clone() and the picture paths of
 * HiddenObject without a list.
 */
#include "LevelTestSupport.h"

#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/level/hiddenObject/HiddenObject.h"

#include <cmath>

using namespace kivora::lumenfind;

namespace {

// A small description in the catalogue's format.
std::string description(int id,
                        const std::string& rootAttrs =
                            R"(lockedImageMode="false" lockedWordMode="false" lockedLetterMode="false")",
                        const std::string& regularExtra = "", const std::string& bonusObjects = "") {
    // The regular section serves modes 0 and 1 and the bonus section serves mode 2. Details are
    // there to be checked: spaces around the intro text, a tag in the intro that is to be skipped,
    // an object without previewSrc, px and py, and empty names that call for a fallback. Times are
    // in seconds.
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
    )" +
           (bonusObjects.empty()
                ? R"(<object id="a_2" imageSrc="letters/a.png" literal="a" x="1" y="2" width="30" height="30" childIndex="1"/>
    <object id="c_1" imageSrc="letters/c.png" literal="c" x="100" y="2" width="30" height="30" childIndex="2"/>)"
                : bonusObjects) +
           R"(
  </bonus>
</level>)";
}

// Holds the descriptions a test can edit and collects warnings and errors from the log, so that a
// test can check both what was built and what was reported.
class LevelListTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LevelList::reset();
        platform::Log::setSink([this](platform::LogLevel level, std::string_view, std::string_view message) {
            if (level >= platform::LogLevel::Warning) logLines.emplace_back(message);
        });
        // Five descriptions match the default catalogue() of 4 regular levels and 1 promo level.
        // Tests then replace or erase single entries.
        for (int i = 1; i <= 5; ++i)
            files["level_" + std::to_string(i)] = description(i);
    }
    void TearDown() override {
        // The sink writes to logLines of this object, so it has to go before the fixture does.
        platform::Log::setSink({});
        LevelList::reset();
        LevelFixture::TearDown();
    }
    // Makes a list wired by hand, with a source of two functions: one returns a description by
    // entry name, the other the level counts by key. An unknown name or key gives an empty
    // optional. The first function looks in files when it is called, so it sees the map as it is
    // at that moment.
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
    // Writes progress as an earlier run would have left it, keyed by level number. It must be
    // called before initialize(), which merges the stored values into the records.
    static void storeProgress(const nlohmann::json& entries) {
        auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
        for (const auto& [key, value] : entries.items())
            store->set(key, value);
        // Flushing and then closing the stores makes the list open the saved data anew. A failed
        // flush ends only this helper, not the calling test, though the test is still marked as
        // failed.
        ASSERT_TRUE(store->flush());
        platform::LocalStore::closeAll();
    }
    // Counts lines that contain the text, not occurrences, so a line naming it twice counts once.
    int logsMentioning(const std::string& text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

    // Description text by entry name, such as level_3. A missing key stands for a missing
    // description.
    std::map<std::string, std::string> files;
    std::vector<std::string> logLines;
};

TEST_F(LevelListTest, BuildsOneRecordPerLevelAndModeWithOwnObjects) {
    auto list = catalogue();
    list->initialize();
    // 4 regular and 1 promo level in each of 3 modes make 15, while actualLevelsPerMode() leaves
    // the promo level out.
    EXPECT_EQ(list->totalLevels(), 15);
    EXPECT_EQ(list->actualLevelsPerMode(), 4);
    for (int mode = 0; mode < 3; ++mode)
        ASSERT_EQ(list->getArrayOfLevelsByMode(mode)->size(), 5u);
    auto image = list->getLevelData(1, 0);
    auto word = list->getLevelData(1, 1);
    ASSERT_TRUE(image && word);
    EXPECT_NE(image, word);
    EXPECT_EQ(image->displayName(), word->displayName());
    EXPECT_NE(image->objects()[0], word->objects()[0]);
    // Modes 0 and 1 are read from the same section, so shared objects would make a find in one
    // mode show up in the other.
    image->objects()[0]->setFound(true);
    EXPECT_FALSE(word->objects()[0]->found());

    // Level numbers start at 1 and modes run from 0 to 2. Anything outside gives a null pointer,
    // not the nearest record.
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
    // The description leaves both displayName and sound empty, and the level number takes their
    // place.
    EXPECT_EQ(image->displayName(), "3");
    EXPECT_EQ(image->soundSrc(), "3");
    EXPECT_EQ(image->timeTotal(), 240000);
    // The constructor takes seconds while timeTotal() returns milliseconds. A clone that passed on
    // 240000 unconverted would end up 1000 times too long.
    EXPECT_EQ(image->clone()->timeTotal(), 240000);
    EXPECT_EQ(image->backgroundSrc(), "/assets/levels/level_3/background.jpg");
    ASSERT_TRUE(image->intro());
    // Page texts are trimmed, and the x element between the two n elements adds no page.
    EXPECT_EQ(*image->intro(), (std::vector<std::string>{"Page one.", "Page two."}));
    EXPECT_EQ(image->levelName(), "Image L = 3");

    ASSERT_EQ(image->objects().size(), 2u);
    auto vase = std::dynamic_pointer_cast<HiddenObject>(image->objects()[0]);
    // The cast gives null unless the list creates real HiddenObject instances, and the checks
    // below dereference it.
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
    // NaN marks a preview position that was not given, which keeps it apart from a real position
    // of 0.
    EXPECT_TRUE(std::isnan(trap->previewX()));
    EXPECT_EQ(trap->childIndex(), 2);

    auto letter = list->getLevelData(3, LevelConstants::MODE_LETTER);
    EXPECT_EQ(letter->displayName(), "Bonus 3");
    EXPECT_EQ(letter->timeTotal(), 120000);
    // The bonus section has no intro element, so the optional itself is empty rather than holding
    // an empty list of pages.
    EXPECT_FALSE(letter->intro());
    EXPECT_EQ(letter->objects()[0]->id(), "a_2");
    EXPECT_EQ(letter->objects()[0]->type(), 2);
}

// Double underscores become a hyphen and a remaining single one becomes two spaces. Pairs are
// taken from the left: a___b is one pair and one single, which gives a hyphen followed by two
// spaces. Replacing single underscores first would leave no pairs to find.
TEST_F(LevelListTest, LiteralsAndObjectIds) {
    const struct {
        const char* in;
        const char* out;
    } literals[] = {{"hip__flask", "hip-flask"}, {"mouse_trap", "mouse  trap"},
                    {"a___b", "a-  b"},          {"a____b", "a--b"},
                    {"plain", "plain"},          {"_x_", "  x  "}};
    for (const auto& c : literals)
        EXPECT_EQ(LevelList::prepareLiteral(c.in), c.out) << c.in;
    const struct {
        const char* id;
        // Valid ids consist of ASCII letters, digits and underscores and are not empty. The last
        // entry is a letter outside ASCII, encoded as two bytes.
        bool valid;
    } ids[] = {{"vase", true}, {"a_1", true}, {"Lamp2", true}, {"", false},        {"a.b", false},
               {"a b", false}, {"a*", false}, {"x-y", false},  {"\xc3\xa9", false}};
    for (const auto& c : ids)
        EXPECT_EQ(LevelList::isValidObjectId(c.id), c.valid) << c.id;
}

TEST_F(LevelListTest, LocksFromTheDescription) {
    files["level_2"] =
        description(2, R"(lockedImageMode="false" lockedWordMode="true" lockedLetterMode="false")");
    // Only the exact text false opens a mode. FALSE, no and a missing attribute all leave it
    // locked, so a mistake in a description cannot open a level.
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
    EXPECT_EQ(promo->promoNum(), 1);
    // Being a promo level opens letter mode although the description locks it. Image mode of the
    // same level keeps its lock, as the next line shows.
    EXPECT_FALSE(promo->lockedLetterMode());
    EXPECT_TRUE(list->getLevelData(5, 0)->lockedImageMode());
    // -1 stands for a level that is not a promo level; promo levels are numbered from 1.
    EXPECT_EQ(list->getLevelData(4, 0)->promoNum(), -1);
}

TEST_F(LevelListTest, MergesStoredProgress) {
    files["level_2"] =
        description(2, R"(lockedImageMode="true" lockedWordMode="true" lockedLetterMode="true")");
    // An entry holds lock flags for the level and, under the mode number as key, the best stars
    // and score for that mode. Levels 3 to 5 carry odd values on purpose: a number as text, a
    // fraction, 1 as a flag, text in place of an entry, and too many stars.
    storeProgress(
        {{"2", {{"lockedWordMode", false}, {"1", {{"starsEarnedHighest", 2}, {"scoreHighest", 3450}}}}},
         {"3", {{"0", {{"starsEarnedHighest", "3"}, {"scoreHighest", 1200.7}}}, {"lockedImageMode", 1}}},
         {"4", "not an entry"},
         {"5", {{"2", {{"starsEarnedHighest", 40}}}}}});
    auto list = catalogue();
    list->initialize();
    for (int mode = 0; mode < 3; ++mode) {
        auto r = list->getLevelData(2, mode);
        // Lock flags belong to the level, so the stored value reaches the records of all three
        // modes. Flags that are not stored keep the value of the description. Stars and score go
        // to mode 1 alone.
        EXPECT_FALSE(r->lockedWordMode());
        EXPECT_TRUE(r->lockedImageMode());
        EXPECT_TRUE(r->lockedLetterMode());
        EXPECT_EQ(r->starsEarnedHighest(), mode == 1 ? 2 : 0);
        EXPECT_EQ(r->scoreHighest(), mode == 1 ? 3450 : 0);
    }
    EXPECT_EQ(list->getLevelData(3, 0)->starsEarnedHighest(), 3);
    // The fraction is cut off, not rounded: 1200.7 becomes 1200.
    EXPECT_EQ(list->getLevelData(3, 0)->scoreHighest(), 1200);
    EXPECT_TRUE(list->getLevelData(3, 0)->lockedImageMode());
    EXPECT_EQ(list->getLevelData(4, 0)->starsEarnedHighest(), 0);
    // 40 stars are lowered to the maximum of 3, with one log line. The unusable entry of level 4
    // simply counts as no progress.
    EXPECT_EQ(list->getLevelData(5, 2)->starsEarnedHighest(), 3);
    EXPECT_EQ(logsMentioning("out of range"), 1);
    // The total uses the corrected values, 2 + 3 + 3 = 8, and not the stored 40.
    EXPECT_EQ(gameData->starsEarned(), 2 + 3 + 3);
}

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
        // Only the bad number is dropped; the stars stored beside it are kept.
        EXPECT_EQ(r->starsEarnedHighest(), 1) << score.dump();
    }
}

TEST_F(LevelListTest, ATimeTooLongForTheClockIsCappedWithALogLine) {
    // The clock counts milliseconds in an int.
    const std::pair<const char*, int> cases[] = {{"3000000", 2147483000},
                                                 {"99999999999999999999", 2147483000}};
    for (const auto& [time, expected] : cases) {
        // Without the reset the second case would get the records of the first, and without
        // clearing the log its lines would add up to 4.
        LevelList::reset();
        logLines.clear();
        std::string text = description(1);
        // The searched text is 10 characters long and occurs first in the regular section, so the
        // bonus section keeps its 120 s, as checked below.
        text.replace(text.find("time=\"240\""), 10, std::string("time=\"") + time + "\"");
        files["level_1"] = text;
        auto list = catalogue();
        list->initialize();
        EXPECT_EQ(list->getLevelData(1, 0)->timeTotal(), expected) << time;
        EXPECT_EQ(list->getLevelData(1, 2)->timeTotal(), 120000) << time;
        EXPECT_EQ(logsMentioning("time"), 2) << time; // one line for each of the two modes it serves
    }
}

TEST_F(LevelListTest, InitializeTwiceKeepsTheRecords) {
    storeProgress({{"1", {{"0", {{"starsEarnedHighest", 2}, {"scoreHighest", 10}}}}}});
    auto list = catalogue();
    list->initialize();
    auto first = list->getLevelData(1, 0);
    list->initialize();
    catalogue()->initialize(); // another instance shares the same lists
    // The same pointer shows that nothing was rebuilt, so objects and screens that hold a record
    // keep seeing the current one.
    EXPECT_EQ(list->getLevelData(1, 0), first);
    EXPECT_EQ(list->getArrayOfLevelsByMode(0)->size(), 5u);
    // The stars are still 2 after three calls; adding the stored stars on each call would give 6.
    EXPECT_EQ(gameData->starsEarned(), 2);
}

TEST_F(LevelListTest, BadDescriptionsAreLeftOutWithOneLineEach) {
    // Each level from 2 to 6 fails in its own way: no description, XML that does not parse, an id
    // that differs from the entry name, two objects with unusable ids, and no bonus section.
    files.erase("level_2");
    files["level_3"] = "<level id=\"3\"><regular></level>";
    files["level_4"] = description(7);
    files["level_5"] = description(
        5, "",
        R"(<object id="bad.id" imageSrc="x.png" literal="x" x="0" y="0" width="9" height="9" childIndex="3"/>
    <object id="" imageSrc="y.png" literal="y" x="0" y="0" width="9" height="9" childIndex="4"/>)");
    files["level_6"] = "<level id=\"6\"><regular time=\"1\"/></level>";
    auto list = catalogue(5, 1);
    list->initialize();
    EXPECT_EQ(logsMentioning("level_2:"), 1);
    EXPECT_EQ(logsMentioning("level_3:"), 1);
    EXPECT_EQ(logsMentioning("level_4:"), 1);
    EXPECT_EQ(logsMentioning("level_5:"), 1);
    EXPECT_EQ(logsMentioning("level_6:"), 1);
    EXPECT_EQ(logsMentioning("bad.id"), 1);
    // Level 5 has two bad objects in a section that serves two modes, yet it gets a single line.
    // With the one line for each of the other four this makes 5.
    EXPECT_EQ(logLines.size(), 5u);
    // What is usable stays, found by its number.
    EXPECT_NE(list->getLevelData(1, 0), nullptr);
    EXPECT_EQ(list->getLevelData(2, 0), nullptr);
    EXPECT_EQ(list->getLevelData(4, 0), nullptr);
    // With levels 2 to 4 missing or incomplete, the position in a list no longer equals the level
    // number, so the lookup has to go by id.
    auto five = list->getLevelData(5, 1);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->id(), 5);
    // Only the two objects with bad ids are dropped; the vase and the trap remain.
    EXPECT_EQ(five->objects().size(), 2u);
}

TEST_F(LevelListTest, CloneKeepsTheDescriptionValuesOnly) {
    // Every value differs from its default, so anything clone() copies or leaves out shows up
    // below.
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
    // Promo state, best results, objects and skin state are not copied. Whoever clones a record
    // has to set them again if they are needed.
    EXPECT_FALSE(copy->isPromo());
    EXPECT_EQ(copy->promoNum(), -1);
    EXPECT_EQ(copy->scoreHighest(), 0);
    EXPECT_EQ(copy->starsEarnedHighest(), 0);
    EXPECT_TRUE(copy->objects().empty());
    // A copy starts with an empty set, not a null one, so it can be used without a null check.
    ASSERT_TRUE(copy->currentSet());
    EXPECT_TRUE(copy->currentSet()->empty());
    EXPECT_EQ(copy->skinState(), LevelData::defaultSkinState());
    // Mode 7 does not exist, and the name falls back to Unknown instead of failing.
    EXPECT_EQ(LevelData(1, 7, "", "", "", 1).levelName(), "Unknown L = 1");
}

TEST_F(LevelListTest, HiddenObjectPicturePaths) {
    // A relative path gets the level folder in front. A path that already starts in the assets
    // folder stays as it is, even when it names another level, here 2 instead of 14. With no
    // image, the preview path is left unchanged too.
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
    for (const auto& c : cases) {
        HiddenObject o("v", 0, c.image, c.preview, "", {}, 1, "/assets/levels/level_14/");
        EXPECT_EQ(o.imageSrc(), c.imageOut);
        EXPECT_EQ(o.previewSrc(), c.previewOut);
    }
}

} // namespace
