/*
 * Checks the book screen, and the help screen beside it, by pressing buttons and reading what
 * comes out. A press on the read button goes through the open-file library to a fake native
 * extension, whose answer decides whether the frame looks normal or loading. Status notices sent
 * by the fake end the loading look, and one of them also leads to a second open on the next frame.
 * The menu fixture records the action events, view events and sounds that the tests compare.
 */
#include "kivora/lumenfind/views/BookView.h"

#include "MenuFixture.h"
#include "kivora/lumenfind/views/HelpView.h"
#include "kivora/lumenfind/views/skins/BookViewSkin.h"
#include "kivora/lumenfind/views/skins/HelpViewSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "kivora/openfile/OpenFileLibrary.h"
#include "platform/display/Bitmap.h"
#include "platform/system/ExtensionStatusEvent.h"
#include "platform/system/NativeExtensions.h"
#include "platform/ui/Group.h"
#include "support/LogCapture.h"

#include <stdexcept>

namespace kivora::lumenfind::test {
namespace {

// Plays the native side: it records each call, then throws or returns the prepared answer. Tests
// set the fields before the press that should meet them.
class FakeOpenFile : public platform::ExtensionContext {
public:
    std::optional<std::string> call(const std::string& name, const std::vector<std::string>& args) override {
        // Name and arguments are joined with bars, so an empty last argument shows up as a bar at
        // the end.
        std::string joined = name;
        for (const auto& a : args)
            joined += "|" + a;
        // Recorded before the throw, so that a failing call is counted too.
        calls.push_back(joined);
        if (throws) throw std::runtime_error("the viewer went away");
        return answer;
    }
    // Listeners run inside this call, so the screen has already reacted when it returns.
    void status(const std::string& code, const std::string& level) {
        platform::ExtensionStatusEvent e(code, level);
        dispatchEvent(e);
    }
    std::optional<std::string> answer;
    bool throws = false;
    std::vector<std::string> calls;
};

class BookViewTest : public MenuFixture {
public:
    void SetUp() override {
        MenuFixture::SetUp();
        // Extension factories and the library's context outlast a single test. Both are cleared
        // before the new fake is registered, so that the library reaches this test's fake and not
        // an earlier one.
        platform::NativeExtensions::clear();
        openfile::OpenFileLibrary::resetContext();
        extension = std::make_shared<FakeOpenFile>();
        platform::NativeExtensions::registerFactory(openfile::OpenFileLibrary::EXTENSION_ID,
                                                    [this] { return extension; });
    }
    void TearDown() override {
        // The lookup is static as well. An empty function takes away the one that a test may have
        // put in.
        BookView::setLibraryLookup({});
        platform::NativeExtensions::clear();
        openfile::OpenFileLibrary::resetContext();
        MenuFixture::TearDown();
    }
    // Lets a frame pass before reading the skin, because the skin takes up its state later than
    // the view does. The view's own frameState() can be compared without a turn. A view without a
    // skin gives an empty string.
    std::string frameState(BookView& view) {
        turn();
        return view.skin() ? view.skin()->currentState() : "";
    }

    std::shared_ptr<FakeOpenFile> extension;
};

TEST_F(BookViewTest, TheFrameIsNormalOnceTheScreenIsMade) {
    auto view = show<BookView>("BookView");
    EXPECT_EQ(view->frameState(), "normal");
    EXPECT_EQ(frameState(*view), "normal");
}

TEST_F(BookViewTest, AnOpenThatAnswersTrueSendsReadBookOnce) {
    auto view = show<BookView>("BookView");
    extension->answer = "true";
    clearRecords();
    press(*view->readBookButton);
    EXPECT_EQ(frameState(*view), "normal");
    EXPECT_EQ(actions, std::vector<std::string>{ActionEvent::READ_BOOK});
    // The report carries no data with it.
    EXPECT_FALSE(actionData.at(0));
    ASSERT_EQ(extension->calls.size(), 1u);
    // The bar at the end comes from an empty last argument.
    EXPECT_EQ(extension->calls[0], "openFile|android.intent.action.VIEW|android.intent.category.DEFAULT|"
                                   "book/Book.pdf|application/pdf|");
    EXPECT_EQ(countSounds("fx.click"), 1);
}

// The answer "false" means the library is still loading. READY with OK puts the view back to
// normal at once, but the second open comes one frame later and happens only once, however long
// the test then runs.
TEST_F(BookViewTest, ALoadingOpenIsRetriedOnceAFrameAfterReadyOk) {
    auto view = show<BookView>("BookView");
    extension->answer = "false";
    clearRecords();
    press(*view->readBookButton);
    EXPECT_EQ(frameState(*view), "loading");
    auto frame = std::dynamic_pointer_cast<BookViewSkin>(view->skin());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->loadingProgress()->visible());
    extension->status("READY", "OK");
    EXPECT_EQ(view->frameState(), "normal");
    EXPECT_EQ(extension->calls.size(), 1u) << "the second open waits for the next frame";
    turn();
    EXPECT_EQ(extension->calls.size(), 2u);
    turn(1000);
    EXPECT_EQ(extension->calls.size(), 2u);
    // The second answer is not used: still normal, no second READ_BOOK.
    EXPECT_EQ(frameState(*view), "normal");
    EXPECT_FALSE(frame->loadingProgress()->visible());
    // The press itself sent this report, while the frame was still loading. The repeated open adds
    // none.
    EXPECT_EQ(actions, std::vector<std::string>{ActionEvent::READ_BOOK});
}

// Only READY together with OK leads to a second open. With another code or level the frame returns
// to normal and the call count stays at 1.
TEST_F(BookViewTest, OtherNoticesOnlyEndTheLoadingLook) {
    const std::pair<const char*, const char*> notices[] = {{"READY", "FAILED"}, {"ERROR", "OK"}};
    for (const auto& [code, level] : notices) {
        // Each pass needs a new screen that is not loading yet. The fake is shared between passes,
        // so its calls are cleared as well.
        navigator->popAll();
        auto view = show<BookView>("BookView");
        extension->calls.clear();
        extension->answer = "false";
        press(*view->readBookButton);
        EXPECT_EQ(frameState(*view), "loading") << code;
        extension->status(code, level);
        turn(100);
        EXPECT_EQ(frameState(*view), "normal") << code << " " << level;
        EXPECT_EQ(extension->calls.size(), 1u) << code << " " << level;
    }
}

// The loading state does not block the button. Two presses make two opens and two reports, and the
// frame goes on loading.
TEST_F(BookViewTest, EachPressInLoadingRepeatsTheOpenAndTheReport) {
    auto view = show<BookView>("BookView");
    extension->answer = "false";
    clearRecords();
    press(*view->readBookButton);
    press(*view->readBookButton);
    EXPECT_EQ(extension->calls.size(), 2u);
    EXPECT_EQ(actions.size(), 2u);
    EXPECT_EQ(frameState(*view), "loading");
}

TEST_F(BookViewTest, AFailureInsideTheExtensionLeavesTheFrameUsableWithoutAReport) {
    auto view = show<BookView>("BookView");
    extension->answer = "false";
    press(*view->readBookButton);
    ASSERT_EQ(frameState(*view), "loading");
    // Drops the report of the first press, so that the check for no actions speaks of the failing
    // press alone.
    clearRecords();
    extension->throws = true;
    platform::test::LogCapture log;
    press(*view->readBookButton);
    // The frame was loading before this press. An exception means that no status notice will
    // follow, so the view has to leave the loading state by itself.
    EXPECT_EQ(frameState(*view), "normal") << "no notice will ever end a loading look";
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(log.contains("opening the book failed"));
    // The button stays usable: the next press tries again.
    extension->throws = false;
    extension->answer = "true";
    press(*view->readBookButton);
    // The three calls are the one that answered "false", the one that threw and this one. Clearing
    // the records does not touch the fake's list.
    EXPECT_EQ(extension->calls.size(), 3u);
    EXPECT_EQ(actions, std::vector<std::string>{ActionEvent::READ_BOOK});
}

TEST_F(BookViewTest, WithoutTheWrapperClassThePressDoesNothing) {
    // Set before the screen is made, so that the view never gets a library. The press then makes
    // no call and sends no report.
    BookView::setLibraryLookup([](const std::string&) { return nullptr; });
    auto view = show<BookView>("BookView");
    clearRecords();
    press(*view->readBookButton);
    EXPECT_EQ(frameState(*view), "normal");
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(extension->calls.empty());
    EXPECT_FALSE(view->library());
}

TEST_F(BookViewTest, ANoticeAfterTheScreenIsGoneIsIgnored) {
    // Only a weak pointer leaves the block, so the test does not keep the screen alive itself.
    std::weak_ptr<BookView> weak;
    {
        auto view = show<BookView>("BookView");
        extension->answer = "false";
        press(*view->readBookButton);
        weak = view;
    }
    // Popping alone is not enough to free the screen. Another view takes its place, a frame
    // passes, and the removed objects are released before the pointer is checked.
    navigator->popAll();
    navigator->pushView("HelpView");
    navigator->applyPendingNow();
    turn();
    platform::DisplayObject::releaseRemovedObjects();
    EXPECT_TRUE(weak.expired()) << "the wrapper's listening must not keep the screen alive";
    // The screen had an open under way, so this notice would have caused a second call if it were
    // still listening.
    extension->status("READY", "OK");
    turn();
    EXPECT_EQ(extension->calls.size(), 1u);
}

// Buying goes out as an action and going back as a view event, so each lands in its own record.
// Both buttons click.
TEST_F(BookViewTest, BuyAndBackSendTheirEvents) {
    auto view = show<BookView>("BookView");
    auto frame = std::dynamic_pointer_cast<BookViewSkin>(view->skin());
    ASSERT_TRUE(frame);
    clearRecords();
    press(*view->buyBookButton);
    press(*frame->backButton());
    EXPECT_EQ(actions, std::vector<std::string>{ActionEvent::BUY_BOOK});
    EXPECT_EQ(views, std::vector<std::string>{ViewEvent::POP_VIEW});
    EXPECT_EQ(countSounds("fx.click"), 2);
}

// Without the art there is no clip, but the holder meant for it is still attached and the screen
// can be shown.
TEST_F(BookViewTest, TheHelpDoesWithoutAMissingInstructionClip) {
    auto view = show<HelpView>("HelpView");
    EXPECT_FALSE(view->clip());
    EXPECT_TRUE(view->animation->parent());
}

// The book screen's back button pops the view, while this one asks for the main menu by name.
TEST_F(BookViewTest, TheHelpBackButtonGoesToANewMainMenuNotBack) {
    auto view = show<HelpView>("HelpView");
    auto frame = std::dynamic_pointer_cast<HelpViewSkin>(view->skin());
    ASSERT_TRUE(frame);
    clearRecords();
    press(*frame->backButton());
    EXPECT_EQ(views, std::vector<std::string>{ViewEvent::MAIN_MENU_VIEW});
    EXPECT_EQ(countSounds("fx.click"), 1);
}

TEST_F(BookViewTest, TheHelpPlaysItsInstructionClipWhenTheArtIsThere) {
    // The clip needs generated art. Without it the test is skipped rather than failed.
    if (!std::filesystem::exists(std::filesystem::path(LUMENFIND_GENERATED_ASSETS_DIR) / "bundles" /
                                 "clips.json"))
        GTEST_SKIP() << "the generated art is made by the full build";
    // The assets directory is changed and the bundles are read again before the screen is made,
    // because the view looks for its clip while it is being built.
    platform::Files::setAssetsDir(LUMENFIND_GENERATED_ASSETS_DIR);
    platform::ResourceBundles::reload();
    auto view = show<HelpView>("HelpView");
    ASSERT_TRUE(view->clip());
    EXPECT_TRUE(view->clip()->playing());
    // The cast brings both sides to the container type, so that the same base pointer is compared.
    EXPECT_EQ(view->clip()->parent().get(),
              static_cast<platform::DisplayObjectContainer*>(view->animation.get()));
}

} // namespace
} // namespace kivora::lumenfind::test
