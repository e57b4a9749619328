/*
 * Checks the tree that sorts sounds by dotted ids: which ids and patterns parse, which nodes a
 * pattern finds, how settings pass down, and what cleaning removes. Ids and patterns are parsed
 * into components first, and the tree works on those. The matching, settings and cleaning tests
 * share a small tree that is built anew for each test.
 */
#include "kivora/lumenfind/sound/SndTree.h"

#include "kivora/lumenfind/sound/MalformedSndIdError.h"

#include <gtest/gtest.h>

namespace kivora::lumenfind {
namespace {

// Returns the message of a malformed id error, or an empty string when nothing was thrown, so
// valid and invalid cases can share one comparison. Any other exception passes through and fails
// the test.
std::string raised(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const MalformedSndIdError& e) {
        return e.what();
    }
    return "";
}

TEST(SndTreeTest, IdsAreWordComponentsJoinedByDots) {
    // A component is one or more ASCII letters, digits or underscores. An empty component, and so
    // a leading, trailing or doubled dot, is refused, as are stars and the two UTF-8 bytes of an
    // umlaut.
    const std::pair<std::string, bool> cases[] = {
        {"fx", true},
        {"fx.click", true},
        {"fx.game_view_found_cup_2", true},
        {"narration.game_narration", true},
        {"A.b9._", true},
        {"", false},
        {"fx.", false},
        {".fx", false},
        {"fx..click", false},
        {"fx.cli-ck", false},
        {"fx.*", false},
        {"fx.**", false},
        {"fx.cl ick", false},
        {"fx.kl\xc3\xa4ng", false},
    };
    for (const auto& [id, valid] : cases) {
        const std::string& text = id; // clang 14 cannot capture a structured binding
        std::string error = raised([&] { SndTree::parseId(text); });
        EXPECT_EQ(error, valid ? "" : "Malformed SndID: " + id) << id;
    }
}

TEST(SndTreeTest, PatternsAlsoTakeStarsAsWholeComponents) {
    const std::pair<std::string, bool> cases[] = {
        {"fx", true},    {"fx.*", true},   {"fx.**", true},  {"**", true},      {"*.theme", true},
        {"**.**", true}, {"fx.*a", false}, {"fx.a*", false}, {"fx.***", false}, {"fx.", false},
        {"", false},     {"fx..*", false}, {"fx.-", false},
    };
    for (const auto& [pattern, valid] : cases) {
        const std::string& text = pattern; // clang 14 cannot capture a structured binding
        std::string error = raised([&] { SndTree::parsePattern(text); });
        EXPECT_EQ(error, valid ? "" : "Malformed SndID pattern: " + pattern) << pattern;
    }
}

class SndTreeMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only "fx.main_menu.play" is named here, yet "fx.main_menu" comes into being as its
        // parent, and the patterns below find it.
        for (const char* id : {"fx", "fx.click", "fx.theme", "fx.main_menu.play", "narration.game_narration"})
            root->findOrCreate(SndTree::parseId(id));
    }
    std::vector<std::string> ids(const std::string& pattern) {
        std::vector<std::string> out;
        for (auto& n : root->match(SndTree::parsePattern(pattern)))
            out.push_back(n->id());
        return out;
    }
    std::shared_ptr<SndTree> root = SndTree::createRoot();
};

TEST_F(SndTreeMatchTest, PatternsMatchTheirNodesOnlyDepthFirstInCreationOrder) {
    using V = std::vector<std::string>;
    // One star stands for exactly one component, two stars for one or more. So "fx.**" leaves out
    // "fx" itself, and "**.**" needs at least two components. "fx.main_menu.play" fits "**.**"
    // with the split after "fx" or after "main_menu", but must be listed once.
    const std::pair<const char*, V> cases[] = {
        {"fx", V{"fx"}},
        {"fx.*", V{"fx.click", "fx.theme", "fx.main_menu"}},
        {"fx.**", V{"fx.click", "fx.theme", "fx.main_menu", "fx.main_menu.play"}},
        {"*", V{"fx", "narration"}},
        {"**", V{"fx", "fx.click", "fx.theme", "fx.main_menu", "fx.main_menu.play", "narration",
                 "narration.game_narration"}},
        {"*.theme", V{"fx.theme"}},
        {"**.play", V{"fx.main_menu.play"}},
        {"**.**", V{"fx.click", "fx.theme", "fx.main_menu", "fx.main_menu.play", "narration.game_narration"}},
        {"fx.click.*", V{}},
        {"nothing", V{}},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(ids(pattern), expected) << pattern;
}

TEST_F(SndTreeMatchTest, SettingsAreInheritedEachOnItsOwn) {
    auto fx = root->child("fx");
    auto theme = fx->child("theme");
    // With nothing set along the path, the root supplies unmuted and volume 1.
    EXPECT_FALSE(*theme->effective().mute);
    EXPECT_DOUBLE_EQ(*theme->effective().volume, 1.0);

    // The parent sets only mute and the child only volume, so the child's result mixes both: muted
    // by "fx", 0.25 of its own. Muted means a play volume of 0, whatever the volume says.
    fx->settings = ChannelSettings{true, std::nullopt};
    theme->settings = ChannelSettings{std::nullopt, 0.25};
    EXPECT_TRUE(*theme->effective().mute);
    EXPECT_DOUBLE_EQ(*theme->effective().volume, 0.25);
    EXPECT_DOUBLE_EQ(theme->playVolume(), 0.0);

    // The child's own false beats the parent's true, while "fx.click", with no setting, stays
    // muted.
    theme->settings->mute = false;
    EXPECT_DOUBLE_EQ(theme->playVolume(), 0.25);
    EXPECT_DOUBLE_EQ(fx->child("click")->playVolume(), 0.0);
}

TEST_F(SndTreeMatchTest, CleaningKeepsOnlyNodesThatHoldSomething) {
    root->findOrCreate(SndTree::parseId("fx.theme"))->channel = std::make_shared<ChannelInfo>();
    root->child("narration")->settings = ChannelSettings{true, std::nullopt};
    root->child("fx")->settings = ChannelSettings{}; // both unset: dropped
    root->clean();
    // "fx.theme" stays for its channel and "narration" for its mute. "fx" holds nothing itself but
    // stays as the parent of "fx.theme"; the other nodes go.
    EXPECT_EQ(ids("**"), (std::vector<std::string>{"fx", "fx.theme", "narration"}));
    EXPECT_FALSE(root->child("fx")->settings);
    EXPECT_TRUE(root->settings) << "the root keeps its settings";
}

} // namespace
} // namespace kivora::lumenfind
