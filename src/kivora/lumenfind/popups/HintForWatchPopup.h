#pragma once
// The hint-for-video offer (an edition feature, off in this build): a watched video makes the
// free hint ready again.

#include "kivora/lumenfind/popups/VideoRewardPopup.h"

namespace kivora::lumenfind {

class HintForWatchPopup : public VideoRewardPopup {
public:
    static constexpr const char* VUNGLE_HINT = "vungleHint";

    HintForWatchPopup();
    ~HintForWatchPopup() override;

    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& vungleHint() const { return m_vungleHint; }

protected:
    void videoFinished() override;

private:
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_vungleHint;
    platform::ConnectionBag m_buttonListeners;
};

} // namespace kivora::lumenfind
