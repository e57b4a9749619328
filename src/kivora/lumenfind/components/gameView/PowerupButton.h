#pragma once
// One power-up button of the side panel: the power-up's picture with its count, available while the
// count is above 0 and dimmed while the power-up runs.

#include "kivora/lumenfind/components/BeanGroup.h"

#include <memory>
#include <string>

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class LMFLabel;
class PowerupData;

class PowerupButton : public BeanGroup {
public:
    // On the 140 by 110 frame: the power-up's picture at the top left, its count right of it, the
    // word along the bottom (drawn in the frame).
    static constexpr float ICON_X = 10;
    static constexpr float ICON_Y = 10;
    static constexpr float COUNT_X = 64;
    static constexpr float COUNT_WIDTH = 68;
    static constexpr float COUNT_Y = 12;
    static constexpr int COUNT_FONT_SIZE = 40;
    // The steampunk count is black at size 48.
    static constexpr int STEAMPUNK_COUNT_FONT_SIZE = 48;
    static constexpr float PRESS_OFFSET = 4;

    PowerupButton();
    ~PowerupButton() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    const std::string& info() const { return m_info; }
    void setInfo(const std::string& id);
    // Takes the word and the count of the power-up from the counts.
    void updateValues();

    bool powerupAvailable() const { return m_powerupAvailable; }
    void setPowerupAvailable(bool value) { m_powerupAvailable = value; }
    bool temporaryDisabled() const { return m_temporaryDisabled; }
    void setTemporaryDisabled(bool value);

    const std::string& prefix() const { return m_prefix; }
    int amount() const { return m_amount; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& theButton() const { return m_button; }
    const std::shared_ptr<LMFLabel>& theText() const { return m_text; }
    // The counts are also handed over directly (a panel shown without a bean context).
    void setPowerupData(std::shared_ptr<PowerupData> data) { m_powerupData = std::move(data); }

protected:
    void createChildren() override;

private:
    void setTextOffset(float dx, float dy);
    bool steampunk() const;
    // The count at the theme's size, smaller when it would not fit beside the picture.
    void fitCount();

    std::shared_ptr<PowerupData> m_powerupData;
    std::string m_info;
    std::string m_prefix;
    int m_amount = 0;
    bool m_powerupAvailable = true;
    bool m_temporaryDisabled = false;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_button;
    std::shared_ptr<LMFLabel> m_text;
    std::shared_ptr<platform::Bitmap> m_icon;
    float m_textX = 0, m_textY = 0;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind
