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

    FerngrovePreview(const std::string& rewardInfo, std::function<void()> onLink);
    ~FerngrovePreview() override;

    const std::shared_ptr<FerngroveInfoText>& info() const { return m_info; }

private:
    std::shared_ptr<platform::Bitmap> m_bubble;
    std::shared_ptr<platform::Bitmap> m_girl;
    std::shared_ptr<FerngroveInfoText> m_info;
};

} // namespace kivora::mobile::incentives
