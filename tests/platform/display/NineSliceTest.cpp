/*
 * Checks, from a table, how a picture is cut into up to nine slices so that its corners keep their
 * size while edges and centre stretch to the target. One parameterised test calls a static
 * function and compares the whole list of slices, so a wrong, missing or misplaced slice fails the
 * case.
 */
#include "platform/display/NineSlice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

using Slice = NineSlice::Slice;

struct SliceCase {
    const char* name;
    float sw, sh;
    // The centre cell in picture pixels. Without it, or when it reaches outside the picture (5 +
    // 30 = 35 in a width of 20), one slice covers the whole target.
    std::optional<Rect> grid;
    float tw, th;
    // Pairs of source and target rectangle, row by row from the top left; the order counts in the
    // comparison. Columns of no width are left out, and a target of width 0 gives an empty list.
    std::vector<Slice> expected;
};

class NineSliceTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(NineSliceTest, SlicesKeepCornersAndStretchEdgesAndCentre) {
    const auto& c = GetParam();
    EXPECT_EQ(NineSlice::slices(c.sw, c.sh, c.grid, c.tw, c.th), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NineSliceTest,
    ::testing::Values(
        // 30 x 30 picture, 10-pixel corners, drawn at 100 x 50.
        SliceCase{"grown",
                  30,
                  30,
                  Rect{10, 10, 10, 10},
                  100,
                  50,
                  {{{0, 0, 10, 10}, {0, 0, 10, 10}},
                   {{10, 0, 10, 10}, {10, 0, 80, 10}},
                   {{20, 0, 10, 10}, {90, 0, 10, 10}},
                   {{0, 10, 10, 10}, {0, 10, 10, 30}},
                   {{10, 10, 10, 10}, {10, 10, 80, 30}},
                   {{20, 10, 10, 10}, {90, 10, 10, 30}},
                   {{0, 20, 10, 10}, {0, 40, 10, 10}},
                   {{10, 20, 10, 10}, {10, 40, 80, 10}},
                   {{20, 20, 10, 10}, {90, 40, 10, 10}}}},
        // Narrower than both corners: corners shrink in proportion, the centre column vanishes.
        SliceCase{"narrow",
                  30,
                  30,
                  Rect{10, 10, 10, 10},
                  10,
                  30,
                  {{{0, 0, 10, 10}, {0, 0, 5, 10}},
                   {{20, 0, 10, 10}, {5, 0, 5, 10}},
                   {{0, 10, 10, 10}, {0, 10, 5, 10}},
                   {{20, 10, 10, 10}, {5, 10, 5, 10}},
                   {{0, 20, 10, 10}, {0, 20, 5, 10}},
                   {{20, 20, 10, 10}, {5, 20, 5, 10}}}},
        // A grid touching the left edge has no left column.
        SliceCase{"noLeftColumn",
                  20,
                  10,
                  Rect{0, 0, 10, 10},
                  40,
                  10,
                  {{{0, 0, 10, 10}, {0, 0, 30, 10}}, {{10, 0, 10, 10}, {30, 0, 10, 10}}}},
        SliceCase{"noGridStretchesAll", 20, 10, std::nullopt, 40, 30, {{{0, 0, 20, 10}, {0, 0, 40, 30}}}},
        SliceCase{
            "gridOutsidePicture", 20, 10, Rect{5, 5, 30, 2}, 40, 30, {{{0, 0, 20, 10}, {0, 0, 40, 30}}}},
        SliceCase{"emptyTarget", 20, 10, Rect{5, 5, 5, 2}, 0, 30, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
