/*
 * Shows the main menu, brings its buttons in with a staggered slide and turns clicks into view or
 * action events. The state drives the display: applyLayout places and shows the buttons from it,
 * and runs again at each state change. With the blue skin the buttons stay hidden until the
 * entrance reveals them one by one, and its end moves the screen to STATE_FINAL. The steampunk
 * state has no entrance and shows its buttons from the start. Leaving the screen or losing focus
 * stops a running entrance.
 */
#include "kivora/lumenfind/views/MainMenuView.h"

#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/views/skins/ButtonWiring.h"
#include "kivora/lumenfind/views/skins/MainMenuViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/events/StageEvent.h"
#include "kivora/mobile/util/Device.h"
#include "platform/effects/CallAction.h"
#include "platform/effects/Move.h"
#include "platform/effects/Parallel.h"
#include "platform/effects/Sequence.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

namespace {
// Resting and steampunk places of the two big buttons and the row (design coordinates).
constexpr float PLAY_X = 120, PLAY_Y = 250;
constexpr float MORE_GAMES_X = 150, MORE_GAMES_Y = 390;
constexpr float ROW_Y = 560;
// The plain Y values hold until the screen's creation is complete; the FINAL ones then move the
// two buttons down by 44 and 43.
constexpr float STEAMPUNK_PLAY_X = 60, STEAMPUNK_PLAY_Y = 252, STEAMPUNK_PLAY_FINAL_Y = 296;
constexpr float STEAMPUNK_MORE_X = 120, STEAMPUNK_MORE_Y = 377, STEAMPUNK_MORE_FINAL_Y = 420;
constexpr float STEAMPUNK_ROW_Y = 560;

// Asked when the constructor picks the state; from then on the state decides whether the menu has
// an entrance.
bool isSteampunk() {
    return SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
}
} // namespace

// Creates the buttons and wires their clicks, but puts nothing on display; that waits for
// partAdded to deliver the skin's content group.
MainMenuView::MainMenuView()
    : playButton(ButtonWiring::sheetButton("play")), moreGamesButton(ButtonWiring::sheetButton("more_games")),
      settingsButton(ButtonWiring::sheetButton("settings")), helpButton(ButtonWiring::sheetButton("help")),
      bookButton(ButtonWiring::sheetButton("book")), rewardButton(ButtonWiring::sheetButton("rewards")),
      bottomButtons(std::make_shared<platform::Group>()), m_menu(std::make_shared<platform::Group>()) {
    setSkinFactory([] { return std::make_shared<MainMenuViewSkin>(); });
    registerSkinPart(MainMenuViewSkin::CONTENT_GROUP, true);
    ellasticEffect = platform::Easing::elastic(platform::EaseMode::Out, 1.0, 0.4);
    // Decided once per screen. The layout, the row's offset and the entrance all use this value,
    // so they agree even if the global changes later.
    m_rewardVisible = mobile::Device::os() != mobile::Device::IOS && LMFGlobals::rewardsEnabled;
    // Must come before setCurrentState below, because a state change leads to applyLayout, which
    // reads these positions.
    fillXPositions();

    addState(STATE_NORMAL);
    addState(STATE_FINAL);
    addState(STATE_BLUE, STATE_NORMAL);
    addState(STATE_STEAMPUNK, STATE_FINAL);
    setCurrentState(isSteampunk() ? STATE_STEAMPUNK : STATE_BLUE);

    const SoundName sound = ButtonWiring::CLICK_SOUND;
    ButtonWiring::wire(m_listeners, *playButton, *this, SOUND_ID, sound, [this] { onPlayClick(); });
    // Wired without a click sound, unlike the other five buttons.
    ButtonWiring::wireSilent(m_listeners, *moreGamesButton, [this] { onMoreGamesClick(); });
    ButtonWiring::wire(m_listeners, *settingsButton, *this, SOUND_ID, sound, [this] { onSettingsClick(); });
    ButtonWiring::wire(m_listeners, *helpButton, *this, SOUND_ID, sound, [this] { onHelpClick(); });
    ButtonWiring::wire(m_listeners, *bookButton, *this, SOUND_ID, sound, [this] { onBookClick(); });
    ButtonWiring::wire(m_listeners, *rewardButton, *this, SOUND_ID, sound, [this] { onRewardClick(); });

    m_listeners += addEventListener(CREATION_COMPLETE, [this](platform::Event& e) {
        if (e.target() == this) onViewCreation();
    });
    m_listeners += addEventListener(VIEW_ACTIVATE, [this](platform::Event& e) {
        if (e.target() == this) onViewActivate();
    });
    m_listeners += addEventListener(VIEW_DEACTIVATE, [this](platform::Event& e) {
        if (e.target() == this) onViewDeactivate();
    });
}

MainMenuView::~MainMenuView() {
    // The entrance calls back into the screen: it must not run on after the screen is gone.
    m_listeners.clear();
    if (m_buttonsEffect) m_buttonsEffect->stop();
}

// The result is indexed as settings, help, book, reward, the order that applyLayout and the
// entrance's steps also use. After the swap steampunk gives 30, 144, 370, 256 and any other theme
// 60, 175, 405, 290. Changing the order in one place means changing it in all three.
std::array<float, 4> MainMenuView::restingPositions(const std::string& theme) {
    std::array<float, 4> p = theme == SkinAssets::SKIN_STEAMPUNK ? std::array<float, 4>{30, 144, 256, 370}
                                                                 : std::array<float, 4>{60, 175, 290, 405};
    // The row reads settings, help, reward, book: the book takes the last place.
    std::swap(p[2], p[3]);
    return p;
}

// Gives the place of the whole row; the buttons' own positions are relative to it. Without the
// reward button the row moves right, from 60 to 120, or from 55 to 105 for steampunk.
float MainMenuView::rowX(const std::string& theme, bool rewardVisible) {
    const bool steampunk = theme == SkinAssets::SKIN_STEAMPUNK;
    float x = steampunk ? 55 : 60;
    if (!rewardVisible) x += steampunk ? 50 : 60;
    return x;
}

void MainMenuView::fillXPositions() {
    m_xPositions = restingPositions(SkinAssets::currentSkin());
}

void MainMenuView::partAdded(const std::string& name,
                             const std::shared_ptr<platform::DisplayObject>& instance) {
    BeanView::partAdded(name, instance);
    if (name != MainMenuViewSkin::CONTENT_GROUP) return;
    auto content = std::dynamic_pointer_cast<platform::Group>(instance);
    // The menu is assembled once: while it already has a parent, a further content group is left
    // alone.
    if (!content || m_menu->parent()) return;
    for (const auto& b : {settingsButton, helpButton, bookButton, rewardButton})
        bottomButtons->addChild(b);
    m_menu->addChild(playButton);
    m_menu->addChild(moreGamesButton);
    m_menu->addChild(bottomButtons);
    content->addChild(m_menu);
    applyLayout();
}

void MainMenuView::joinedStage() {
    initialize();
    // The skin is set up as a bean of its own, and leftStage undoes this. A missing skin, or one
    // that is not a bean, is skipped.
    if (auto frame = std::dynamic_pointer_cast<platform::Bean>(skin())) RuntimeInjector::setUp(frame);
    // Focus loss reaches the screen through the bus, only while it is shown.
    addHandler(mobile::StageEvent::APPLICATION_DEACTIVATE, [this](platform::Event&) { onDeactivate(); });
}

void MainMenuView::leftStage() {
    if (auto frame = std::dynamic_pointer_cast<platform::Bean>(skin())) RuntimeInjector::tearDown(frame);
}

void MainMenuView::postConstruct() {
    // Each new menu starts the theme again from its beginning; it plays on until something stops it.
    ButtonWiring::playSound(*this, THEME_ID, THEME_SOUND, -1);
}

// The layout follows each state change, so setting STATE_FINAL is enough to bring the buttons to
// rest and show them wherever an entrance had left them.
void MainMenuView::stateChanged(const std::string& oldState, const std::string& newState) {
    BeanView::stateChanged(oldState, newState);
    applyLayout();
}

// Safe to repeat: it computes each place and visibility afresh from the state, the flags and
// m_xPositions, keeping nothing from the previous call.
void MainMenuView::applyLayout() {
    const std::string& state = currentState();
    const bool steampunk = state == STATE_STEAMPUNK;
    // Outside these two states all six buttons are hidden, whatever their own flags say.
    const bool resting = state == STATE_FINAL || steampunk;
    const std::string theme = steampunk ? SkinAssets::SKIN_STEAMPUNK : SkinAssets::currentSkin();
    const std::shared_ptr<mobile::SpriteSheetButton> row[] = {settingsButton, helpButton, bookButton,
                                                              rewardButton};
    // Same order as row and m_xPositions, since the loop below walks all three with one index.
    const bool rowShown[] = {true, true, LMFGlobals::bookButtonEnabled, m_rewardVisible};

    bottomButtons->setPosition(rowX(theme, m_rewardVisible), steampunk ? STEAMPUNK_ROW_Y : ROW_Y);
    if (steampunk) {
        playButton->setPosition(STEAMPUNK_PLAY_X,
                                m_steampunkPlaced ? STEAMPUNK_PLAY_FINAL_Y : STEAMPUNK_PLAY_Y);
        moreGamesButton->setPosition(STEAMPUNK_MORE_X,
                                     m_steampunkPlaced ? STEAMPUNK_MORE_FINAL_Y : STEAMPUNK_MORE_Y);
    } else {
        playButton->setPosition(PLAY_X, PLAY_Y);
        moreGamesButton->setPosition(MORE_GAMES_X, MORE_GAMES_Y);
    }
    // Before the entrance the buttons wait out of sight; each one shows when its slide starts.
    playButton->setVisible(resting);
    // The flag is read at each layout, so a change to it shows only once applyLayout runs again.
    moreGamesButton->setVisible(resting && moreGamesEnabled);
    for (int i = 0; i < 4; ++i) {
        row[i]->setX(m_xPositions[i]);
        row[i]->setVisible(resting && rowShown[i]);
    }
}

// Runs once the screen's creation is complete. The positions are refreshed first, as both the
// layout and the entrance's slides take their targets from them.
void MainMenuView::onViewCreation() {
    fillXPositions();
    applyLayout();
    if (currentState() == STATE_STEAMPUNK) {
        // The steampunk menu has no entrance; its two big buttons take their final places.
        m_steampunkPlaced = true;
        applyLayout();
        return;
    }
    createButtonsEffect();
}

// Called on creation and on activation, whichever comes first; the second call finds the effect
// and returns. Positions and visibility flags are copied into the steps here, so later changes to
// them do not reach an effect already built.
void MainMenuView::createButtonsEffect() {
    if (m_buttonsEffect) return;
    struct Step {
        std::shared_ptr<mobile::SpriteSheetButton> button;
        platform::TimeMs delay;
        bool visible;
        float from;
        float to;
        SoundName sound;
    };
    // Starts are 100 ms apart, from 500 for the play button to 1000 for the reward button. The two
    // big buttons slide to their blue places: play goes from 360 to 120, more games from -260 to
    // 150.
    const Step steps[] = {
        {playButton, 500, true, 360, PLAY_X, SoundName::Whoosh},
        {moreGamesButton, 600, moreGamesEnabled, -260, MORE_GAMES_X, SoundName::Whoosh},
        {settingsButton, 700, true, -350, m_xPositions[0], SoundName::ButtonEffect2},
        {helpButton, 800, true, -235, m_xPositions[1], SoundName::ButtonEffect2},
        {bookButton, 900, LMFGlobals::bookButtonEnabled, -120, m_xPositions[2], SoundName::ButtonEffect2},
        {rewardButton, 1000, m_rewardVisible, -10, m_xPositions[3], SoundName::ButtonEffect2},
    };
    // Must list the buttons in the same order as steps, as i walks along both. Each start sound
    // thus gets an id of its own.
    const std::string ids[] = {"playButton", "moreGamesButton", "settingsButton",
                               "helpButton", "bookButton",      "rewardButton"};
    m_buttonsEffect = std::make_shared<platform::Parallel>();
    int i = 0;
    for (const auto& step : steps) {
        // The action comes before the move inside a sequence, so a button appears just as its
        // slide begins; the six sequences run side by side in the parallel effect.
        auto sequence = std::make_shared<platform::Sequence>();
        sequence->setStartDelay(step.delay);
        std::weak_ptr<mobile::SpriteSheetButton> weakButton = step.button;
        // A hidden button still runs its slide, so its start sound is heard all the same.
        sequence->addChild(
            std::make_shared<platform::CallAction>([this, weakButton, visible = step.visible,
                                                    id = std::string(SOUND_ID) + ids[i], sound = step.sound] {
                ButtonWiring::playSound(*this, id, sound);
                if (auto b = weakButton.lock()) b->setVisible(visible);
            }));
        auto move = std::make_shared<platform::Move>(step.button);
        move->xFrom = step.from;
        move->xTo = step.to;
        move->setDuration(MOVE_MS);
        move->setEaser(ellasticEffect);
        sequence->addChild(move);
        m_buttonsEffect->addChild(sequence);
        ++i;
    }
    m_listeners += m_buttonsEffect->addEventListener(platform::EffectEvent::EFFECT_END,
                                                     [this](platform::Event&) { onButtonsEffectEnd(); });
}

// The state change lays the menu out again, which puts each button at its resting place and
// applies the current flags.
void MainMenuView::onButtonsEffectEnd() {
    setCurrentState(STATE_FINAL);
}

// The view is logged before the early returns, so it is counted for both skins and after a restore
// as well.
void MainMenuView::onViewActivate() {
    mobile::FGEvents::view("Splash Screen");
    if (currentState() == STATE_STEAMPUNK) return;
    // Coming back from the background skips the entrance: a running one is stopped and the buttons
    // go straight to rest.
    if (LMFGlobals::restoredFromBackground) {
        if (m_buttonsEffect) m_buttonsEffect->stop();
        setCurrentState(STATE_FINAL);
        return;
    }
    // The screen may become active before its first layout pass completed its creation.
    createButtonsEffect();
    m_buttonsEffect->play();
}

void MainMenuView::onViewDeactivate() {
    if (m_buttonsEffect) m_buttonsEffect->stop();
}

// On loss of focus a half-finished entrance is cut short and the finished menu shown. If none is
// playing the state stays as it is, so a menu still waiting for its entrance is not revealed
// early.
void MainMenuView::onDeactivate() {
    if (m_buttonsEffect && m_buttonsEffect->isPlaying()) {
        m_buttonsEffect->stop();
        setCurrentState(STATE_FINAL);
    }
}

void MainMenuView::onPlayClick() {
    mobile::FGEvents::click("Play Now");
    // First-time and junior players skip the mode choice and go straight to the image levels. The
    // mode travels in the ViewData, from which the level select's postConstruct takes it.
    if (LMFGlobals::isFirstTimeUser || LMFGlobals::juniorEnabled) {
        ViewData data;
        data.mode = LevelConstants::MODE_IMAGE;
        ViewEvent e(ViewEvent::LEVEL_SELECT_VIEW, data);
        dispatch(e);
        return;
    }
    ViewEvent e(ViewEvent::MODE_SELECT_VIEW);
    dispatch(e);
}

void MainMenuView::onMoreGamesClick() {
    mobile::FGEvents::click("More Games");
    ActionData data;
    // shared_from_this needs the screen to be owned by a shared_ptr at this moment, so this
    // handler cannot serve a screen created on the stack.
    data.parent = shared_from_this();
    ActionEvent e(ActionEvent::GET_MORE_GAMES, data);
    dispatch(e);
}

void MainMenuView::onSettingsClick() {
    ViewEvent e(ViewEvent::SETTINGS_VIEW);
    dispatch(e);
}

void MainMenuView::onHelpClick() {
    ViewEvent e(ViewEvent::HELP_VIEW);
    dispatch(e);
}

void MainMenuView::onBookClick() {
    mobile::FGEvents::click("Buy Book");
    ViewEvent e(ViewEvent::BOOK_VIEW);
    dispatch(e);
}

// Asks for an action instead of another view, so this handler itself does not leave the menu.
void MainMenuView::onRewardClick() {
    ActionEvent e(ActionEvent::GET_REWARD);
    dispatch(e);
}

} // namespace kivora::lumenfind
