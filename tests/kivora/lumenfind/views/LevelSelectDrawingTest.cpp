// What the level select draws: only the tiles in the strip's window, at rest and during a swipe, so
// that a catalogue of 1,500 levels costs a frame what one of 18 does.

#include "LevelSelectFixture.h"

#include "platform/display/Shape.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/ui/HScroller.h"
#include "platform/ui/List.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

using Call = platform::RecordingRenderer::Call;

// One draw as the output sees it (textures are made anew for each screen, so they are left out).
struct Draw {
    Call::Kind kind;
    platform::Rect src;
    platform::Rect out;
    float alpha;
    bool operator==(const Draw&) const = default;
    friend void PrintTo(const Draw& d, std::ostream* os) {
        *os << (d.kind == Call::Kind::Texture ? "picture" : "fill") << " at " << d.out.x << "," << d.out.y
            << " " << d.out.width << "x" << d.out.height;
    }
};

struct StripFrame {
    std::vector<Draw> draws;   // inside the strip's window, in order
    std::set<int> tilesDrawn;  // tiles with a draw inside their bounds
    std::set<int> tilesInView; // tiles whose bounds meet the window
    int outsideClip = 0;       // draws of the whole frame that miss the clip in force
};

class LevelSelectDrawingTest : public LevelSelectFixture {
protected:
    // A level select over `stories` story levels and 3 promotional ones, every picture arrived.
    std::shared_ptr<LevelSelectView> showWith(int stories) {
        start(stories, 3);
        auto view = show(0);
        for (int i = 0; i < 4; ++i) {
            while (loader->pending() > 0)
                loader->releaseNextWithSize(120, 120);
            turn(34);
        }
        return view;
    }

    // Draws the screen now and keeps what lands in the strip's window; counts the draws of the whole
    // frame that miss the clip in force (the window, or the strip's own clip).
    static StripFrame drawStrip(platform::Stage& stage, const LevelSelectView& view) {
        platform::RecordingRenderer r;
        stage.render(r);
        const platform::Rect window = view.stripWindow()->getBounds(nullptr);
        StripFrame frame;
        std::vector<platform::Rect> clips{{0, 0, 1024, 600}};
        std::size_t stripDepth = 0; // the clip depth of the strip's window, while inside it
        for (const auto& c : r.calls()) {
            if (c.targetDepth != 0) continue;
            if (c.kind == Call::Kind::PushClip) {
                clips.push_back(c.dst);
                if (!stripDepth && c.dst == window) stripDepth = clips.size();
            } else if (c.kind == Call::Kind::PopClip && clips.size() > 1) {
                if (clips.size() == stripDepth) stripDepth = 0;
                clips.pop_back();
            } else if (c.kind == Call::Kind::Texture || c.kind == Call::Kind::FillRect) {
                if (c.outputRect.intersected(clips.back()).isEmpty()) ++frame.outsideClip;
                if (stripDepth) frame.draws.push_back({c.kind, c.src, c.outputRect, c.alpha});
            }
        }
        const auto& tiles = view.dataGroup()->renderers();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const platform::Rect bounds = tiles[i]->getBounds(nullptr);
            if (!bounds.intersected(window).isEmpty()) frame.tilesInView.insert(int(i));
            for (const auto& d : frame.draws)
                if (bounds.contains({d.out.x + d.out.width / 2, d.out.y + d.out.height / 2}))
                    frame.tilesDrawn.insert(int(i));
        }
        return frame;
    }

    // The strip at rest on its first page, and in the middle of a swipe half a page to the left,
    // drawn in the same turn as the finger moved.
    std::pair<StripFrame, StripFrame> framesWith(int stories) {
        auto view = showWith(stories);
        EXPECT_TRUE(view);
        if (!view) return {};
        const StripFrame rest = drawStrip(*stage, *view);
        const platform::Rect window = view->stripWindow()->getBounds(nullptr);
        const platform::Point from{window.x + window.width * 0.75f, window.y + window.height / 2};
        stage->pointerDown(from);
        stage->pointerMove({from.x - 200, from.y});
        stage->pointerMove({from.x - window.width / 2, from.y});
        const StripFrame swipe = drawStrip(*stage, *view);
        EXPECT_FLOAT_EQ(view->list()->horizontalScrollPosition(), window.width / 2);
        stage->pointerUp({from.x - window.width / 2, from.y});
        return {rest, swipe};
    }
};

TEST_F(LevelSelectDrawingTest, OnlyTheTilesInTheWindowAreDrawnAsManyFor1500LevelsAsFor18) {
    const auto [restFew, swipeFew] = framesWith(15);
    TearDown();
    SetUp();
    const auto [restMany, swipeMany] = framesWith(1497);

    // At rest: the first page's tiles; mid-swipe: the end of the first page and the start of the
    // second, the tiles that came into view with the finger included.
    ASSERT_FALSE(restMany.tilesInView.empty());
    EXPECT_EQ(*restMany.tilesInView.begin(), 0);
    EXPECT_LT(restMany.tilesInView.size(), 10u) << "a page, not the strip";
    ASSERT_FALSE(swipeMany.tilesInView.empty());
    EXPECT_GT(*swipeMany.tilesInView.begin(), 0);
    EXPECT_TRUE(swipeMany.tilesInView.count(*restMany.tilesInView.rbegin()));
    EXPECT_GT(*swipeMany.tilesInView.rbegin(), *restMany.tilesInView.rbegin());
    for (const auto* frame : {&restFew, &swipeFew, &restMany, &swipeMany}) {
        EXPECT_EQ(frame->tilesDrawn, frame->tilesInView);
        EXPECT_EQ(frame->outsideClip, 0);
    }

    EXPECT_FALSE(restMany.draws.empty());
    EXPECT_EQ(restMany.draws, restFew.draws);
    EXPECT_EQ(swipeMany.draws, swipeFew.draws);
}

} // namespace
