#pragma once
// The no-video notice, opened when no rewarded video can be played.

#include "kivora/lumenfind/popups/TwinScenePopup.h"

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class NoAdsPopup : public TwinScenePopup {
public:
    static constexpr const char* CLOSEBTN = "closebtn";

    NoAdsPopup();
    ~NoAdsPopup() override;

    void postConstruct() override;

    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& closebtn() const { return m_closebtn; }

private:
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_closebtn;
    platform::ConnectionBag m_buttonListeners;
};

} // namespace kivora::lumenfind
