#pragma once
// The level-complete screen's star slots; each earned star gets a star-burst clip in its slot.

#include "platform/events/Connection.h"
#include "platform/ui/Group.h"

#include <memory>
#include <vector>

namespace kivora::mobile {
class AnimatedSpriteSheet;
}

namespace kivora::lumenfind {

class LevelCompleteStarsDisplayer : public platform::Group {
public:
    static constexpr float PANEL_WIDTH = 540;
    static constexpr float PANEL_HEIGHT = 260;
    static constexpr int SLOTS = 3;
    static constexpr float BURST_X = 46;
    static constexpr float BURST_Y = 17;
    static constexpr float PLATE_MARGIN = 5;

    LevelCompleteStarsDisplayer();
    ~LevelCompleteStarsDisplayer() override;

    // One burst per star, in slots "star_0", "star_1", ...; a slot that is missing is skipped.
    void addStars(int n);

    const std::vector<std::shared_ptr<kivora::mobile::AnimatedSpriteSheet>>& animationsToDispose() const {
        return m_animationsToDispose;
    }

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;
    void onStageChanged(bool onStage) override;

private:
    void disposeAnimations();

    std::vector<std::shared_ptr<kivora::mobile::AnimatedSpriteSheet>> m_animationsToDispose;
    platform::ConnectionBag m_plateLoads;
};

} // namespace kivora::lumenfind
