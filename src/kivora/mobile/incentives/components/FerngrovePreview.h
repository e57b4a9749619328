#pragma once
// The rewards screen's picture of the maker's world with the invitation beside it.

#include "platform/ui/Group.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Bitmap;
}

namespace kivora::mobile::incentives {

class FerngroveInfoText;

class FerngrovePreview : public platform::Group {
public:
    static constexpr float WIDTH = 630;
    static constexpr float HEIGHT = 570;
    // The bubble across the top at the size its picture is drawn, its tail below its body (as the
    // picture's recipe draws them).
    static constexpr float BUBBLE_HEIGHT = 470;
    static constexpr float BUBBLE_TAIL = 64;
    static constexpr float BUBBLE_EDGE = 4;

    FerngrovePreview(const std::string& rewardInfo, std::function<void()> onLink);
    ~FerngrovePreview() override;

    const std::shared_ptr<FerngroveInfoText>& info() const { return m_info; }
    // Draws the invitation that much larger, centred in the bubble's body: the page scales the
    // preview down and the words must still read as large as its other texts.
    void setTextScale(float scale);

private:
    std::shared_ptr<platform::Bitmap> m_bubble;
    std::shared_ptr<platform::Bitmap> m_girl;
    std::shared_ptr<FerngroveInfoText> m_info;
};

} // namespace kivora::mobile::incentives
