#pragma once
// The power-up offer: a watched rewarded video adds one of each power-up.

#include "kivora/lumenfind/popups/VideoRewardPopup.h"

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class PowerupData;

class PayOrWatchPopup : public VideoRewardPopup {
public:
    static constexpr const char* INFO_TXT = "info_txt";
    static constexpr const char* VUNGLE_POWER = "vunglePower";

    // The text picture follows the power-up pressed last (LMFGlobals::clickedPowerupId).
    PayOrWatchPopup();
    ~PayOrWatchPopup() override;

    void inject(platform::BeanContext& context) override;

    const std::shared_ptr<platform::Bitmap>& infoTxt() const { return m_infoTxt; }
    // The bundle key of the text picture shown.
    const std::string& infoTxtKey() const { return m_infoTxtKey; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& vunglePower() const { return m_vunglePower; }

    std::shared_ptr<PowerupData> powerupData;

protected:
    void videoFinished() override;

private:
    std::shared_ptr<platform::Bitmap> m_infoTxt;
    std::string m_infoTxtKey;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_vunglePower;
    platform::ConnectionBag m_buttonListeners;
};

} // namespace kivora::lumenfind
