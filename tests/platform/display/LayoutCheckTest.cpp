// The layout checker the screen tests rely on: it must report each kind of broken layout and stay
// quiet on a clean one, or every screen test built on it proves nothing.

#include "support/LayoutCheck.h"
#include "support/FakeTextMeasurer.h"

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Label.h"
#include "platform/display/Shape.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Size 10: a character is 5 wide, a line 12.5 high.
std::shared_ptr<Label> label(const std::string& text, float x, float y) {
    auto l = std::make_shared<Label>(text);
    // The fake measurer has to be in place for the widths worked out in the tables to hold: at
    // size 10, "score" is 5 characters, so 25 wide.
    l->setMeasurer(std::make_shared<test::FakeTextMeasurer>());
    l->setFontSize(10);
    l->setPosition(x, y);
    // The name carries the text because fault lines identify an object by its name. A row can then
    // expect "text-row2" and tell it from "text-row1".
    l->setName("text-" + text);
    return l;
}

std::shared_ptr<Shape> plate(float x, float y, float w, float h) {
    auto s = std::make_shared<Shape>();
    // The offset goes into the drawing, not into the object's position, which is left unset. A
    // check must therefore take a shape's bounds from what it draws, while labels and pictures are
    // placed with setPosition.
    s->graphics().fillRect(x, y, w, h, 0x334455);
    s->setName("plate");
    return s;
}

std::shared_ptr<Bitmap> picture(float x, float y, int w, int h) {
    auto b = std::make_shared<Bitmap>(Texture::blank(w, h));
    b->setPosition(x, y);
    b->setName("icon");
    return b;
}

// One row of a table. The layout suite and the panel suite share this type, but only the layout
// suite reads `options`.
struct Case {
    // Also becomes the last part of the test's name, so it must be unique within its table and
    // made of letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::function<void(DisplayObjectContainer&)> build;
    const char* fault; // the start of the one line expected; nothing: clean
    // Left empty by rows that are content with the default options. An empty std::function throws
    // when called, so the test looks before it calls.
    std::function<void(test::LayoutCheckOptions&)> options = {};
};

// No fault when `fault` is nothing, else exactly one, its line starting with `fault`.
void expectFault(const std::vector<std::string>& faults, const char* fault) {
    // The null case has to leave first, since the prefix search below would read through the
    // pointer.
    if (!fault) {
        EXPECT_TRUE(faults.empty()) << test::layoutReport(faults);
        return;
    }
    // ASSERT, not EXPECT: it leaves this function on a wrong count, so faults[0] is never read
    // from an empty list. Two faults fail as well, which keeps a row from passing with a second,
    // unexpected report.
    ASSERT_EQ(faults.size(), 1u) << test::layoutReport(faults);
    // Searching backwards from position 0 can match only at the start, so the result is 0 for a
    // prefix and npos otherwise. The rest of the line, such as measurements, may change without
    // breaking the row.
    EXPECT_EQ(faults[0].rfind(fault, 0), 0u) << faults[0];
}

// Builds the case's tree and expects the check to find its one fault, or none.
void expectTheCaseFault(const Case& c,
                        const std::function<std::vector<std::string>(const DisplayObject&)>& check) {
    // Each row gets a fresh root, so nothing carries over between rows, and positions given to its
    // direct children are also positions in the root.
    auto root = std::make_shared<DisplayObjectContainer>();
    c.build(*root);
    expectFault(check(*root), c.fault);
}

class LayoutCheckTest : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutCheckTest, ReportsEachKindOfBrokenLayout) {
    expectTheCaseFault(GetParam(), [this](const DisplayObject& root) {
        test::LayoutCheckOptions options;
        // The row changes a default-made options object, so it states only what differs and the
        // rest stays at the checker's defaults.
        if (GetParam().options) GetParam().options(options);
        return test::checkLayout(root, options);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutCheckTest,
    ::testing::Values(
        Case{"cleanTextOnItsPlate",
             [](auto& r) {
                 // The text covers 20 to 45 across and 15 to 27.5 down, well within the plate's 10
                 // to 110 and 10 to 40. The picture starts at 200, clear of both.
                 r.addChild(plate(10, 10, 100, 30));
                 r.addChild(label("score", 20, 15));
                 r.addChild(picture(200, 10, 20, 20));
             },
             nullptr},
        Case{"textRunsOffItsPlate",
             [](auto& r) {
                 // The plate ends at 50 and the text at 75, so it runs 25 past the edge.
                 r.addChild(plate(10, 10, 40, 30));
                 r.addChild(label("a long word", 20, 15)); // 55 wide on a 40 plate
             },
             "outside plate: text-a long word"},
        Case{"plateInsideANestedPanel",
             [](auto& r) {
                 r.addChild(plate(0, 0, 1024, 600)); // the screen's backdrop holds the centre too
                 auto panel = std::make_shared<DisplayObjectContainer>();
                 // In root coordinates the text covers 102 to 142 and this panel's plate 100 to
                 // 130, while the backdrop would hold it easily. The fault appears only if the
                 // checker picks the nearer plate, and it must add up the parents' offsets, since
                 // plate and label have different parents.
                 panel->setPosition(100, 100);
                 panel->addChild(plate(0, 0, 30, 20));
                 auto inner = std::make_shared<DisplayObjectContainer>();
                 inner->addChild(label("abcdefgh", 2, 2));
                 panel->addChild(inner);
                 r.addChild(panel);
             },
             "outside plate: text-abcdefgh"},
        Case{"plateAboveTheTextIsNotItsPlate",
             [](auto& r) {
                 // Order of adding is order of drawing, so the plate lands on top of the text. The
                 // text reaches 60 and the plate ends at 30, which must not be reported, because a
                 // plate counts only for text drawn after it.
                 r.addChild(label("abcdefgh", 20, 15));
                 r.addChild(plate(10, 10, 20, 20));
             },
             nullptr},
        Case{"wrappedWordWiderThanItsBox",
             [](auto& r) {
                 auto l = label("tiny enormousword", 0, 0);
                 // With no plate in the tree, the label's own width is the limit. "tiny" is 20
                 // wide and fits in 40; "enormousword" is 12 characters, so 60, and has no space
                 // to break at. The expected line quotes that one wrapped line after the whole
                 // text.
                 l->setWidth(40);
                 r.addChild(l);
             },
             "outside plate: text-tiny enormousword \"tiny enormousword\" line \"enormousword\""},
        Case{"offTheWindow", [](auto& r) { r.addChild(label("edge", 1010, 300)); },
             "outside window: text-edge"},
        Case{"twoTextsOverlap",
             [](auto& r) {
                 // This text covers 10 to 35 by 10 to 22.5, the next 30 to 55 by 15 to 27.5, so
                 // they share a patch 5 wide and 7.5 high. The pair gives one line, which starts
                 // with the text added first.
                 r.addChild(label("12345", 10, 10));
                 r.addChild(label("ready", 30, 15));
             },
             "texts overlap: text-12345"},
        Case{"hiddenTextDoesNotCount",
             [](auto& r) {
                 r.addChild(label("12345", 10, 10));
                 // Stands where "ready" does in the overlap row above, so only its visibility
                 // keeps the row clean.
                 auto hidden = label("ready", 30, 15);
                 hidden->setVisible(false);
                 r.addChild(hidden);
                 auto faded = label("gone", 30, 15);
                 // Zero alpha counts as hidden too, although the object is still flagged visible.
                 // Without that rule this text would overlap "12345" between 30 and 35.
                 faded->setAlpha(0);
                 r.addChild(faded);
             },
             nullptr},
        Case{"maskedRowDoesNotCount",
             [](auto& r) {
                 auto list = std::make_shared<DisplayObjectContainer>();
                 // The mask shows 0 to 20 down. The row at 900 is wholly outside it and so not
                 // drawn at all, which is normal for a scrolled list; only text that is partly
                 // shown counts as cut.
                 list->setMask(Mask::rectangle(0, 0, 100, 20));
                 list->addChild(label("row1", 0, 0));
                 list->addChild(label("row9", 0, 900));
                 r.addChild(list);
             },
             nullptr},
        Case{"textCutAtTheMaskEdge",
             [](auto& r) {
                 auto panel = std::make_shared<DisplayObjectContainer>();
                 panel->setPosition(50, 50);
                 // The mask is in the panel's own coordinates and moves with it: in the root it
                 // spans 50 to 150, and the text 50 to 155.
                 panel->setMask(Mask::rectangle(0, 0, 100, 40));
                 panel->addChild(label("twenty one characters", 0, 0)); // 105 wide in a 100 mask
                 r.addChild(panel);
             },
             "cut by mask: text-twenty one characters"},
        Case{"rowHalfOutOfItsScroller",
             [](auto& r) {
                 auto list = std::make_shared<DisplayObjectContainer>();
                 list->setMask(Mask::rectangle(0, 0, 100, 20));
                 list->addChild(label("row1", 0, 0));
                 // This row covers 15 to 27.5 and the mask ends at 20, so its lower 7.5 are cut.
                 // The first row ends at 12.5, so the two do not overlap and only one fault
                 // arises.
                 list->addChild(label("row2", 0, 15));
                 r.addChild(list);
             },
             "cut by mask: text-row2"},
        Case{"textCoversAnIcon",
             [](auto& r) {
                 // The picture covers 40 to 60 and the text ends at 45, so they share a strip 5
                 // wide.
                 r.addChild(picture(40, 10, 20, 20));
                 r.addChild(label("99999", 20, 12)); // 25 wide: runs into the icon
             },
             "covers picture: text-99999"},
        Case{"maskedPictureCoversOnlyItsMask",
             [](auto& r) {
                 auto masked = picture(20, 10, 60, 20);
                 // The circle is in the picture's own coordinates: its centre at 50, 10 lies at
                 // 70, 20 in the root.
                 masked->setMask(Mask::circle(50, 10, 10)); // drawn from 60 to 80
                 r.addChild(masked);
                 r.addChild(label("99999", 0, 12)); // 0 to 25: over the picture's box, not its mask
             },
             nullptr},
        Case{"textMayCrossAPictureSetAgainstIt",
             [](auto& r) {
                 r.addChild(picture(40, 10, 20, 20));
                 r.addChild(label("99999", 20, 12));
                 // The second pair has the same 5 wide overlap as the first, but its text is added
                 // before its picture. It is still reported, so this check does not depend on
                 // which of the two is drawn on top.
                 r.addChild(label("11111", 20, 40));
                 r.addChild(picture(40, 38, 20, 20));
             },
             "covers picture: text-11111",
             [](test::LayoutCheckOptions& o) {
                 // The exemption is asked per text and picture. It lets "99999" through and leaves
                 // "11111" reported, which shows that one allowed crossing does not switch the
                 // check off for the others.
                 o.mayCross = [](const Label& text, const DisplayObject&) { return text.text() == "99999"; };
             }}),
    [](const auto& info) { return std::string(info.param.name); });

// A panel as the side panel's boxes are built: its plate first, then its controls.
std::shared_ptr<DisplayObjectContainer> panel(float x, float y, float w, float h) {
    auto p = std::make_shared<DisplayObjectContainer>();
    p->setName("panel");
    p->setPosition(x, y);
    // Must stay the first child: panelAndCoverFaults takes child 0 as the panel's plate. Controls
    // added later are placed relative to the plate's top left corner.
    p->addChild(plate(0, 0, w, h));
    return p;
}

// The panels of these trees are the containers named "panel"; their plate is their first child.
std::vector<std::string> panelAndCoverFaults(const DisplayObject& root) {
    test::PanelCheck panels;
    // Returning null says the object is no panel. The order of the tests matters: the cast gives
    // null for anything but a container, and the child count is checked before child 0 is fetched.
    // The raw pointer stays good because the tree owns the plate.
    panels.plateOf = [](const DisplayObject& o) -> const DisplayObject* {
        auto* c = dynamic_cast<const DisplayObjectContainer*>(&o);
        return c && o.name() == "panel" && c->numChildren() > 0 ? c->getChildAt(0).get() : nullptr;
    };
    // Controls must keep this far inside the plate's edge. On a plate 60 wide the right limit is
    // 58, so a text ending at exactly 60 is reported although it does not stick out.
    panels.margin = 2;
    auto faults = test::checkPanels(root, panels);
    // Both checks run on every row and share one list, so a row expecting one fault also proves
    // that the other check stays quiet on its tree.
    for (auto& f : test::checkCoveredTexts(root))
        faults.push_back(std::move(f));
    return faults;
}

class PanelCheckTest : public ::testing::TestWithParam<Case> {};

TEST_P(PanelCheckTest, ReportsControlsOffTheirPanelAndCoveredTexts) {
    expectTheCaseFault(GetParam(), panelAndCoverFaults);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanelCheckTest,
    ::testing::Values(Case{"controlsOnTheirPlate",
                           [](auto& r) {
                               // With the margin of 2, the free area runs from 2 to 98 across and
                               // 2 to 38 down. The picture covers 4 to 34 both ways and the text
                               // 60 to 70 by 10 to 22.5.
                               auto p = panel(10, 10, 100, 40);
                               p->addChild(picture(4, 4, 30, 30));
                               p->addChild(label("12", 60, 10));
                               r.addChild(p);
                           },
                           nullptr},
                      Case{"countSticksOutOfItsButton",
                           [](auto& r) {
                               auto p = panel(10, 10, 60, 40);
                               p->addChild(label("1000", 45, 10)); // 20 wide from 45: 5 past the edge
                               r.addChild(p);
                           },
                           "outside panel: panel/text-1000"},
                      Case{"countOnThePlatesRim",
                           [](auto& r) {
                               auto p = panel(10, 10, 60, 40);
                               p->addChild(label("10", 50, 10)); // ends on the edge, over the 2 wide rim
                               r.addChild(p);
                           },
                           "outside panel: panel/text-10"},
                      Case{"iconSticksOutOfItsPanel",
                           [](auto& r) {
                               auto p = panel(10, 10, 60, 40);
                               // Covers -10 to 20 across, so 10 of it hang out past the plate's
                               // left edge.
                               p->addChild(picture(-10, 4, 30, 30));
                               r.addChild(p);
                           },
                           "outside panel: panel/icon"},
                      Case{"onlyNamedPanelsHoldTheirControls",
                           [](auto& r) {
                               // Built like a panel but never given the name, so plateOf returns
                               // null for it. Its picture lies far off the 20 x 20 plate and still
                               // must not be reported.
                               auto group = std::make_shared<DisplayObjectContainer>();
                               group->addChild(plate(0, 0, 20, 20));
                               group->addChild(picture(100, 100, 30, 30));
                               r.addChild(group);
                           },
                           nullptr},
                      Case{"bubbleOverATitle",
                           [](auto& r) {
                               r.addChild(plate(0, 0, 200, 40));
                               // The text covers 10 to 45 by 10 to 22.5, and the picture added
                               // after it covers 0 to 120 by 5 to 65, all of the text. The plate
                               // was added before and hides nothing.
                               r.addChild(label("Level 1", 10, 10));
                               r.addChild(picture(0, 5, 120, 60));
                           },
                           "covered text: text-Level 1"},
                      Case{"pictureBeneathATextIsNoCover",
                           [](auto& r) {
                               r.addChild(picture(0, 5, 120, 60));
                               r.addChild(label("Level 1", 10, 10));
                           },
                           nullptr},
                      Case{"maskedPictureCoversOnlyWhereItShows",
                           [](auto& r) {
                               r.addChild(label("Level 1", 10, 10));
                               auto lens = std::make_shared<DisplayObjectContainer>();
                               lens->setPosition(300, 300);
                               lens->setMask(Mask::circle(0, 0, 50));
                               // The two offsets cancel, so the picture's box starts at the root's
                               // 0, 0 and spans the text. The lens mask shows only 250 to 350
                               // around its centre, far from the text's 10 to 45, so the check has
                               // to clip by a parent's mask.
                               lens->addChild(picture(-300, -300, 800, 600));
                               r.addChild(lens);
                           },
                           nullptr},
                      Case{"hiddenBubbleIsNoCover",
                           [](auto& r) {
                               r.addChild(label("Level 1", 10, 10));
                               auto bubble = picture(0, 5, 120, 60);
                               bubble->setVisible(false);
                               r.addChild(bubble);
                           },
                           nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A popup's box as the panel checks see it: a control must stand wholly on the drawing beneath it,
// and wherever the box's content lies on a plate, the two drawings of the window must agree.
std::shared_ptr<Shape> button(float x, float y, float w, float h) {
    auto b = std::make_shared<Shape>();
    b->graphics().fillRect(0, 0, w, h, 0xAA2222);
    b->setPosition(x, y);
    b->setName("button");
    // The handler does nothing; what matters is that the shape has one. Otherwise a button is a
    // filled rectangle like a plate, apart from its name, its colour and having its offset in its
    // position.
    b->addEventListener("click", [](Event&) {}).release();
    return b;
}

// Two drawings of a 300 x 200 window: the second shows another colour inside `through`, where what
// lies behind shows through (a translucent plate).
struct Drawings {
    Rect through;
    std::uint32_t first(int, int) const { return 0x204060; }
    // Differs from the first drawing only inside `through`, so a pixel that changes between the
    // two stands for one where the background is seen.
    std::uint32_t second(int x, int y) const {
        return through.contains({float(x), float(y)}) ? 0x30506A : 0x204060;
    }
};

// Separate from Case because each row also needs the area where the drawings differ, and no
// options.
struct PanelCase {
    const char* name;
    std::function<void(DisplayObjectContainer&)> build;
    Rect through;      // where the two drawings differ
    const char* fault; // the start of the one line expected; nothing: clean
};

class PlateCheckTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PlateCheckTest, ReportsControlsOffTheirPanelAndSeeThroughPlates) {
    auto content = std::make_shared<DisplayObjectContainer>();
    GetParam().build(*content);
    auto faults = test::checkControlsInPanels(*content);
    // The lambdas below hold this by reference, so it has to outlive the check that calls them.
    const Drawings d{GetParam().through};
    // Results of both checks go into one list, so a row that names a fault of one also requires
    // silence from the other. The last two arguments are the size of the drawings, 300 x 200.
    for (auto& f : test::checkOpaquePlates(
             *content, [&d](int x, int y) { return d.first(x, y); },
             [&d](int x, int y) { return d.second(x, y); }, 300, 200))
        faults.push_back(f);
    expectFault(faults, GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlateCheckTest,
    ::testing::Values(PanelCase{"buttonsAndTextOnAnOpaquePlate",
                                [](auto& r) {
                                    r.addChild(plate(10, 10, 200, 120));
                                    r.addChild(label("words", 30, 20));
                                    r.addChild(button(150, 20, 40, 40));
                                },
                                {},
                                nullptr},
                      PanelCase{"roundedCornersMayShowWhatLiesBehind",
                                [](auto& r) {
                                    r.addChild(plate(10, 10, 200, 120));
                                    // The button covers 160 to 208 by 12 to 52 and reaches into
                                    // the differing patch, 200 to 210 by 10 to 16. That patch is
                                    // 60 of the plate's 24000 pixels, and so small a corner must
                                    // be tolerated.
                                    r.addChild(button(160, 12, 48, 40)); // in the plate's top right corner
                                },
                                {200, 10, 10, 6},
                                nullptr},
                      PanelCase{"buttonHangsOffItsPlate",
                                [](auto& r) {
                                    r.addChild(plate(10, 10, 200, 120));
                                    // Covers 180 to 220 by -10 to 30, while the plate spans 10 to
                                    // 210 and starts at 10 down: it hangs over by 10 at the right
                                    // and 20 at the top.
                                    r.addChild(button(180, -10, 40, 40));
                                },
                                {},
                                "outside panel: button"},
                      PanelCase{"buttonOnNothing",
                                [](auto& r) {
                                    r.addChild(plate(10, 10, 200, 60));
                                    // The plate ends at 70 down and the button starts at 100.
                                    // Touching no drawing at all gives a different fault from
                                    // hanging partly off one.
                                    r.addChild(button(60, 100, 80, 30));
                                },
                                {},
                                "on no panel: button"},
                      PanelCase{"buttonOnAPictureOnThePlate",
                                [](auto& r) {
                                    r.addChild(plate(10, 10, 200, 120));
                                    r.addChild(picture(20, 20, 100, 100));
                                    // Covers 40 to 80 both ways, wholly on the picture, which
                                    // spans 20 to 120. A picture beneath a control is as good a
                                    // footing as a plate.
                                    r.addChild(button(40, 40, 40, 40));
                                },
                                {},
                                nullptr},
                      PanelCase{"screenShowsThroughThePlate",
                                [](auto& r) {
                                    // The differing area matches this plate exactly, so the text
                                    // and the button on it lie in it too. Still one line is
                                    // expected, naming the plate and not what stands on it.
                                    r.addChild(plate(10, 10, 200, 120));
                                    r.addChild(label("words", 30, 20));
                                    r.addChild(button(150, 20, 40, 40));
                                },
                                {10, 10, 200, 120},
                                "see-through plate: plate"},
                      PanelCase{"whatLiesBehindChangesOnlyBesideTheBox",
                                [](auto& r) {
                                    // The plate ends at 210 and the drawings differ only from 220
                                    // on, so changes outside the content must not be held against
                                    // it.
                                    r.addChild(plate(10, 10, 200, 120));
                                    r.addChild(label("words", 30, 20));
                                },
                                {220, 0, 80, 200},
                                nullptr},
                      PanelCase{"textOnNoPlateShowsWhatLiesBehindItself",
                                [](auto& r) { r.addChild(label("a loose line of words", 20, 150)); },
                                {0, 140, 300, 40},
                                "see-through plate: text-a loose line of words"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
