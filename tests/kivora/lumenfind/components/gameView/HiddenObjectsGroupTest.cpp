/*
 * Drives the panel that lists the objects still to be found, in its picture, word and letter
 * modes. A record carries the mode and the objects, a level or the game data makes it current, and
 * the group picks its state and holder from it. Renderers exist only after validation, so the
 * tests validate the group or its list before they look at single entries. Beside the whole panel,
 * the static helpers for word scale, longest word and letter position are checked on their own.
 */
#include "PanelFixture.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/gameView/HiddenObjectsGroup.h"
#include "kivora/lumenfind/components/gameView/imageMode/ImagePreview.h"
#include "kivora/lumenfind/components/gameView/imageMode/ImagePreviewHolder.h"
#include "kivora/lumenfind/components/gameView/letterMode/LetterPreview.h"
#include "kivora/lumenfind/components/gameView/letterMode/LetterPreviewHolder.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreview.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreviewHolder.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/ui/List.h"

namespace panels {
namespace {

// A hidden object with pictures of its own.
class PicturedObject : public FakeHiddenObject {
public:
    // The rectangle is fixed because these tests look only at the pictures; an empty preview path
    // makes an object that has no preview picture.
    PicturedObject(std::string id, std::string image, std::string preview, std::string literal = "")
        : FakeHiddenObject(std::move(id), {0, 0, 60, 60}, std::move(literal)), m_image(std::move(image)),
          m_preview(std::move(preview)) {}
    const std::string& imageSrc() const override { return m_image; }
    const std::string& previewSrc() const override { return m_preview; }

private:
    std::string m_image, m_preview;
};

class HiddenObjectsGroupTest : public PanelFixture {
protected:
    std::shared_ptr<lf::HiddenObjectsGroup> group;
    // Each call makes a new group and leaves an earlier one on the stage, so a test that calls it
    // repeatedly removes the old group itself. Validating at once spares the test a wait for the
    // next layout pass.
    void showGroup() {
        group = std::make_shared<lf::HiddenObjectsGroup>();
        stage->addChild(group);
        group->validateNow();
    }
    // Lets a test choose the mode and the exact objects, whose order in the record is the order
    // given here.
    std::shared_ptr<lf::LevelData> recordOf(int mode,
                                            const std::vector<std::shared_ptr<lf::IHiddenObject>>& objects) {
        auto record = std::make_shared<lf::LevelData>(1, mode, "1", "/bg.jpg", "", 60);
        record->setObjects(objects);
        return record;
    }
    // The notice is dispatched directly on the bus, so the group has already handled it when this
    // returns.
    void setChanged() {
        lf::LevelEvent e(lf::LevelEvent::SET_CHANGED);
        context->bus()->dispatchEvent(e);
    }
};

TEST_F(HiddenObjectsGroupTest, FollowsTheSetAndKeepsItsListWhenTheSetIsGone) {
    auto record = makeRecord(8);
    auto level = start(record);
    showGroup();
    EXPECT_EQ(group->currentState(), lf::HiddenObjectsGroup::IMAGE_MODE);
    // The current set is optional; the assertion has to stop the test before the next line
    // dereferences it.
    ASSERT_TRUE(record->currentSet());
    EXPECT_EQ(group->dataProvider(), *record->currentSet());
    auto shown = group->dataProvider();

    // The panel holds a copy: a change of the set reaches it only with the next notice.
    record->setCurrentSetSlot(0, record->objects().back());
    EXPECT_EQ(group->dataProvider(), shown);
    setChanged();
    EXPECT_EQ(group->dataProvider()[0], record->objects().back());

    shown = group->dataProvider();
    // A missing set and an empty one are treated alike: after either notice the panel goes on
    // showing the last list that had objects.
    record->setCurrentSet(std::nullopt);
    setChanged();
    EXPECT_EQ(group->dataProvider(), shown);
    record->setCurrentSet(lf::HiddenObjectList{});
    setChanged();
    EXPECT_EQ(group->dataProvider(), shown);
}

TEST_F(HiddenObjectsGroupTest, ImagePreviewShowsThePreviewPictureOnlyOnceItHasLoaded) {
    auto with = std::make_shared<PicturedObject>("a", "/a.png", "/a_preview.png");
    auto without = std::make_shared<PicturedObject>("b", "/b.png", "");
    lf::ImagePreview withPreview, withoutPreview;
    withPreview.setData(std::static_pointer_cast<lf::IHiddenObject>(with));
    withoutPreview.setData(std::static_pointer_cast<lf::IHiddenObject>(without));
    EXPECT_TRUE(withPreview.regularImage()->visible());
    EXPECT_TRUE(withoutPreview.regularImage()->visible());
    EXPECT_EQ(withPreview.previewImage()->source(), "/a_preview.png");
    // The READY event is sent by hand in place of a finished load. Until it arrives the regular
    // picture stays visible, so the entry is not blank while the preview loads.
    platform::PictureEvent ready(platform::PictureEvent::READY, "/a_preview.png", 40, 40);
    withPreview.previewImage()->dispatchEvent(ready);
    EXPECT_FALSE(withPreview.regularImage()->visible());
    EXPECT_TRUE(withoutPreview.regularImage()->visible());

    // A glow from the locator does not stay on a new object.
    withPreview.setFilters(lf::LevelConstants::PREVIEW_LOCATOR_FILTERS());
    // The same renderer now gets an object without a preview. The regular picture, hidden by the
    // READY event above, has to come back, or the reused entry would show nothing of its new
    // object.
    withPreview.setData(std::static_pointer_cast<lf::IHiddenObject>(without));
    EXPECT_TRUE(withPreview.filters().empty());
    EXPECT_TRUE(withPreview.regularImage()->visible());
}

TEST_F(HiddenObjectsGroupTest, WordsShareTheScaleOfTheLevelsLongestWord) {
    struct Case {
        std::size_t longest;
        float scale;
    };
    // At 14 units a letter, 30 letters need 420 units against the 370 allowed, so the scale is
    // 370/420, about 0.88. Twenty letters need 280 and keep scale 1.
    for (const Case& c : {Case{30, 370.f / 420.f}, Case{20, 1.f}}) {
        SCOPED_TRACE(c.longest);
        lf::HiddenObjectList objects;
        objects.push_back(std::make_shared<FakeHiddenObject>("short", lf::ObjectRect{0, 0, 60, 60}, "cup"));
        objects.push_back(std::make_shared<FakeHiddenObject>("long", lf::ObjectRect{0, 0, 60, 60},
                                                             std::string(c.longest, 'w')));
        EXPECT_EQ(lf::WordPreviewHolder::longestLiteral(objects), int(c.longest));
        EXPECT_FLOAT_EQ(lf::WordPreview::wordScaleFor(int(c.longest)), c.scale);
    }

    // On the play: the longest word counts over all objects, not only the set.
    lf::HiddenObjectList objects;
    // Only the seventh object has the 30-letter word. The first entry, checked below, says "cup"
    // and must still be drawn at the scale of the long word.
    for (int i = 0; i < 7; ++i)
        objects.push_back(std::make_shared<FakeHiddenObject>("o" + std::to_string(i),
                                                             lf::ObjectRect{100.0 * i, 0, 60, 60},
                                                             i == 6 ? std::string(30, 'w') : "cup"));
    auto level = start(recordOf(lf::LevelConstants::MODE_WORD, objects));
    showGroup();
    EXPECT_EQ(group->currentState(), lf::HiddenObjectsGroup::WORD_MODE);
    EXPECT_EQ(gameData->longestWordLen(), 30);
    auto& list = *group->wordHolder()->dataGroup();
    // The list builds its renderers during validation, so reading them earlier could find none.
    list.validateNow();
    ASSERT_FALSE(list.renderers().empty());
    auto preview = std::dynamic_pointer_cast<lf::WordPreview>(list.renderers()[0]);
    ASSERT_TRUE(preview);
    EXPECT_FLOAT_EQ(preview->wordScale(), 370.f / 420.f);
    EXPECT_EQ(preview->bitmapText()->text(), "cup");
}

TEST_F(HiddenObjectsGroupTest, EveryWordOfThePlayIsDrawnAtOneScaleInsideItsEntry) {
    // The test font gives each letter 15 units, a little more than the 14 of the word scale: at that
    // scale alone the widest word of the last two levels would leave its entry.
    const float room = lf::WordPreview::ROOM;
    // wordScale is what the letter count alone gives; shown is the scale expected on the label
    // after its measured width is fitted to the room. With 24 letters the count gives 24 * 14 =
    // 336, under 370 and so scale 1, yet the test font measures 360, so the label shrinks to room
    // / 360. With 30 letters it measures 450, so the label ends at room / 450.
    struct Case {
        const char* what;
        std::vector<std::string> words; // prepared, as the catalogue hands them over
        float wordScale, shown;
    } cases[] = {
        {"the longest words of the game's levels",
         {"four    leaf  clover", "magnifying  glass", "roller  coaster", "carousel  horse"},
         1,
         1},
        {"a word the entry is too narrow for at scale 1", {std::string(24, 'w'), "cup"}, 1, room / (24 * 15)},
        {"a word of 30 letters", {std::string(30, 'w'), "cup"}, 370.f / 420.f, room / (30 * 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lf::HiddenObjectList objects;
        // The list is filled up with "yarn" to exactly one set. That way every word of the case
        // has a renderer to check, and the short words prove that they share the scale of the
        // widest one.
        for (std::size_t i = 0; i < std::size_t(lf::LevelConstants::OBJECTS_PER_SET); ++i)
            objects.push_back(std::make_shared<FakeHiddenObject>("o" + std::to_string(i),
                                                                 lf::ObjectRect{100.0 * i, 0, 60, 60},
                                                                 i < c.words.size() ? c.words[i] : "yarn"));
        auto record = recordOf(lf::LevelConstants::MODE_WORD, objects);
        // As the play screen fills it: the panel is shown, is named the record, then the play starts.
        showGroup();
        gameData->setCurrentLevelData(record);
        group->showRecord(record);
        auto level = start(record);
        ASSERT_EQ(group->currentState(), lf::HiddenObjectsGroup::WORD_MODE);
        // The record was named before the play started, so the group is validated again to bring
        // its renderers up to date before they are counted.
        group->validateNow();
        const auto& renderers = group->wordHolder()->dataGroup()->renderers();
        ASSERT_EQ(renderers.size(), std::size_t(lf::LevelConstants::OBJECTS_PER_SET));
        for (const auto& r : renderers) {
            auto preview = std::dynamic_pointer_cast<lf::WordPreview>(r);
            ASSERT_TRUE(preview);
            const auto& label = *preview->bitmapText();
            SCOPED_TRACE(label.text());
            EXPECT_FLOAT_EQ(preview->wordScale(), c.wordScale);
            EXPECT_FLOAT_EQ(label.scaleX(), c.shown);
            // The measured width is unscaled, so it is multiplied by the label's scale to get the
            // width on screen. The hundredth of tolerance absorbs float rounding where the widest
            // word fills the room exactly.
            const float drawn = label.textDisplay()->measuredWidth() * label.scaleX();
            EXPECT_LE(drawn, room + 0.01f);
            // The label's box is WIDTH wide before scaling, so its middle must fall on the middle
            // of the entry. At scale 0.5, for instance, x has to be a quarter of WIDTH.
            EXPECT_NEAR(label.x() + lf::WordPreview::WIDTH * label.scaleX() / 2, lf::WordPreview::WIDTH / 2,
                        0.01f);
        }
        // Level and group are both taken down before the next case, otherwise the old panel would
        // stay on the stage beside the new one.
        level->destroy();
        stage->removeChild(group);
        group.reset();
    }
}

TEST_F(HiddenObjectsGroupTest, LettersStandInTheOrderOfTheirPositions) {
    lf::HiddenObjectList objects;
    // Listed in reverse, one with a leading underscore.
    for (auto [id, literal] : std::vector<std::pair<std::string, std::string>>{
             {"t_4", "t"}, {"a_3", "a"}, {"_o_2", "o"}, {"b_1", "b"}})
        objects.push_back(std::make_shared<FakeHiddenObject>(id, lf::ObjectRect{0, 0, 60, 60}, literal));
    // No level is started here: the group takes letter mode from the current record alone, so the
    // record must be set before the group is shown.
    gameData->setCurrentLevelData(recordOf(lf::LevelConstants::MODE_LETTER, objects));
    showGroup();
    EXPECT_EQ(group->currentState(), lf::HiddenObjectsGroup::LETTER_MODE);
    auto holder = group->letterHolder();
    ASSERT_TRUE(holder);
    // Sorted by the numbers 1 to 4 in their ids, the letters read b, o, a, t, and the holder gives
    // them in capitals.
    EXPECT_EQ(holder->bonusWord(), "BOAT");
    ASSERT_EQ(holder->letters().size(), 4u);
    // The leading underscore matters only for reading the position; the object keeps its id
    // unchanged.
    EXPECT_EQ(holder->letters()[1]->id(), "_o_2");
    EXPECT_EQ(holder->wordPreview()->text(), "BOAT");
    holder->holder()->validateNow();
    auto tile = std::dynamic_pointer_cast<lf::LetterPreview>(holder->holder()->renderers()[0]);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->bitmapText()->text(), "B");
    EXPECT_FALSE(tile->checkImage()->visible());
    // The flag is set before the event goes out, so a handler that reads the object finds it
    // already marked as found.
    tile->data()->setFound(true);
    platform::Event found(lf::IHiddenObject::OBJECT_FOUND_CHANGE);
    tile->data()->dispatchEvent(found);
    EXPECT_TRUE(tile->checkImage()->visible());
}

// Positions count from one, so "e_0" has none, just like an id without digits. A leading
// underscore is not taken for the separator, and all the digits are read: "x_12" gives 12, not 1.
TEST(LetterPositions, ReadTheNumberAfterTheLetter) {
    struct Case {
        const char* id;
        std::optional<int> position;
    };
    for (const Case& c : {Case{"e_4", 4}, Case{"_e_2", 2}, Case{"x_12", 12}, Case{"e_", std::nullopt},
                          Case{"e_x", std::nullopt}, Case{"", std::nullopt}, Case{"e_0", std::nullopt}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(lf::LetterPreviewHolder::positionOf(c.id), c.position);
    }
}

} // namespace
} // namespace panels
