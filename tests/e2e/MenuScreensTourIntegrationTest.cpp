// The credits, the mode select and the rewards screen as a player sees them, drawn by the software
// renderer with the generated art: tour-<screen>.png for a person to look at, and checks of the pixels
// and boxes where these screens went wrong: the scrolling credits over their frame or cut at both ends,
// a title the colour of its plate or stretched, the bubble's text too small to read or off the bubble.

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/RegularStarsDisplayer.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/views/CreditsView.h"
#include "kivora/lumenfind/views/skins/ModeSelectViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGIncentives.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesStatusEvent.h"
#include "kivora/mobile/incentives/components/FerngroveInfoText.h"
#include "kivora/mobile/incentives/components/FerngrovePreview.h"
#include "kivora/mobile/incentives/components/TextEntry.h"
#include "kivora/mobile/incentives/views/IncentivesView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/ui/Skin.h"
#include "platform/ui/ViewNavigator.h"
#include "support/FakeHttpClient.h"
#include "support/RenderedGameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kivora::lumenfind;

namespace {

// A drawn window: one ARGB value a pixel.
struct Shot {
    int w = 0, h = 0;
    std::vector<Uint32> px;
    Uint32 at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

int channelDistance(Uint32 a, Uint32 b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d;
}

float luminance(Uint32 rgb) {
    const float r = float((rgb >> 16) & 0xFF) / 255, g = float((rgb >> 8) & 0xFF) / 255,
                b = float(rgb & 0xFF) / 255;
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

// Where two shots differ plainly (anti-aliased fringes are not a drawing).
std::vector<char> drawnBetween(const Shot& a, const Shot& b) {
    std::vector<char> out(a.px.size(), 0);
    for (std::size_t i = 0; i < a.px.size(); ++i)
        out[i] = channelDistance(a.px[i], b.px[i]) > 60;
    return out;
}

platform::Rect globalBox(const platform::DisplayObject& o, const platform::Rect& local) {
    const platform::Point a = o.localToGlobal({local.x, local.y});
    const platform::Point b = o.localToGlobal({local.right(), local.bottom()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The on-screen height of a font pixel of this object, and its sideways stretch of the letters.
float verticalScale(const platform::DisplayObject& o) {
    return std::abs(o.localToGlobal({0, 1}).y - o.localToGlobal({0, 0}).y);
}
float letterStretch(const platform::Label& l) {
    const float sx = std::abs(l.localToGlobal({1, 0}).x - l.localToGlobal({0, 0}).x);
    return sx * l.horizontalScale() / verticalScale(l);
}

// Every label of a subtree, depth first.
void collectLabels(const platform::DisplayObject& o, std::vector<const platform::Label*>& out) {
    if (auto* l = dynamic_cast<const platform::Label*>(&o)) out.push_back(l);
    if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            collectLabels(*child, out);
}
std::vector<const platform::Label*> labelsUnder(const platform::DisplayObject& o) {
    std::vector<const platform::Label*> out;
    collectLabels(o, out);
    return out;
}

class MenuScreensTourTest : public kivora::lumenfind::test::RenderedGameTest {
protected:
    Shot grab() {
        game->stage()->render(*renderer);
        Shot s;
        s.w = surface->w;
        s.h = surface->h;
        s.px.resize(std::size_t(s.w) * std::size_t(s.h));
        const auto* row = static_cast<const Uint8*>(surface->pixels);
        for (int y = 0; y < s.h; ++y)
            std::copy_n(reinterpret_cast<const Uint32*>(row + std::size_t(y) * std::size_t(surface->pitch)),
                        s.w, s.px.begin() + std::ptrdiff_t(y) * s.w);
        return s;
    }
    template <class View> std::shared_ptr<View> active() {
        return std::dynamic_pointer_cast<View>(game->navigator()->activeView());
    }
    // The label's lines, in window space.
    static std::vector<platform::Rect> lineBoxes(const platform::Label& l) {
        std::vector<platform::Rect> boxes;
        const float lineHeight = l.lines().empty() ? 0 : l.measuredHeight() / float(l.lines().size());
        const float body = std::min(lineHeight, l.format().fontSize);
        for (const auto& line : l.lines())
            if (line.width > 0)
                boxes.push_back(globalBox(l, {line.x, line.y + (lineHeight - body) / 2, line.width, body}));
        return boxes;
    }
};

// The credits scroll behind their frame: at every moment of a pass the words are seen only inside the
// frame's window, never over the frame, and a line is cut at its ends only where it enters at the
// window's foot or leaves at its head.
TEST_F(MenuScreensTourTest, TheCreditsScrollInsideTheirFrameAndTheirLinesFitItsWindow) {
    launch();
    send(ViewEvent::SETTINGS_VIEW);
    send(ViewEvent::CREDITS_VIEW);
    turns(6);
    auto view = active<CreditsView>();
    ASSERT_TRUE(view);
    auto frame = std::dynamic_pointer_cast<platform::Bitmap>(findShown(view, CreditsView::FRAME_NAME));
    ASSERT_TRUE(frame && frame->loaded()) << "the credits frame";
    ASSERT_TRUE(view->creditsArea->mask());
    const auto mask = view->creditsArea->mask();
    const platform::Rect area =
        globalBox(*view->creditsArea, {0, 0, CreditsView::AREA_WIDTH, CreditsView::AREA_HEIGHT});
    // Lines enter and leave through the top and bottom eighth of the window.
    const float bandTop = area.y + area.height / 8, bandBottom = area.bottom() - area.height / 8;

    for (int step = 1; step <= 6; ++step) {
        turns(step == 1 ? 30 : 75); // about 2.5 s of the 20 s pass each
        const std::string at = "at " + std::to_string(step);
        drawTo("tour-credits-" + std::to_string(step) + ".png");
        const Shot seen = grab();
        view->creditsImage->setVisible(false);
        const Shot unseen = grab();
        frame->setVisible(false);
        const Shot bare = grab();
        // The whole picture, neither masked nor covered, over the same backdrop.
        view->creditsArea->setMask(std::nullopt);
        view->creditsImage->setVisible(true);
        const Shot whole = grab();
        view->creditsArea->setMask(mask);
        frame->setVisible(true);

        const auto ink = drawnBetween(seen, unseen);
        const auto framePx = drawnBetween(unseen, bare);
        const auto wholeInk = drawnBetween(whole, bare);
        int onFrame = 0, outside = 0, cut = 0, inked = 0;
        std::string firstOnFrame, firstOutside, firstCut;
        const auto note = [](int& count, std::string& first, int x, int y) {
            if (count++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        };
        const int w = seen.w, h = seen.h;
        const auto i = [w](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                if (ink[i(x, y)]) {
                    ++inked;
                    // Over the frame: its drawing all round the pixel (its inner fringe forgiven).
                    bool covered = true;
                    for (int dy = -1; dy <= 1 && covered; ++dy)
                        for (int dx = -1; dx <= 1 && covered; ++dx)
                            covered = framePx[i(x + dx, y + dy)] != 0;
                    if (covered) note(onFrame, firstOnFrame, x, y);
                    // Outside its window: no frame on one side of it.
                    bool left = false, right = false, up = false, down = false;
                    for (int k = 0; k < x && !left; ++k)
                        left = framePx[i(k, y)];
                    for (int k = x + 1; k < w && !right; ++k)
                        right = framePx[i(k, y)];
                    for (int k = 0; k < y && !up; ++k)
                        up = framePx[i(x, k)];
                    for (int k = y + 1; k < h && !down; ++k)
                        down = framePx[i(x, k)];
                    if (!(left && right && up && down)) note(outside, firstOutside, x, y);
                }
                // A word of a line in the middle of the window that is not seen: the line is cut.
                if (wholeInk[i(x, y)] && float(y) > bandTop && float(y) < bandBottom) {
                    bool nearSeen = false;
                    for (int dy = -1; dy <= 1 && !nearSeen; ++dy)
                        for (int dx = -1; dx <= 1 && !nearSeen; ++dx)
                            nearSeen = ink[i(x + dx, y + dy)] != 0;
                    if (!nearSeen) note(cut, firstCut, x, y);
                }
            }
        EXPECT_GT(inked, 0) << at << ": the credits are seen";
        EXPECT_EQ(onFrame, 0) << at << ": credits drawn over the frame, first at " << firstOnFrame;
        EXPECT_EQ(outside, 0) << at << ": credits outside the frame's window, first at " << firstOutside;
        EXPECT_EQ(cut, 0) << at << ": credits cut in the window's middle, first at " << firstCut;
    }
}

// The mode select's title reads on its plate, inside it with room at both ends; in steampunk the title
// and the stars counter are stretched sideways by their theme's amount and no more.
TEST_F(MenuScreensTourTest, TheModeSelectTitleAndCounterSitOnTheirPlate) {
    launch();
    send(ViewEvent::MODE_SELECT_VIEW);
    turns(60);
    drawTo("tour-mode-select-title.png");
    auto view = game->navigator()->activeView();
    auto skin = std::dynamic_pointer_cast<ModeSelectViewSkin>(view ? view->skin() : nullptr);
    ASSERT_TRUE(skin && skin->titleLabel() && skin->starsDisplayer());
    auto plate = std::dynamic_pointer_cast<platform::Bitmap>(skin->part("modeSelectTitle"));
    ASSERT_TRUE(plate && plate->loaded());
    const auto& title = *skin->titleLabel()->textDisplay();
    const auto& counter = *skin->starsDisplayer()->label()->textDisplay();

    const bool steampunk = SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
    EXPECT_NEAR(letterStretch(title), steampunk ? 1.3f : 1.0f, 0.02f) << "the title's sideways stretch";
    EXPECT_NEAR(letterStretch(counter), steampunk ? 1.9f : 1.0f, 0.02f) << "the counter's sideways stretch";

    const platform::Rect plateBox = globalBox(*plate, {0, 0, plate->width(), plate->height()});
    // The plate's rounded ends (a fifth of its height) with their rivets are no place for letters.
    const float rim = plateBox.height * 0.2f;
    platform::Rect text;
    for (const auto& line : lineBoxes(title))
        text = text.united(line);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.x, plateBox.x + rim) << "the title touches the plate's left end";
    EXPECT_LE(text.right(), plateBox.right() - rim) << "the title touches the plate's right end";
    EXPECT_GE(text.y, plateBox.y) << "the title stands above its plate";
    EXPECT_LE(text.bottom(), plateBox.bottom()) << "the title hangs below its plate";

    // The colour of the words against the plate behind them.
    skin->titleLabel()->setVisible(false);
    const Shot behind = grab();
    skin->titleLabel()->setVisible(true);
    float sum = 0;
    int n = 0;
    for (int y = int(text.y); y < int(text.bottom()); ++y)
        for (int x = int(text.x); x < int(text.right()); ++x, ++n)
            sum += luminance(behind.at(x, y));
    ASSERT_GT(n, 0);
    const float contrast = std::abs(sum / float(n) - luminance(title.format().color));
    EXPECT_GE(contrast, 0.4f) << "the title is hard to tell from its plate";
}

// The rewards screen's invitation is written as large as the screen's other texts and stays on the
// bubble's white.
TEST_F(MenuScreensTourTest, TheRewardsBubbleTextIsAsLargeAsTheOtherTextsAndOnTheBubble) {
    launch();
    auto http = std::make_shared<platform::test::FakeHttpClient>();
    kivora::mobile::FGNetworkContext::current().setHttpClient(http);
    kivora::mobile::FGNetworkContext::current().proxy().setServerURL("http://maker.test/rpc");
    ActionEvent reward(ActionEvent::GET_REWARD);
    game->context()->bus()->dispatch(reward);
    turns(2);
    kivora::mobile::FGIncentivesStatusEvent available(
        kivora::mobile::FGIncentivesStatusEvent::STATUS_AVAILABLE, nlohmann::json{{"amount", 500}}, 0, "",
        nullptr);
    kivora::mobile::FGIncentives::dispatcher().dispatchEvent(available);
    turns(60);
    drawTo("tour-rewards-bubble.png");
    auto view = active<kivora::mobile::IncentivesView>();
    ASSERT_TRUE(view && view->preview());
    ASSERT_EQ(view->viewState(), kivora::mobile::IncentivesView::REWARD_AVAILABLE);

    // The screen's other texts: the message line and the entries.
    std::vector<float> others;
    for (const auto& o : {std::static_pointer_cast<platform::DisplayObject>(view->messageLabel()),
                          std::static_pointer_cast<platform::DisplayObject>(view->userNameField())})
        for (auto* l : labelsUnder(*o))
            others.push_back(l->format().fontSize * verticalScale(*l));
    ASSERT_FALSE(others.empty());
    const float smallest = *std::min_element(others.begin(), others.end());
    const float largest = *std::max_element(others.begin(), others.end());

    auto info = view->preview()->info();
    const auto bubbleTexts = labelsUnder(*info);
    ASSERT_EQ(bubbleTexts.size(), 3u);
    // The invitation hidden: what is behind each of its lines.
    info->setVisible(false);
    const Shot behind = grab();
    info->setVisible(true);
    for (auto* l : bubbleTexts) {
        const float size = l->format().fontSize * verticalScale(*l);
        EXPECT_GE(size, smallest * 0.95f) << '"' << l->text() << "\" is smaller than the screen's texts";
        EXPECT_LE(size, largest * 1.05f) << '"' << l->text() << "\" is larger than the screen's texts";
        for (const auto& line : lineBoxes(*l)) {
            // Two pixels round the line: the bubble's own white, not its outline, its tail or the page.
            int off = 0;
            for (int y = int(line.y) - 2; y <= int(line.bottom()) + 2; ++y)
                for (int x = int(line.x) - 2; x <= int(line.right()) + 2; ++x) {
                    const bool on = x >= 0 && y >= 0 && x < behind.w && y < behind.h &&
                                    channelDistance(behind.at(x, y), 0xFFFFFF) < 30;
                    off += on ? 0 : 1;
                }
            EXPECT_EQ(off, 0) << '"' << l->text() << "\" leaves the bubble";
        }
    }
}

} // namespace
