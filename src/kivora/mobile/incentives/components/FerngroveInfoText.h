#pragma once
// The rewards screen's invitation: a top text with the reward, a link to the maker's web page and a
// bottom text, in a column centred both ways.

#include "platform/events/Connection.h"
#include "platform/ui/Group.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Label;
}

namespace kivora::mobile::incentives {

class FerngroveInfoText : public platform::Group {
public:
    static constexpr float WIDTH = 380;
    static constexpr float HEIGHT = 290;
    static constexpr float GAP = 15;
    static constexpr float FONT_SIZE = 24;
    static constexpr const char* LINK_TEXT = "www.ferngrove.com";
    static constexpr const char* BOTTOM_TEXT = "and become part of the coolest game world ever!";

    // The reward text is read once, here; onLink runs when the link is tapped.
    FerngroveInfoText(const std::string& rewardInfo, std::function<void()> onLink);
    ~FerngroveInfoText() override;

    const std::shared_ptr<platform::Label>& linkLabel() const { return m_link; }
    // The top text for a reward text ("" when none is known yet).
    static std::string topTextFor(const std::string& rewardInfo);

protected:
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<platform::Label> m_top;
    std::shared_ptr<platform::Label> m_link;
    std::shared_ptr<platform::Label> m_bottom;
    platform::Connection m_linkClick;
};

} // namespace kivora::mobile::incentives
