/*
 * Checks how SoundMap turns a value into something playable: a sound class for a known name or
 * bundle key, a stream for a web address, one element of a list, or nothing. Further tests cover
 * when a SoundEvent does this lookup, how long loaded data stays with the backend, and how the
 * real resource bundles name the files. Most tests use the fixture's file map; the last one
 * switches to bundles on disk.
 */
#include "SoundFixture.h"

#include "platform/files/Files.h"
#include "platform/resources/ResourceBundles.h"
#include "support/LogCapture.h"

#include <fstream>

#include <gtest/gtest.h>

namespace kivora::lumenfind {
namespace {

class SoundMapTest : public test::SoundFixture {
protected:
    // Gives an empty string for a stream, for no sound and for a null class, so a wrong kind of
    // result shows up as a failed name comparison.
    static std::string className(const SoundRef& ref) {
        auto* cls = std::get_if<std::shared_ptr<SoundClass>>(&ref);
        return cls && *cls ? (*cls)->name() : "";
    }
    static std::shared_ptr<Sound> streamOf(const SoundRef& ref) {
        auto* s = std::get_if<std::shared_ptr<Sound>>(&ref);
        return s ? *s : nullptr;
    }
};

TEST_F(SoundMapTest, NamesAndBundleKeysGiveTheirClasses) {
    EXPECT_EQ(className(SoundMap::getSound(std::string("click"))), "click");
    EXPECT_EQ(className(SoundMap::getSound(std::string("levelTheme_1"))), "levelTheme_1");
    // Asking twice for one key must give the same class object, and a key without a file gives
    // null.
    EXPECT_EQ(SoundMap::getClass("levelTheme_1"), SoundMap::getClass("levelTheme_1"));
    EXPECT_EQ(SoundMap::getClass("levelTheme_7"), nullptr);
    auto cls = SoundMap::getClass("levelTheme_1");
    // A class passed as the value comes back as it is, with no lookup by name.
    EXPECT_EQ(className(SoundMap::getSound(cls)), "levelTheme_1");
}

TEST_F(SoundMapTest, AnyOtherTextIsStreamedFromAWebAddressWithItsBuffer) {
    struct Case {
        const char* text;
        const char* address;
        platform::TimeMs buffer;
    };
    // The text is split at commas: first the address, then the buffer time in ms, and further
    // pieces are ignored. A buffer that is missing, empty, zero or not wholly a number becomes
    // 3000, so "12x" gives 3000 and not 12.
    const Case cases[] = {
        {"http://example.com/n.mp3,500", "http://example.com/n.mp3", 500},
        {"https://example.com/n.mp3", "https://example.com/n.mp3", 3000},
        {"http://example.com/n.mp3,0", "http://example.com/n.mp3", 3000},
        {"http://example.com/n.mp3,abc", "http://example.com/n.mp3", 3000},
        {"http://example.com/n.mp3,", "http://example.com/n.mp3", 3000},
        {"http://example.com/n.mp3,500,7", "http://example.com/n.mp3", 500},
        {"http://example.com/n.mp3,12x", "http://example.com/n.mp3", 3000},
    };
    for (const auto& c : cases) {
        auto sound = streamOf(SoundMap::getSound(std::string(c.text)));
        ASSERT_TRUE(sound) << c.text;
        EXPECT_TRUE(sound->streamed());
        EXPECT_EQ(sound->address, c.address) << c.text;
        EXPECT_EQ(sound->bufferTime, c.buffer) << c.text;
        // It starts loading at once.
        auto* info = backend->soundInfo(sound->handle());
        ASSERT_TRUE(info) << c.text;
        // The backend must get the address without the comma and the buffer time.
        EXPECT_EQ(info->source, c.address);
        EXPECT_EQ(info->bufferMs, c.buffer);
    }
}

TEST_F(SoundMapTest, TextsThatAreNoWebAddressGiveNoSound) {
    platform::test::LogCapture log;
    // Only http and https count as web addresses. "levelTheme_7" looks like a narration key but
    // has no entry, so it is treated as any other text and gives nothing.
    for (const char* text : {"file:///etc/passwd,500", "/etc/passwd", "ftp://example.com/a.mp3",
                             "levelTheme_7", "", "javascript:alert(1)"}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(SoundMap::getSound(std::string(text)))) << text;
    }
    EXPECT_GE(log.problemCount(), 1u);
}

TEST_F(SoundMapTest, AListPicksOneElementUniformly) {
    const std::vector<std::string> list{"click", "theme", "whoosh"};
    // The random number is scaled by the list's length and cut to an index: 0.33 * 3 = 0.99 gives
    // 0, 0.34 * 3 = 1.02 gives 1, and 0.999 * 3 = 2.997 still gives 2, inside the list.
    const std::pair<double, const char*> cases[] = {
        {0.0, "click"}, {0.33, "click"}, {0.34, "theme"}, {0.67, "whoosh"}, {0.999, "whoosh"}};
    for (const auto& [r, expected] : cases) {
        SoundMap::setRandom([r = r] { return r; });
        EXPECT_EQ(className(SoundMap::getSound(list)), expected) << r;
    }
    // An empty list has no element to pick, and an empty value names nothing; both give no sound.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(SoundMap::getSound(std::vector<std::string>{})));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(SoundMap::getSound(SoundValue{})));
}

TEST_F(SoundMapTest, AnEffectWithoutItsFileGivesNoSound) {
    platform::test::LogCapture log;
    // The fixture has no file for this name, so the lookup comes back empty, and the log has to
    // say which sound it was.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(SoundMap::getSound(std::string("victory"))));
    EXPECT_TRUE(log.contains("victory"));
}

TEST_F(SoundMapTest, OnlyAPlayRequestLooksItsSoundUp) {
    SoundEvent request(SoundEvent::EVENT_PLAY, "fx.click", std::string("click"), 3);
    EXPECT_EQ(className(request.snd), "click");
    EXPECT_EQ(request.loops, 3);
    EXPECT_FALSE(request.bubbles());
    for (const char* type :
         {SoundEvent::EVENT_STOP, SoundEvent::EVENT_PAUSE, SoundEvent::EVENT_UNPAUSE, SoundEvent::EVENT_ADDED,
          SoundEvent::EVENT_REMOVED, SoundEvent::EVENT_STOPPED, SoundEvent::EVENT_RESUMED}) {
        // A web address is used because looking it up would start loading a stream at once. The
        // other event types must not do that, and they also set the loops to 0 although 3 is
        // passed.
        SoundEvent other(type, "fx.click", std::string("http://example.com/n.mp3"), 3);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(other.snd)) << type;
        EXPECT_EQ(other.loops, 0) << type;
    }
}

TEST_F(SoundMapTest, EffectsStayLoadedWhileANarrationIsFreedWithItsLastInstance) {
    auto click = SoundMap::embedded("click");
    auto first = click->makeInstance(backend);
    auto handle = first->handle();
    // This drops the test's only instance. The effect must stay loaded all the same, so the next
    // instance gets the same handle and no second load.
    first.reset();
    auto second = click->makeInstance(backend);
    EXPECT_EQ(second->handle(), handle);
    EXPECT_TRUE(backend->isLoaded(handle));

    auto narration = SoundMap::getClass("levelTheme_1")->makeInstance(backend);
    auto narrationHandle = narration->handle();
    EXPECT_EQ(backend->duration(narrationHandle), NARRATION_MS);
    // A narration behaves the other way: its data goes with the last instance.
    narration.reset();
    EXPECT_FALSE(backend->isLoaded(narrationHandle));
}

// The bundle "sounds" is the one list of the game's own sounds: a file in the sounds folder that it
// does not list is no sound of the game.
TEST_F(SoundMapTest, TheResourceBundlesNameTheFilesOfEffectsAndNarrations) {
    platform::test::TempDir assets;
    std::filesystem::create_directories(assets / "bundles");
    // The key "tok" points to tock.wav, so the name in the bundle has to be used, not the file's
    // own name.
    std::ofstream(assets / "bundles/sounds.json")
        << R"({"click": {"file": "sounds/click.wav"}, "tok": {"file": "sounds/tock.wav"}})";
    std::ofstream(assets / "bundles/level_sounds.json")
        << R"({"levelTheme_2": {"file": "sounds/levelTheme_2.wav"}})";
    platform::test::writeWav(assets / "sounds/click.wav", 80, 1000);
    platform::test::writeWav(assets / "sounds/tock.wav", 70, 1000);
    platform::test::writeWav(assets / "sounds/theme.wav", 90, 1000); // listed nowhere
    platform::test::writeWav(assets / "sounds/levelTheme_2.wav", 300, 1000);
    // The bundles are reloaded after the directory changes, and an empty lookup takes the
    // fixture's file map out of the way so that the bundles are asked.
    platform::Files::setAssetsDir(assets.path());
    platform::ResourceBundles::reload();
    SoundMap::setFileLookup({});
    platform::test::LogCapture log;

    // These lengths differ from the fixture's, so 80 ms for "click" shows that the file named by
    // the bundle was loaded and not the fixture's 100 ms one.
    const std::pair<const char*, platform::TimeMs> cases[] = {
        {"click", 80}, {"tok", 70}, {"levelTheme_2", 300}};
    for (const auto& [name, length] : cases) {
        auto ref = SoundMap::getSound(std::string(name));
        ASSERT_EQ(className(ref), name);
        auto sound = std::get<std::shared_ptr<SoundClass>>(ref)->makeInstance(backend);
        ASSERT_TRUE(sound) << name;
        EXPECT_EQ(backend->duration(sound->handle()), length) << name;
    }
    EXPECT_TRUE(SoundMap::isEmbedded("tok"));
    EXPECT_FALSE(SoundMap::isEmbedded("theme"));
    // A narration can be played, but embedded covers only the sounds bundle.
    EXPECT_FALSE(SoundMap::isEmbedded("levelTheme_2"));
    // theme.wav exists in the folder, but without a bundle entry its name gives no sound.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(SoundMap::getSound(std::string("theme"))));
    EXPECT_EQ(SoundMap::getClass("levelTheme_3"), nullptr);

    // Directory and bundles are global, so they are set back before the temporary folder goes
    // away.
    platform::Files::setAssetsDir({});
    platform::ResourceBundles::reload();
}

} // namespace
} // namespace kivora::lumenfind
