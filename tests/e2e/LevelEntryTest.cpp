// The way from a tile of the level select to a ready level in the whole application: what it asks
// of the picture loader and of the storage.

#include "Lumenfind.h"

#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/handler/RateAppController.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/utils/RateStore.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "platform/display/PictureLoader.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Application.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "platform/ui/List.h"
#include "platform/ui/ViewNavigator.h"
#include "support/HeadlessGameTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

using namespace kivora::lumenfind;

namespace {

// Counts the decodings by file as the game's threaded loader makes them: a file asked for ahead is
// decoded then, and its first load takes that result. A picture arrives a few turns after it was
// asked for, as from the workers.
class CountingPictureLoader : public platform::PictureLoader {
public:
    static constexpr int TURNS_TO_DECODE = 3;

    void load(const std::filesystem::path& file, Done done) override {
        const std::string key = file.lexically_normal().string();
        if (!m_ahead.erase(key)) ++decodes[key];
        deliverLater(file, std::move(done), TURNS_TO_DECODE);
    }
    void prefetch(const std::filesystem::path& file) override {
        const std::string key = file.lexically_normal().string();
        if (m_ahead.insert(key).second) ++decodes[key];
    }
    std::map<std::string, int> decodes;

private:
    static void deliverLater(const std::filesystem::path& file, Done done, int turns) {
        platform::Clock::current().callLater([file, done = std::move(done), turns]() mutable {
            if (turns > 1) return deliverLater(file, std::move(done), turns - 1);
            std::string error;
            auto texture = platform::Texture::loadFile(file, &error);
            done(std::move(texture), error);
        });
    }
    std::set<std::string> m_ahead;
};

class LevelEntryTest : public test::HeadlessGameTest {
protected:
    void TearDown() override {
        platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
        HeadlessGameTest::TearDown();
    }
    // The level select of image mode, shown with its pictures in.
    std::shared_ptr<LevelSelectView> levelSelect() {
        ViewData select;
        select.mode = 0;
        send(ViewEvent::LEVEL_SELECT_VIEW, select);
        turns(10);
        return std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
    }
    // Taps the tile of that level and waits until the level is ready, and a few frames more.
    bool enterFromTile(LevelSelectView& select, std::size_t index) {
        const auto& tile = select.dataGroup()->renderers().at(index);
        const auto box = tile->getBounds(nullptr);
        tap({box.x + box.width / 2, box.y + box.height / 2});
        for (int i = 0; i < 300 && !(level() && level()->active()); ++i)
            turns(1);
        turns(30);
        return level() && level()->active();
    }
};

TEST_F(LevelEntryTest, EnteringALevelDecodesEachPictureFileOnce) {
    launch();
    auto loader = std::make_shared<CountingPictureLoader>();
    platform::PictureLoader::setCurrent(loader);
    auto select = levelSelect();
    ASSERT_TRUE(select);
    loader->decodes.clear();

    ASSERT_TRUE(enterFromTile(*select, 0));
    ASSERT_GT(loader->decodes.size(), 10u) << "the scene, its objects and the play screen's frame";
    // Among them the pictures that many holders ask for at once (the objects panel's slots).
    for (const char* shared : {"image_preview_background.png", "object_found_check.png"})
        EXPECT_EQ(std::count_if(loader->decodes.begin(), loader->decodes.end(),
                                [&](const auto& d) { return d.first.ends_with(shared); }),
                  1)
            << shared;
    for (const auto& [file, count] : loader->decodes)
        EXPECT_EQ(count, 1) << file;
}

// Whether a file was written since a look at it: a write renames a new file over the old one.
struct FileState {
    bool exists = false;
    ino_t inode = 0;
    std::string text;
    static FileState of(const std::filesystem::path& path) {
        FileState s;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return s;
        s.exists = true;
        s.inode = st.st_ino;
        s.text = platform::Files::readFile(path).value_or("");
        return s;
    }
    bool operator==(const FileState&) const = default;
};

TEST_F(LevelEntryTest, EnteringALevelWritesNoRatingStoreAndACountedEntryIsFlushedAtQuit) {
    struct Case {
        const char* name;
        std::optional<std::string> storedBefore; // the rating store's file at launch
        bool counts;                             // the prompt is due: the entry counts
    };
    const Case cases[] = {
        {"a fresh install, the prompt due", std::nullopt, true},
        {"rated earlier, the prompt never due", R"({"rateStatus":2})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = storage / (std::string(RateStore::STORE_NAME) + ".json");
        // A new process over storage holding only this rating store.
        game.reset();
        platform::LocalStore::closeAll();
        LMFGlobals::reset();
        std::filesystem::remove(file);
        std::filesystem::remove(platform::Files::backupPathFor(file));
        if (c.storedBefore) {
            ASSERT_TRUE(platform::Files::writeFileAtomic(file, *c.storedBefore, false));
        }
        launch();
        auto select = levelSelect();
        ASSERT_TRUE(select);
        const FileState before = FileState::of(file);

        ASSERT_TRUE(enterFromTile(*select, 0));
        EXPECT_EQ(FileState::of(file), before) << "no write on the way into the level";
        EXPECT_FALSE(std::filesystem::exists(platform::Files::backupPathFor(file)));
        auto store = game->context()->getById<RateStore>(RateStore::BEAN_ID);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getInt(RateAppController::ID_TIMES_PLAYED), c.counts ? 1 : 0);

        game->application()->quit();
        const auto saved = platform::Files::readFile(file);
        if (c.counts) {
            ASSERT_TRUE(saved);
            EXPECT_EQ(nlohmann::json::parse(*saved).value(RateAppController::ID_TIMES_PLAYED, 0), 1);
        } else {
            EXPECT_EQ(FileState::of(file), before) << "nothing changed, nothing written at quit";
        }
    }
}

} // namespace
