// Visits every screen of the application with the generated assets, draws each with the software
// renderer into tour-<screen>.png (in the folder the test runs in) for a person to look at, and checks
// only that the expected screen is shown and its picture is not one flat colour.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/LevelThumbnailRendererSteampunk.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/components/gameView/ScoreBox.h"
#include "kivora/lumenfind/components/gameView/TimerBox.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/display/Stage.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/render/SdlRenderer.h"
#include "platform/timing/Clock.h"
#include "platform/ui/ViewNavigator.h"

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "kivora/mobile/FGAppNetwork/FGIncentives.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesResultEvent.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesStatusEvent.h"
#include "kivora/mobile/incentives/views/IncentivesView.h"
#include "platform/ui/HScroller.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/Skin.h"
#include "platform/ui/SkinnableComponent.h"

#include "kivora/mobile/FGAppNetwork/FGApps.h"
#include "kivora/mobile/FGAppNetwork/IAppInfo.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/FGAppNetwork/events/FGAppListEvent.h"
#include "kivora/mobile/components/spriteSheet/BaseSpriteSheet.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "support/FakeHttpClient.h"
#include "support/LayoutCheck.h"
#include "support/RenderedGameTest.h"
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <typeinfo>

using namespace kivora::lumenfind;

namespace {

// An ad whose picture is drawn at the size its record declares, in one colour.
class DeclaredAd : public kivora::mobile::IAppInfo {
public:
    // The colour is kept without alpha and no picture exists yet. Until load() runs, the ad is an
    // empty container that already reports its declared width and height.
    DeclaredAd(int w, int h, std::uint32_t colour) : m_w(w), m_h(h), m_colour(colour) {}
    void load(bool) override {
        // A repeated load must do nothing, or a second bitmap would be stacked on the first and
        // LOADED would go out twice.
        if (m_loaded) return;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_w, m_h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The pixel format carries alpha in its top byte, while the colours passed in leave that
        // byte zero. The OR makes the fill opaque: 0xC03030 becomes 0xFFC03030.
        SDL_FillRect(s, nullptr, 0xFF000000u | m_colour);
        addChild(std::make_shared<platform::Bitmap>(platform::Texture::fromSurface(s))); // takes the surface
        // Set before the event goes out, so a listener that asks isLoaded() while handling LOADED
        // gets true.
        m_loaded = true;
        platform::Event loaded(LOADED);
        dispatchEvent(loaded);
    }
    // load() finishes before it returns, so there is never a load under way to cancel.
    std::optional<std::string> cancelLoading() override { return std::nullopt; }
    bool isLoaded() const override { return m_loaded; }
    int imageWidth() const override { return m_w; }
    int imageHeight() const override { return m_h; }
    const std::string& context() const override { return m_context; }
    void setContext(const std::string& context) override { m_context = context; }

private:
    int m_w, m_h;
    std::uint32_t m_colour;
    bool m_loaded = false;
    std::string m_context;
};

class ScreenTourTest : public test::RenderedGameTest {
protected:
    // A few seconds of clock time for transitions, fades and pictures.
    void settle() { turns(90); }

    // Prints the display tree depth first, one line per object. A null or hidden object ends its
    // branch, so visible children of a hidden parent are left out as well.
    static void dump(const std::shared_ptr<platform::DisplayObject>& o, int depth) {
        if (!o || !o->visible()) return;
        // typeid gives the run-time class when applied to a reference to a polymorphic object.
        // Applied to the shared pointer itself, it would name the pointer type.
        const platform::DisplayObject& object = *o;
        // The width argument pads an empty string to make the indent: an object at depth 3 starts
        // after 6 spaces.
        std::printf("%*s%s [%s] %.0f,%.0f %.0fx%.0f\n", depth * 2, "", o->name().c_str(),
                    typeid(object).name(), o->x(), o->y(), o->width(), o->height());
        if (auto c = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(o))
            for (int i = 0; i < c->numChildren(); ++i)
                dump(c->getChildAt(i), depth + 1);
    }
    // Draws the stage, writes tour-<name>.png and checks the picture has more than one colour.
    void shoot(const std::string& name, const std::string& expectedClass) {
        // Settling here lets callers send an event and shoot at once. The active view is read, and
        // the picture drawn, after the transition has had its time.
        settle();
        // A non-fatal check, so the picture of a wrong screen is still written and can be looked
        // at.
        EXPECT_EQ(game->navigator()->activeViewClass(), expectedClass) << name;
        // Setting the variable to anything, even an empty value, turns the dump on, since the test
        // is whether it exists.
        if (std::getenv("LF_TOUR_DUMP")) dump(game->stage(), 0);
        drawTo("tour-" + name + ".png");
        // Read after drawTo(), because the loop below judges the picture that call leaves in the
        // surface.
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        // The mask drops the top byte, so two pixels that differ only there count as the same
        // colour.
        const Uint32 first = px[0] & 0xFFFFFF;
        bool varied = false;
        // Samples every third pixel of every third row and stops at the first one unlike the top
        // left corner. The pitch is in bytes and may include padding, so a row is pitch / 4 pixels
        // long: a pitch of 3200 steps 800 pixels, even if the surface is narrower.
        for (int y = 0; y < surface->h && !varied; y += 3)
            for (int x = 0; x < surface->w && !varied; x += 3)
                varied = (px[y * (surface->pitch / 4) + x] & 0xFFFFFF) != first;
        EXPECT_TRUE(varied) << name << " is a single colour";
    }
    // The shot, and then what a player would see as broken: texts off their plates, out of the
    // window or over each other.
    void shootAndCheck(const std::string& name, const std::string& expectedClass,
                       const platform::test::LayoutCheckOptions& options = {}) {
        shoot(name, expectedClass);
        // Works on the live objects of the stage, not on the pixels, and therefore needs the state
        // that shoot() has just settled.
        const auto faults = platform::test::checkLayout(*game->stage(), options);
        EXPECT_TRUE(faults.empty()) << name << ":\n" << platform::test::layoutReport(faults);
    }
    // Sprite-sheet views (buttons, stars) draw pictures of their own.
    static bool sheetPicture(const platform::DisplayObject& o) {
        return dynamic_cast<const kivora::mobile::BaseSpriteSheet*>(&o) != nullptr;
    }
    // A popup alone: the screen beneath is checked on its own shot.
    void shootPopup(const std::string& name, const std::string& expectedClass) {
        // The expected class is that of the screen underneath. Opening a popup leaves the
        // navigator's active view as it was, so a notice over the level strip is still shot with
        // LevelSelectView.
        shoot(name, expectedClass);
        const auto popups = popupLayer().popups();
        // A fatal check ends this method and not the test that called it, so the caller goes on to
        // its next popup. It also guards the back() calls below, which need a non-empty list.
        ASSERT_FALSE(popups.empty()) << name;
        platform::test::LayoutCheckOptions options;
        options.isPicture = sheetPicture;
        // Passing the last popup of the list as the root keeps the screen's own labels out of the
        // result.
        const auto faults = platform::test::checkLayout(*popups.back(), options);
        EXPECT_TRUE(faults.empty()) << name << ":\n" << platform::test::layoutReport(faults);
        // The box itself stands wholly in the window.
        auto popup = std::dynamic_pointer_cast<platform::SkinnableComponent>(popups.back());
        // Falls to null when the popup is not skinnable or has no skin yet, and the next check
        // then reports it instead of a null being dereferenced.
        auto box = popup && popup->skin() ? popup->skin()->part("popupContent") : nullptr;
        ASSERT_TRUE(box) << name;
        // One unit of slack on each side absorbs rounding: a left edge at -0.5 passes and one at
        // -2 fails, and the right edge may reach WIDTH + 1.
        const auto b = box->getBounds(nullptr);
        EXPECT_GE(b.x, -1) << name;
        EXPECT_GE(b.y, -1) << name;
        EXPECT_LE(b.x + b.width, Lumenfind::WIDTH + 1) << name;
        EXPECT_LE(b.y + b.height, Lumenfind::HEIGHT + 1) << name;
        // Has to come last, because it draws over the surface that shoot() filled.
        checkPopupBox(name, *box);
    }
    // The window's pixels as last drawn.
    std::vector<Uint32> pixels() const {
        // The copy is packed without row padding, so pixel (x, y) is at y * w + x, unlike in the
        // surface, where the pitch sets the step. The top byte is masked off so that later
        // comparisons see colour alone.
        std::vector<Uint32> out(std::size_t(surface->w) * std::size_t(surface->h));
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                out[std::size_t(y * surface->w + x)] = px[y * (surface->pitch / 4) + x] & 0xFFFFFF;
        return out;
    }
    // Every control of the popup's box on its panel, and plates that hide what lies behind them:
    // the window as drawn is compared with the window drawn again with a white sheet in place of
    // the screens.
    void checkPopupBox(const std::string& name, const platform::DisplayObject& box) {
        platform::test::PanelCheckOptions options;
        options.isPicture = sheetPicture;
        // Buttons and ads are what a player can press in these popups. The cast to IAppInfo also
        // takes in the DeclaredAd objects of the test.
        options.isControl = [](const platform::DisplayObject& o) {
            return dynamic_cast<const platform::Button*>(&o) ||
                   dynamic_cast<const kivora::mobile::IAppInfo*>(&o);
        };
        // Not const, because the faults of the two later checks are added to it and all are
        // reported together at the end.
        auto faults = platform::test::checkControlsInPanels(box, options);
        // Must be copied before anything is changed: the surface still holds the popup over its
        // real screen from shoot().
        const auto live = pixels();
        auto sheet = std::make_shared<platform::Shape>();
        sheet->graphics().fillRect(0, 0, Lumenfind::WIDTH, Lumenfind::HEIGHT, 0xFFFFFF);
        // With the screens hidden and the sheet at index 0, behind everything else, the popup is
        // the same in both drawings and its background is not. A pixel of a plate that hides its
        // background is equal in both, while one that lets the background through changes.
        game->navigator()->setVisible(false);
        game->stage()->addChildAt(sheet, 0);
        // Rendered directly, without running any turns, so no animation can move between the two
        // drawings and pass for a difference.
        game->stage()->render(*renderer);
        const auto blank = pixels();
        // The stage is put back before any result is judged, so later shots show their screens
        // again. The surface itself keeps the white-sheet picture until the next drawing.
        game->stage()->removeChild(sheet);
        game->navigator()->setVisible(true);
        const int w = surface->w;
        // Turns a packed copy into a lookup by x and y. The inner function holds the vector by
        // reference, so live and blank must outlive the check that uses it. Coordinates are not
        // range-checked here.
        auto at = [w](const std::vector<Uint32>& p) {
            return [&p, w](int x, int y) { return std::uint32_t(p[std::size_t(y * w + x)]); };
        };
        for (auto& f :
             platform::test::checkOpaquePlates(box, at(live), at(blank), surface->w, surface->h, options))
            faults.push_back(std::move(f));
        for (auto& f : themeTypeFaults(box))
            faults.push_back(std::move(f));
        EXPECT_TRUE(faults.empty()) << name << ":\n" << platform::test::layoutReport(faults);
    }
    // Texts drawn at run time in a face other than the theme's own.
    static std::vector<std::string> themeTypeFaults(const platform::DisplayObject& root) {
        std::vector<std::string> faults;
        // A std::function held by name, since a lambda stored with auto could not call itself
        // through its own name.
        std::function<void(const platform::DisplayObject&)> walk = [&](const platform::DisplayObject& o) {
            // Hidden branches are skipped whole, so a label inside a hidden group is not reported.
            if (!o.visible()) return;
            auto* l = dynamic_cast<const platform::Label*>(&o);
            // Labels without text show no letters, so their face does not matter. The family names
            // must match exactly.
            if (l && !l->text().empty() && l->format().fontFamily != LabelAssets::fontFamily())
                faults.push_back("not in the theme's type: \"" + l->text() + "\" in " +
                                 l->format().fontFamily);
            if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
                for (const auto& child : c->children())
                    walk(*child);
        };
        walk(root);
        return faults;
    }
    // Run between popups, so that the last entry of the list, which shootPopup() examines, is the
    // one opened for the next shot.
    void closePopups() {
        for (const auto& p : popupLayer().popups())
            popupLayer().removePopup(p.get());
        turns(20);
    }
    // Opens the completion screen from a record filled by hand, so no level has to be played
    // through. The total is given and not derived: the two bonuses make 6200 while the score says
    // 9400.
    void completeWithThreeStars() {
        ViewData complete;
        ScoreRecord score;
        score.timeBonus = 1200;
        score.levelBonus = 5000;
        score.score = 9400;
        score.starsEarned = 3;
        score.randomPowerupName = PowerupInfo::FREEZE_NAME;
        complete.scoreRecord = score;
        send(ViewEvent::LEVEL_COMPLETE_VIEW, complete);
    }
    // Asks for the rewards screen over the game's bus, as an action and not as a view change. The
    // turns are run here because a caller reads the active view straight afterwards.
    void reward() {
        ActionEvent e(ActionEvent::GET_REWARD);
        game->context()->bus()->dispatch(e);
        turns(2);
    }
};

// All screens are visited in one launch, so state carries over: the level started for the intro
// shot is the one in place when the pause screen is sent. Most checks are non-fatal, so one bad
// screen does not stop the later pictures.
TEST_F(ScreenTourTest, EveryScreenDrawsSomething) {
    launch();
    shoot("main-menu", "MainMenuView");

    send(ViewEvent::MODE_SELECT_VIEW);
    shoot("mode-select", "ModeSelectView");

    ViewData select;
    select.mode = 0;
    send(ViewEvent::LEVEL_SELECT_VIEW, select);
    shoot("level-select", "LevelSelectView");
    // The far end of the strip: the promotional levels and the coming-soon tile.
    auto levels = std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
    ASSERT_TRUE(levels);
    // The end position is asked for after the first shot, once the strip has had time to settle.
    levels->list()->setHorizontalScrollPosition(levels->list()->maxScrollPosition());
    shoot("level-select-end", "LevelSelectView");
    // Letter mode: a cup on every tile; best stars on the first levels, as finished plays leave them.
    for (int id = 1; id <= 3; ++id)
        game->levelList->getLevelData(id, LevelConstants::MODE_LETTER)->setStarsEarnedHighest(4 - id);
    // The loop above gives levels 1, 2 and 3 their 3, 2 and 1 stars (4 - id). That happens before
    // this event, so the view is opened with the stars already in the level data.
    select.mode = LevelConstants::MODE_LETTER;
    send(ViewEvent::LEVEL_SELECT_VIEW, select);
    shoot("level-select-letters", "LevelSelectView");

    startLevel();
    ASSERT_TRUE(level() && level()->active());
    shoot("game-intro", "GameView");
    if (auto close = findShown(game->stage(), IntroContainer::CLOSE_BUTTON)) {
        auto box = close->getBounds(nullptr);
        // The centre of the button, clear of its edges: a box at x 100 with width 40 is pressed at
        // 120.
        const platform::Point p{box.x + box.width / 2, box.y + box.height / 2};
        // Press and release go to the stage at one point, so the stage has to find the button
        // itself, as it would for a tap.
        game->stage()->pointerDown(p);
        game->stage()->pointerUp(p);
    } else {
        // Recorded without stopping the test, so the remaining screens are still drawn.
        ADD_FAILURE() << "no intro close button";
    }
    shoot("game", "GameView");

    send(ViewEvent::PAUSE_VIEW);
    shoot("pause", "PauseView");

    send(ViewEvent::SETTINGS_VIEW);
    shoot("settings", "SettingsView");

    completeWithThreeStars();
    shoot("level-complete", "LevelCompleteView");

    send(ViewEvent::LEVEL_FAILED_VIEW);
    shoot("level-failed", "LevelFailedView");

    ViewData promo;
    promo.state = GlobalConstants::PROMO_STATE_PLAY_FULL;
    promo.promoNum = 1;
    send(ViewEvent::PROMO_END_VIEW, promo);
    shoot("promo-end", "PromoEndView");

    send(ViewEvent::HELP_VIEW);
    shoot("help", "HelpView");

    send(ViewEvent::CREDITS_VIEW);
    shoot("credits", "CreditsView");
}

TEST_F(ScreenTourTest, ScreensAndPopupsAroundThePlayAreLaidOutForThePlayer) {
    launch();
    shootAndCheck("main-menu", "MainMenuView");
    // The class expected below is read from the view that is active after settling, so what this
    // loop tests is the layout. Popping after each shot takes the navigator back before the next
    // screen is sent.
    for (const char* type :
         {ViewEvent::SETTINGS_VIEW, ViewEvent::CREDITS_VIEW, ViewEvent::HELP_VIEW, ViewEvent::BOOK_VIEW}) {
        send(type);
        settle();
        shootAndCheck(std::string("checked-") + game->navigator()->activeViewClass(),
                      game->navigator()->activeViewClass());
        send(ViewEvent::POP_VIEW);
    }

    // The rewards screen in each of its states; the first visit comes within the waiting time.
    using kivora::mobile::FGIncentives;
    using kivora::mobile::FGIncentivesResultEvent;
    using kivora::mobile::FGIncentivesStatusEvent;
    // As on a phone within a quarter of an hour of the first start.
    ViewData early;
    // The install time is set 60000 ms, one minute, before the test clock's present, well inside
    // the 900000 ms of a quarter of an hour.
    early.installDate = std::to_string(clock->wallTimeMs() - 60000);
    // Pushed directly and not through reward(), which has no way to pass an install date.
    game->navigator()->pushView("IncentivesView", early);
    shootAndCheck("rewards-delayed", "IncentivesView");
    send(ViewEvent::POP_VIEW);
    // A server that has not answered yet.
    auto http = std::make_shared<platform::test::FakeHttpClient>();
    // The client has to be in place before reward() opens the screen, so that whatever the screen
    // asks goes to the fake. No reply is set up on it, which holds the view in its loading state.
    kivora::mobile::FGNetworkContext::current().setHttpClient(http);
    kivora::mobile::FGNetworkContext::current().proxy().setServerURL("http://maker.test/rpc");
    reward();
    auto rewards = std::dynamic_pointer_cast<kivora::mobile::IncentivesView>(game->navigator()->activeView());
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->viewState(), kivora::mobile::IncentivesView::LOADING);
    shootAndCheck("rewards-loading", "IncentivesView");
    // From here the server's answers are played by dispatching events to the incentives
    // dispatcher. The same open view goes from loading to available and then to received, so the
    // order of these events matters.
    FGIncentivesStatusEvent available(FGIncentivesStatusEvent::STATUS_AVAILABLE,
                                      nlohmann::json{{"amount", 500}}, 0, "", nullptr);
    FGIncentives::dispatcher().dispatchEvent(available);
    shootAndCheck("rewards-available", "IncentivesView");
    FGIncentivesResultEvent received(FGIncentivesResultEvent::RESULT_SUCCESS, 0, "", nullptr);
    FGIncentives::dispatcher().dispatchEvent(received);
    shootAndCheck("rewards-received", "IncentivesView");
    // The view that has received its reward is closed and a new one opened, so the taken status
    // arrives at a screen that is still waiting.
    send(ViewEvent::POP_VIEW);
    reward();
    FGIncentivesStatusEvent taken(FGIncentivesStatusEvent::STATUS_TAKEN, nlohmann::json{{"amount", 500}}, 0,
                                  "", nullptr);
    FGIncentives::dispatcher().dispatchEvent(taken);
    shootAndCheck("rewards-unavailable", "IncentivesView");
    send(ViewEvent::POP_VIEW);

    send(ViewEvent::MODE_SELECT_VIEW);
    shootAndCheck("checked-mode-select", "ModeSelectView");
    ViewData select;
    select.mode = 0;
    send(ViewEvent::LEVEL_SELECT_VIEW, select);
    // A steampunk tile's caption rests on the top of its porthole: the caption's line box takes in
    // the room below its letters, which reaches over the rim and the window's top edge.
    platform::test::LayoutCheckOptions tiles;
    // Excuses one overlap and no other: a tile's caption over that same tile's orb or picture. For
    // anything else it returns false, and the crossing stays a fault.
    tiles.mayCross = [](const platform::Label& text, const platform::DisplayObject& picture) {
        // A picture without a parent gives a null pointer here. The cast then yields null too, and
        // the next line answers false.
        auto* tile = dynamic_cast<const LevelThumbnailRendererSteampunk*>(picture.parent().get());
        if (!tile || (&picture != tile->outerOrb().get() && &picture != tile->picture().get())) return false;
        const platform::DisplayObject* caption = tile->caption().get();
        // The label may sit several levels below the caption object, so its ancestors are climbed
        // until the caption or the root is reached.
        for (auto p = text.parent(); p; p = p->parent())
            if (p.get() == caption) return true;
        return false;
    };
    shootAndCheck("checked-level-select", "LevelSelectView", tiles);
    auto levels = std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
    ASSERT_TRUE(levels);
    for (PopupId notice : {PopupId::PrevLevelPopup, PopupId::ComingSoonPopup}) {
        PopupRegistry::open(notice, levels->stripWindow());
        shootPopup(std::string("notice-") + nameOf(notice), "LevelSelectView");
        closePopups();
    }
    ActionData more;
    // The strip's window is handed over as the popup's parent, as for the notices above.
    more.parent = levels->stripWindow();
    ActionEvent moreGames(ActionEvent::GET_MORE_GAMES, more);
    game->context()->bus()->dispatch(moreGames);
    shootPopup("more-games", "LevelSelectView");
    // The service found nothing; then a list whose ads are declared larger than the popup asked.
    kivora::mobile::FGAppListEvent none({}, 0, "", nullptr);
    // Sent while the popup is still open. The three shots are states of one popup: before an
    // answer, after an empty one and after a full list, which is why closePopups() waits until the
    // end.
    kivora::mobile::FGApps::dispatcher().dispatchEvent(none);
    shootPopup("more-games-none", "LevelSelectView");
    std::vector<std::shared_ptr<kivora::mobile::IAppInfo>> ads;
    // Six different colours make the ads easy to tell apart in the picture. Each declares 1000 by
    // 120.
    for (std::uint32_t colour : {0xC03030u, 0x30A040u, 0x3050C0u, 0xC0A020u, 0x9040B0u, 0x20A0A0u})
        ads.push_back(std::make_shared<DeclaredAd>(1000, 120, colour));
    kivora::mobile::FGAppListEvent list(ads, 0, "", nullptr);
    kivora::mobile::FGApps::dispatcher().dispatchEvent(list);
    shootPopup("more-games-list", "LevelSelectView");
    closePopups();

    startLevel();
    ASSERT_TRUE(level() && level()->active());
    settle();
    for (PopupId popup :
         {PopupId::PayOrWatchPopup, PopupId::NoAdsPopup, PopupId::TooHardPopup, PopupId::RatePopup}) {
        PopupRegistry::open(popup);
        shootPopup(std::string("popup-") + nameOf(popup), "GameView");
        closePopups();
    }
    // The score and timer boxes beside them are in the theme's type too.
    auto play = std::dynamic_pointer_cast<GameView>(game->navigator()->activeView());
    ASSERT_TRUE(play && play->leftControlBox());
    // The boxes belong to the play screen and not to a popup, so checkPopupBox() never reaches
    // them. Each box's faults are reported separately.
    for (const auto& faults : {themeTypeFaults(*play->leftControlBox()->scoreBox()),
                               themeTypeFaults(*play->leftControlBox()->timerBox())})
        EXPECT_TRUE(faults.empty()) << platform::test::layoutReport(faults);
    level()->pause();
    send(ViewEvent::PAUSE_VIEW);
    shootAndCheck("checked-pause", "PauseView");

    completeWithThreeStars();
    // Added to the 90 turns that shoot() runs itself, so the layout is judged 290 turns or more
    // after the event, when the screen has had longer to finish its animations.
    turns(200);
    shootAndCheck("checked-level-complete", "LevelCompleteView");
    send(ViewEvent::LEVEL_FAILED_VIEW);
    shootAndCheck("checked-level-failed", "LevelFailedView");
    ViewData promo;
    promo.state = GlobalConstants::PROMO_STATE_PLAY_FULL;
    promo.promoNum = 1;
    send(ViewEvent::PROMO_END_VIEW, promo);
    shootAndCheck("checked-promo-end", "PromoEndView");
}

} // namespace
