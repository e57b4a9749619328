#include "kivora/lumenfind/popups/PlateBox.h"
#include "kivora/lumenfind/popups/StretchCheck.h"
#include "kivora/lumenfind/resources/PopupAssets.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

// Every popup box of the theme is this plate at another size: it stretches both ways only through
// bands that its edges carry nothing in, so the rivets and the gloss keep their shape.
TEST(PlateBoxTest, ThePlateStretchesThroughPlainBandsOnly) {
    auto picture = generatedPicture(PopupAssets::POPUP_PLATE.bundle(), PopupAssets::POPUP_PLATE.key());
    ASSERT_TRUE(picture);
    const auto faults = stretchFaults(*picture, PlateBox::PLATE_GRID, true, true);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

} // namespace
