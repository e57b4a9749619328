/*
 * Exercises the sound player as a whole: playing, replacing, pausing, looping and stopping sounds
 * by id or pattern, the limit on held sounds, settings that reach running channels, and malformed
 * ids. Most tests call the player, move the clock with turn(), and compare the announcements heard
 * on the bus in order. A sound is held from its play until it ends or is stopped, also while it is
 * paused or has no channel, so heldCount() and the backend's busy channels are checked separately.
 * Many tests call takeHeard() first to drop the announcements of their setup.
 */
#include "SoundFixture.h"

#include "kivora/lumenfind/sound/MalformedSndIdError.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace kivora::lumenfind {
namespace {

using Heard = std::vector<std::string>;

class SoundPlayerTest : public test::SoundFixture {};

TEST_F(SoundPlayerTest, ASecondPlayOnAnIdReplacesTheFirst) {
    play("fx.click", "click");
    // The old channel is remembered here because held() returns the new sound after the second
    // play.
    auto first = held("fx.click")->channel;
    turn(50);
    play("fx.click", "click");
    // The old sound is announced as removed before the new one is added, so listeners never see
    // two sounds on one id.
    EXPECT_EQ(takeHeard(), (Heard{"added:fx.click", "removed:fx.click", "added:fx.click"}));
    EXPECT_EQ(player->heldCount(), 1);
    EXPECT_FALSE(backend->isActive(*first));
    EXPECT_EQ(backend->busyChannels().size(), 1u);
}

TEST_F(SoundPlayerTest, AReplacingPlayLandsOnANodeThatIsStillInTheTree) {
    // Stopping the old sound cleans its empty node out of the tree; the new sound must not be
    // left on that cut-off node, unreachable by stop and by its own end.
    play("fx.level_complete_tick", "click");
    play("fx.level_complete_tick", "click");
    ASSERT_TRUE(held("fx.level_complete_tick"));
    // The sound's link back to its node must lead to the node now found in the tree. On a cut-off
    // node, stop() would not find the sound by its id.
    EXPECT_EQ(held("fx.level_complete_tick")->id.lock(),
              player->root()->deepest({"fx", "level_complete_tick"}));
    takeHeard();
    player->stop("fx.level_complete_tick");
    EXPECT_EQ(takeHeard(), (Heard{"removed:fx.level_complete_tick"}));
    EXPECT_EQ(player->heldCount(), 0);
    EXPECT_TRUE(backend->busyChannels().empty());

    play("fx.level_complete_tick", "click");
    // The same replacement again, this time ended by the sound's own length instead of by stop().
    play("fx.level_complete_tick", "click");
    takeHeard();
    turn(CLICK_MS);
    EXPECT_EQ(takeHeard(), (Heard{"removed:fx.level_complete_tick"}));
    EXPECT_EQ(player->heldCount(), 0);
}

TEST_F(SoundPlayerTest, AtSixteenHeldSoundsEveryPlayIsDropped) {
    for (int i = 0; i < SoundPlayer::MAX_SOUNDS; ++i)
        play("fx.s" + std::to_string(i), "theme", 0);
    takeHeard();
    auto before = backend->playCount();
    // The limit is checked before anything else. "fx.s3" is already held, yet its old sound is not
    // replaced, and the broken id raises no error because it is never parsed.
    for (const char* id : {"fx.new", "fx.s3", "fx..broken"}) {
        SoundEvent request(SoundEvent::EVENT_PLAY, id, std::string("click"));
        EXPECT_NO_THROW(player->play(request.id, request.snd, request.loops)) << id;
    }
    EXPECT_TRUE(takeHeard().empty());
    EXPECT_EQ(player->heldCount(), SoundPlayer::MAX_SOUNDS);
    EXPECT_EQ(backend->playCount(), before);
    EXPECT_FALSE(held("fx.new"));
}

TEST_F(SoundPlayerTest, AStreamOfADroppedPlayIsClosed) {
    for (int i = 0; i < SoundPlayer::MAX_SOUNDS; ++i)
        play("fx.s" + std::to_string(i), "theme", 0);
    SoundEvent request(SoundEvent::EVENT_PLAY, "narration.game_narration",
                       std::string("https://example.com/n.mp3,500"));
    // The stream began loading when the event was built, before the player saw it. A dropped play
    // therefore has to close it, or it would stay loaded with no one to stop it.
    auto stream = std::get<std::shared_ptr<Sound>>(request.snd);
    auto handle = stream->handle();
    ASSERT_TRUE(backend->isLoaded(handle));
    player->play(request.id, request.snd, request.loops);
    EXPECT_TRUE(stream->closed());
    EXPECT_FALSE(backend->isLoaded(handle));
}

TEST_F(SoundPlayerTest, MuteAndVolumeReachSoundingChannelsAtOnce) {
    play("fx.theme", "theme", -1);
    // The mute is set on the parent, and the sounding child must go silent without a new play.
    player->setMute("fx", true);
    EXPECT_DOUBLE_EQ(channelOf("fx.theme")->volume, 0.0);
    play("fx.click", "click");
    // A sound started after the mute takes the setting over from "fx" from its first moment.
    EXPECT_DOUBLE_EQ(channelOf("fx.click")->volume, 0.0);
    EXPECT_TRUE(player->getMute("fx.click"));
    player->setMute("fx", false);
    EXPECT_DOUBLE_EQ(channelOf("fx.theme")->volume, 1.0);

    // A node's own setting still wins over what its parent sets.
    player->setVolume("fx.theme", 0.5);
    // "fx.theme" keeps its own 0.5, while "fx.click", which has no volume of its own, follows to
    // 0.8.
    player->setVolume("fx", 0.8);
    EXPECT_DOUBLE_EQ(channelOf("fx.theme")->volume, 0.5);
    EXPECT_DOUBLE_EQ(channelOf("fx.click")->volume, 0.8);
    // Passing no value removes the node's own setting, so the parent's 0.8 shows through.
    player->setVolume("fx.theme", std::nullopt);
    EXPECT_DOUBLE_EQ(channelOf("fx.theme")->volume, 0.8);
}

TEST_F(SoundPlayerTest, EffectiveSettingsComeFromTheDeepestExistingNode) {
    player->setMute("narration", true);
    player->setVolume("fx", 0.3);
    // A volume above 1 is limited to 1, as the table expects for this id.
    player->setVolume("fx.theme", 7.0);
    struct Case {
        const char* id;
        bool mute;
        double volume;
    };
    // "fx.click.deeper" has no node, so the answer comes from "fx", the deepest one that exists.
    // "other" has none at all and gets the root's unmuted and 1.
    const Case cases[] = {{"narration.game_narration", true, 1.0},
                          {"narration", true, 1.0},
                          {"fx.click.deeper", false, 0.3},
                          {"fx.theme", false, 1.0},
                          {"other", false, 1.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(player->getMute(c.id), c.mute) << c.id;
        EXPECT_DOUBLE_EQ(player->getVolume(c.id), c.volume) << c.id;
    }
    player->setMute("narration", std::nullopt);
    EXPECT_FALSE(player->root()->child("narration")) << "a node left with nothing is cleaned away";
}

TEST_F(SoundPlayerTest, SuspendHoldsEverythingAndResumeContinuesWhatWasNotPaused) {
    play("fx.theme", "theme", -1);
    play("narration.game_narration", "levelTheme_1");
    turn(300);
    // The narration is paused at 300 ms. The theme runs on for another 100 ms and so stands at 400
    // when everything is suspended.
    player->pause("narration.game_narration");
    turn(100);
    takeHeard();
    player->suspend();
    // Suspending announces both sounds as stopped, including the narration that was already
    // paused.
    EXPECT_EQ(takeHeard(), (Heard{"stopped:fx.theme", "stopped:narration.game_narration"}));
    EXPECT_TRUE(backend->busyChannels().empty());
    // Time that passes while suspended must not move either position.
    turn(5000);
    player->resume();
    EXPECT_EQ(takeHeard(), (Heard{"resumed:fx.theme"}));
    EXPECT_EQ(channelOf("fx.theme")->startMs, 400);
    // The narration was paused on its own, so resume() leaves it without a channel, still at 300
    // ms, until it is unpaused.
    EXPECT_FALSE(channelOf("narration.game_narration"));
    EXPECT_EQ(held("narration.game_narration")->position, 300);
    player->unpause("narration.game_narration");
    EXPECT_EQ(channelOf("narration.game_narration")->startMs, 300);
}

TEST_F(SoundPlayerTest, APlayWhileSuspendedStopsAtOnceAndStartsFromTheBeginningOnResume) {
    player->suspend();
    play("fx.click", "click");
    // No "added" is announced for a play made while suspended, only "stopped", but the sound is
    // held and counted.
    EXPECT_EQ(takeHeard(), (Heard{"stopped:fx.click"}));
    EXPECT_EQ(player->heldCount(), 1);
    player->resume();
    EXPECT_EQ(takeHeard(), (Heard{"resumed:fx.click"}));
    EXPECT_EQ(channelOf("fx.click")->startMs, 0);
    // After the resume it plays its full 100 ms and ends like any other sound.
    turn(CLICK_MS);
    EXPECT_EQ(takeHeard(), (Heard{"removed:fx.click"}));
}

TEST_F(SoundPlayerTest, PatternsChooseWhichSoundsPause) {
    // Only nodes that hold a sound are announced. "**" also matches the node "narration", but
    // nothing plays there, so it does not appear.
    const std::pair<const char*, Heard> cases[] = {
        {"fx", Heard{"stopped:fx"}},
        {"fx.*", Heard{"stopped:fx.theme", "stopped:fx.main_menu"}},
        {"fx.**", Heard{"stopped:fx.theme", "stopped:fx.main_menu", "stopped:fx.main_menu.play"}},
        {"**", Heard{"stopped:fx", "stopped:fx.theme", "stopped:fx.main_menu", "stopped:fx.main_menu.play",
                     "stopped:narration.game_narration"}},
        {"*.theme", Heard{"stopped:fx.theme"}},
        {"fx.nothing", Heard{}},
    };
    for (const auto& [pattern, expected] : cases) {
        for (const char* id :
             {"fx", "fx.theme", "fx.main_menu", "fx.main_menu.play", "narration.game_narration"})
            play(id, "theme", -1);
        takeHeard();
        player->pause(pattern);
        EXPECT_EQ(takeHeard(), expected) << pattern;
        // Stopping everything lets the next pattern start with no sounds left paused. The
        // announcements this makes are dropped by the next takeHeard().
        player->stop("**");
    }
}

TEST_F(SoundPlayerTest, LoopsArePlayedPassByPass) {
    // Two loops mean two passes in all. After the first 100 ms the counter stands at 1 and the
    // second pass is announced as "resumed"; after the next 100 ms the sound is removed.
    play("fx.timer_bar", "click", 2);
    turn(CLICK_MS);
    EXPECT_EQ(held("fx.timer_bar")->current_loop, 1);
    turn(CLICK_MS);
    EXPECT_EQ(takeHeard(), (Heard{"added:fx.timer_bar", "resumed:fx.timer_bar", "removed:fx.timer_bar"}));
    EXPECT_EQ(player->heldCount(), 0);
    EXPECT_FALSE(player->root()->child("fx")) << "the tree is cleaned after the last pass";

    // With -1 the sound never runs out of passes: three turns give three more "resumed" and it is
    // still held.
    play("fx.theme", "theme", -1);
    for (int pass = 0; pass < 3; ++pass)
        turn(THEME_MS);
    EXPECT_EQ(takeHeard(),
              (Heard{"added:fx.theme", "resumed:fx.theme", "resumed:fx.theme", "resumed:fx.theme"}));
    EXPECT_EQ(player->heldCount(), 1);
}

TEST_F(SoundPlayerTest, StopEndsTheMatchingSoundsAndClosesThem) {
    play("fx.theme", "theme", -1);
    SoundEvent narration(SoundEvent::EVENT_PLAY, "narration.game_narration",
                         std::string("http://example.com/n.mp3"));
    // The test keeps its own pointer to the stream, so it can still ask whether it was closed
    // after the player has let go of it.
    auto stream = std::get<std::shared_ptr<Sound>>(narration.snd);
    player->play(narration.id, narration.snd, narration.loops);
    EXPECT_EQ(player->heldCount(), 2);
    takeHeard();
    player->stop("**");
    EXPECT_EQ(takeHeard(), (Heard{"removed:fx.theme", "removed:narration.game_narration"}));
    EXPECT_TRUE(stream->closed());
    EXPECT_EQ(player->heldCount(), 0);
    EXPECT_TRUE(player->root()->children.empty());
    // Going well past the theme's end shows that a stopped sound sends no late announcement and
    // starts no further pass.
    turn(THEME_MS * 2);
    EXPECT_TRUE(takeHeard().empty());
}

TEST_F(SoundPlayerTest, ASoundThatCannotBeMadeEndsThePlayAfterTheOldOneStopped) {
    play("fx.popups", "whoosh");
    // Without this entry the click has no file. The second play still stops the whoosh first and
    // then has nothing to start, so the id ends up empty instead of keeping the old sound.
    files.erase({"", "click"});
    play("fx.popups", "click");
    EXPECT_EQ(takeHeard(), (Heard{"added:fx.popups", "removed:fx.popups"}));
    EXPECT_EQ(player->heldCount(), 0);
}

TEST_F(SoundPlayerTest, AStreamWithoutAChannelStaysHeldSilentAndCounted) {
    // The silent backend gives no length for a web stream; a stream it refused has no handle at all.
    auto refused = std::make_shared<Sound>(backend, 0, true);
    player->play("narration.game_narration", refused, 1);
    // A sound that never got a channel is not announced as added, but it takes a place among the
    // held sounds.
    EXPECT_TRUE(takeHeard().empty());
    EXPECT_EQ(player->heldCount(), 1);
    EXPECT_FALSE(held("narration.game_narration")->channel);
    // With no channel there is no end notice either, so time alone does not remove it; only stop()
    // does.
    turn(10000);
    EXPECT_EQ(player->heldCount(), 1);
    player->stop("narration.*");
    EXPECT_EQ(takeHeard(), (Heard{"removed:narration.game_narration"}));
}

TEST_F(SoundPlayerTest, HandlersMayRequestMoreInsideAnAnnouncement) {
    // The play screen's rule: when the narration is removed, the theme is unpaused.
    auto unpause = context->bus()->addHandler(SoundEvent::EVENT_REMOVED, [this](platform::Event& e) {
        if (static_cast<SoundEvent&>(e).id == "narration.game_narration") player->unpause("fx.theme");
    });
    play("fx.theme", "theme", -1);
    play("narration.game_narration", "levelTheme_1");
    player->pause("fx.theme");
    takeHeard();
    // Replacing the narration announces its removal, and the handler unpauses the theme during
    // that announcement. That is why "resumed" comes before the new narration's "added".
    play("narration.game_narration", "levelTheme_1");
    EXPECT_EQ(takeHeard(), (Heard{"removed:narration.game_narration", "resumed:fx.theme",
                                  "added:narration.game_narration"}));
    EXPECT_EQ(player->heldCount(), 2);
    // The 2000 ms end the theme's pass and the narration in one turn. The handler's unpause then
    // finds the theme already playing, so "resumed" is heard only once.
    turn(NARRATION_MS);
    EXPECT_EQ(takeHeard(), (Heard{"resumed:fx.theme", "removed:narration.game_narration"}))
        << "the theme's second pass and the narration's end, in the order the backend reported them";
}

TEST_F(SoundPlayerTest, AHandlerThatPlaysOnTheReplacedIdLeavesOneSoundHeld) {
    int replays = 0;
    auto again = context->bus()->addHandler(SoundEvent::EVENT_REMOVED, [&](platform::Event& e) {
        // The counter allows a single replay. Without it, each removal would start the sound
        // again, including the one made by the final stop(), and the id would never become empty.
        if (static_cast<SoundEvent&>(e).id == "fx.click" && replays++ == 0) play("fx.click", "click");
    });
    play("fx.click", "click");
    // The removal of the first click makes the handler play on the same id while this play is
    // still under way. Whichever sound wins, only one may stay held and sounding.
    play("fx.click", "click");
    EXPECT_EQ(player->heldCount(), 1);
    EXPECT_EQ(backend->busyChannels().size(), 1u);
    player->stop("fx.click");
    EXPECT_EQ(player->heldCount(), 0);
    EXPECT_TRUE(backend->busyChannels().empty());
}

TEST_F(SoundPlayerTest, MalformedIdsRaiseTheirErrorAndChangeNothing) {
    play("fx.theme", "theme", -1);
    takeHeard();
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string text;
    };
    // play(), the setters and the getters take plain ids, while stop(), pause() and unpause() take
    // patterns, and the message tells which was expected. "fx.*" would be a good pattern but is
    // refused by setMute().
    const Case cases[] = {
        {"play", [&] { play("fx..click", "click"); }, "Malformed SndID: fx..click"},
        {"play empty", [&] { play("", "click"); }, "Malformed SndID: "},
        {"stop", [&] { player->stop("fx.the*"); }, "Malformed SndID pattern: fx.the*"},
        {"pause", [&] { player->pause("fx."); }, "Malformed SndID pattern: fx."},
        {"unpause", [&] { player->unpause("fx-theme"); }, "Malformed SndID pattern: fx-theme"},
        {"setMute pattern", [&] { player->setMute("fx.*", true); }, "Malformed SndID: fx.*"},
        {"setVolume", [&] { player->setVolume("fx.", 0.5); }, "Malformed SndID: fx."},
        {"getMute", [&] { player->getMute(".fx"); }, "Malformed SndID: .fx"},
        {"getVolume", [&] { player->getVolume("f x"); }, "Malformed SndID: f x"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw.
            ADD_FAILURE() << c.what << " raised nothing";
        } catch (const MalformedSndIdError& e) {
            EXPECT_EQ(std::string(e.what()), c.text) << c.what;
        }
    }
    // The failed calls must leave no trace: no announcement, no other sound, the theme at its old
    // volume, and no new node under the root.
    EXPECT_TRUE(takeHeard().empty());
    EXPECT_EQ(player->heldCount(), 1);
    EXPECT_DOUBLE_EQ(channelOf("fx.theme")->volume, 1.0);
    EXPECT_EQ(player->root()->children.size(), 1u);
}

TEST_F(SoundPlayerTest, AMalformedIdFromTheBusIsLoggedWhereTheRequestIsForwarded) {
    platform::test::LogCapture log;
    const std::pair<const char*, const char*> cases[] = {
        {SoundEvent::EVENT_PLAY, "Malformed SndID: fx.click-2"},
        {SoundEvent::EVENT_STOP, "Malformed SndID pattern: fx.**x"},
        {SoundEvent::EVENT_PAUSE, "Malformed SndID pattern: fx..theme"},
        {SoundEvent::EVENT_UNPAUSE, "Malformed SndID pattern: "},
    };
    for (const auto& [type, text] : cases) {
        // The id is cut out of the expected message, after the colon and space. For the last case
        // nothing follows, so the id is empty.
        std::string id = std::string(text).substr(std::string(text).find(": ") + 2);
        SoundEvent request(type, id, std::string("click"));
        // Unlike play(), which throws, handleRequest() catches the malformed id error and logs its
        // message.
        EXPECT_NO_THROW(player->handleRequest(request)) << type;
        EXPECT_TRUE(log.contains(text)) << type;
    }

    // Forwarded from the bus, a broken request leaves the other handlers and later requests alone.
    auto forward = context->bus()->addHandler(
        SoundEvent::EVENT_PLAY,
        [this](platform::Event& e) { player->handleRequest(static_cast<SoundEvent&>(e)); }, 1);
    bool laterHandlerRan = false;
    auto later =
        context->bus()->addHandler(SoundEvent::EVENT_PLAY, [&](platform::Event&) { laterHandlerRan = true; });
    SoundEvent bad(SoundEvent::EVENT_PLAY, "fx.click-2", std::string("click"));
    context->bus()->dispatch(bad);
    EXPECT_TRUE(laterHandlerRan);
    SoundEvent good(SoundEvent::EVENT_PLAY, "fx.click", std::string("click"));
    context->bus()->dispatch(good);
    // Only the well-formed request leaves a sound behind.
    EXPECT_EQ(player->heldCount(), 1);
}

TEST_F(SoundPlayerTest, AnErrorEscapingABusHandlerIsLoggedByTheDispatcher) {
    platform::test::LogCapture log;
    bool laterHandlerRan = false;
    // This handler calls play() directly instead of handleRequest(), so the error leaves the
    // handler. The dispatcher must then catch it, log it and go on to the next handler.
    auto raw = context->bus()->addHandler(
        SoundEvent::EVENT_PLAY,
        [this](platform::Event& e) {
            auto& s = static_cast<SoundEvent&>(e);
            player->play(s.id, s.snd, s.loops);
        },
        1);
    auto later =
        context->bus()->addHandler(SoundEvent::EVENT_PLAY, [&](platform::Event&) { laterHandlerRan = true; });
    SoundEvent bad(SoundEvent::EVENT_PLAY, "fx..x", std::string("click"));
    EXPECT_NO_THROW(context->bus()->dispatch(bad));
    EXPECT_TRUE(laterHandlerRan);
    EXPECT_TRUE(log.contains("Malformed SndID: fx..x"));
}

TEST_F(SoundPlayerTest, AnEndNoticeForAReplacedSoundIsIgnored) {
    play("fx.click", "click");
    // The click is replaced at 99 ms, one before its end. At 100 ms its notice would be due, but
    // the id now belongs to the whoosh.
    turn(CLICK_MS - 1);
    play("fx.click", "whoosh");
    takeHeard();
    turn(1);
    EXPECT_TRUE(takeHeard().empty()) << "the first click's end is not the whoosh's";
    // The whoosh began at 99 ms and lasts 200, so it ends at 299: the 1 ms above and these 199.
    turn(199);
    EXPECT_EQ(takeHeard(), (Heard{"removed:fx.click"}));
}

} // namespace
} // namespace kivora::lumenfind
