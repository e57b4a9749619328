/*
 * Checks how OpenFileLibrary talks to its native extension by registering a fake context that
 * records calls and gives prepared answers. openFile() passes its arguments to the context and
 * turns the text that comes back into a boolean, while status notices travel the other way, from
 * the context through the library to its listeners. The context is shared between library objects,
 * so it is reset around each test.
 */
#include "kivora/openfile/OpenFileLibrary.h"

#include "platform/system/ExtensionStatusEvent.h"
#include "platform/system/NativeExtensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using kivora::openfile::OpenFileLibrary;
using platform::ExtensionStatusEvent;

namespace {

class FakeOpenFile : public platform::ExtensionContext {
public:
    std::optional<std::string> call(const std::string& name, const std::vector<std::string>& a) override {
        // The name and the arguments are joined with "|", so an empty last argument still shows as
        // a trailing "|".
        std::string joined = name;
        for (const auto& arg : a)
            joined += "|" + arg;
        calls.push_back(joined);
        return answer;
    }
    void status(const std::string& code, const std::string& level) {
        // Sends the notice to whoever listens on this context, as the extension would.
        ExtensionStatusEvent e(code, level);
        dispatchEvent(e);
    }
    std::optional<std::string> answer;
    std::vector<std::string> calls;
};

class OpenFileLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the registered factories and the library's shared context outlive a test. A context
        // left over would keep answering with an earlier test's fake.
        platform::NativeExtensions::clear();
        OpenFileLibrary::resetContext();
    }
    void TearDown() override {
        platform::NativeExtensions::clear();
        OpenFileLibrary::resetContext();
    }

    bool openBook(OpenFileLibrary& library) {
        return library.openFile("openFile", "android.intent.action.VIEW", "android.intent.category.DEFAULT",
                                "book/Book.pdf", "application/pdf", "");
    }
};

TEST_F(OpenFileLibraryTest, WithoutTheExtensionNothingOpens) {
    OpenFileLibrary library;
    EXPECT_FALSE(openBook(library));
}

TEST_F(OpenFileLibraryTest, AnswersTheExtensionsResultAsABoolean) {
    auto fake = std::make_shared<FakeOpenFile>();
    platform::NativeExtensions::registerFactory(OpenFileLibrary::EXTENSION_ID, [&] { return fake; });
    OpenFileLibrary library;
    const struct {
        std::optional<std::string> answer;
        bool opened;
    } cases[] = {{"true", true}, {"1", true}, {"false", false}, {std::nullopt, false}, {"", false}};
    for (const auto& c : cases) {
        // The fake is changed in place, because the context made for the first call also serves
        // the later ones. "true" and "1" mean opened; other text, empty text and no answer at all
        // mean not opened.
        fake->answer = c.answer;
        EXPECT_EQ(openBook(library), c.opened) << c.answer.value_or("<none>");
    }
    EXPECT_EQ(fake->calls.front(), "openFile|android.intent.action.VIEW|android.intent.category.DEFAULT|"
                                   "book/Book.pdf|application/pdf|");
}

TEST_F(OpenFileLibraryTest, TheContextIsMadeWithTheOpenFileContextType) {
    std::vector<std::string> madeWith;
    auto fake = std::make_shared<FakeOpenFile>();
    platform::NativeExtensions::registerFactory(OpenFileLibrary::EXTENSION_ID,
                                                [&](const std::string& contextType) {
                                                    // Recording the type at each creation shows two
                                                    // things at once: the context's type, and that two
                                                    // calls create a single context.
                                                    madeWith.push_back(contextType);
                                                    return fake;
                                                });
    OpenFileLibrary library;
    fake->answer = "true";
    EXPECT_TRUE(openBook(library));
    EXPECT_TRUE(openBook(library));
    EXPECT_EQ(madeWith, std::vector<std::string>{"openFile"});
    EXPECT_EQ(fake->calls.size(), 2u);
}

TEST_F(OpenFileLibraryTest, PassesEachStatusNoticeOnOnceHoweverOftenItOpens) {
    int made = 0;
    auto fake = std::make_shared<FakeOpenFile>();
    platform::NativeExtensions::registerFactory(OpenFileLibrary::EXTENSION_ID, [&] {
        ++made;
        return fake;
    });
    auto library = std::make_unique<OpenFileLibrary>();
    std::vector<std::string> seen;
    auto c = library->on<ExtensionStatusEvent>(ExtensionStatusEvent::STATUS, [&](ExtensionStatusEvent& e) {
        seen.push_back(e.code + "/" + e.level);
    });
    // Opening twice must not attach a second listener to the context, or the one notice below
    // would be seen twice.
    openBook(*library);
    openBook(*library);
    fake->status("READY", "OK");
    EXPECT_EQ(seen, std::vector<std::string>{"READY/OK"});
    EXPECT_EQ(made, 1);

    // A wrapper that is gone no longer hears the shared context.
    c.reset();
    library.reset();
    // The fake still lives after the library is gone. Had the library left its listener behind,
    // this notice would reach a destroyed object.
    fake->status("READY", "ERROR");
}

} // namespace
