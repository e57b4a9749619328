#include "kivora/openfile/OpenFileStandIn.h"

#include "kivora/openfile/OpenFileLibrary.h"
#include "platform/files/Files.h"
#include "platform/system/ExtensionStatusEvent.h"
#include "platform/system/NativeExtensions.h"
#include "platform/system/UrlOpener.h"
#include "platform/timing/Clock.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using kivora::openfile::OpenFileLibrary;
using kivora::openfile::OpenFileStandIn;

namespace {

class OpenFileStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UrlOpener::setRecordOnly(true);
        platform::UrlOpener::clearRecorded();
        platform::Clock::setCurrent(clock);
        std::filesystem::create_directories(assets / "book");
        std::ofstream(assets / "book" / "Book.pdf") << "%PDF-1.4";
        // This file exists but lies beyond the assets directory, so its refusal cannot be put down
        // to a missing file.
        std::ofstream(outside / "secret.pdf") << "%PDF-1.4";
        platform::Files::setAssetsDir(assets.path());
        platform::NativeExtensions::clear();
        OpenFileLibrary::resetContext();
        // Comes after the clear, because install() leaves a factory that is already registered in
        // place.
        OpenFileStandIn::install();
    }
    void TearDown() override {
        platform::NativeExtensions::clear();
        OpenFileLibrary::resetContext();
        platform::Files::setAssetsDir({});
        platform::UrlOpener::setRecordOnly(false);
        platform::UrlOpener::clearRecorded();
        platform::Clock::setCurrent(nullptr);
    }
    bool open(OpenFileLibrary& lib, const std::string& file) {
        return lib.openFile("openFile", "android.intent.action.VIEW", "android.intent.category.DEFAULT", file,
                            "application/pdf", "");
    }

    // Delayed notices are driven by this clock, so they arrive when a test advances it.
    std::shared_ptr<platform::Clock> clock = std::make_shared<platform::Clock>();
    platform::test::TempDir assets;
    platform::test::TempDir outside;
};

TEST_F(OpenFileStandInTest, TheBookOfTheAssetsGoesToTheViewerAtOnce) {
    OpenFileLibrary lib;
    ASSERT_TRUE(open(lib, "book/Book.pdf"));
    ASSERT_EQ(platform::UrlOpener::recorded().size(), 1u);
    const std::string url = platform::UrlOpener::recorded()[0];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_NE(url.find("/book/Book.pdf"), std::string::npos) << url;
}

TEST_F(OpenFileStandInTest, AnythingButAFileOfTheAssetsIsRefusedAndAFailureNoticeFollowsLater) {
    // Climbs out of the assets directory and into the other one by name, which leads to the real
    // file when both share a parent.
    const std::string escapes = "../" + outside.path().filename().string() + "/secret.pdf";
    const std::string absolute = (outside / "secret.pdf").string();
    // Besides the two outside paths: a missing file, a directory, an empty name, and a valid name
    // with a line break added.
    const std::string cases[] = {escapes, absolute, "book/Missing.pdf", "book", "", "book/Book.pdf\n"};
    for (const auto& file : cases) {
        // A new context for each case keeps notices of one case from being counted in the next.
        OpenFileLibrary::resetContext();
        OpenFileLibrary lib;
        std::vector<std::string> notices;
        auto c = lib.addEventListener(platform::ExtensionStatusEvent::STATUS, [&](platform::Event& e) {
            notices.push_back(static_cast<platform::ExtensionStatusEvent&>(e).code);
        });
        platform::test::LogCapture log;
        EXPECT_FALSE(open(lib, file)) << file;
        EXPECT_TRUE(platform::UrlOpener::recorded().empty()) << file;
        EXPECT_GE(log.problemCount(), 1u) << file;
        EXPECT_TRUE(notices.empty()) << "never inside the call: " << file;
        // The listener hears nothing until the call has returned; one step of the clock then
        // delivers exactly one notice.
        clock->advance(1);
        EXPECT_EQ(notices, std::vector<std::string>{"ERROR"}) << file;
    }
}

TEST_F(OpenFileStandInTest, ARealExtensionIsNotReplaced) {
    platform::NativeExtensions::clear();
    int made = 0;
    platform::NativeExtensions::registerFactory(OpenFileLibrary::EXTENSION_ID, [&] {
        ++made;
        return std::make_shared<OpenFileStandIn>();
    });
    OpenFileStandIn::install();
    OpenFileLibrary lib;
    open(lib, "book/Book.pdf");
    // The count belongs to the test's own factory, so it would stay 0 if install() had put another
    // in its place.
    EXPECT_EQ(made, 1);
}

} // namespace
