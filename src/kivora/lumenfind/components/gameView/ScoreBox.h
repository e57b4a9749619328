#pragma once
// The side panel's score display: the running score, the combo multiplier and the combo bar that
// empties over the level's combo window.

#include "kivora/lumenfind/components/BeanGroup.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Animate;
class Bitmap;
class Shape;
} // namespace platform

namespace kivora::lumenfind {

class IGameData;
class ILevel;
class LMFLabel;

class ScoreBox : public BeanGroup {
public:
    // The number's place on the 170 by 64 picture, right of its star; a number too wide for it at
    // the full size is drawn smaller.
    static constexpr float SCORE_X = 52;
    static constexpr float SCORE_WIDTH = 108;
    static constexpr float SCORE_Y = 14;
    static constexpr int SCORE_FONT_SIZE = 28;
    // The star, left of the number.
    static constexpr float ICON_X = 8;
    static constexpr float ICON_Y = 12;
    // The multiplier, beside the picture: "12" and "9x" at the full size.
    static constexpr float MULTIPLIER_X = 178;
    static constexpr float MULTIPLIER_WIDTH = 64;
    static constexpr float MULTIPLIER_Y = 12;
    static constexpr int MULTIPLIER_FONT_SIZE = 40;
    static constexpr float BLUE_WIDTH = 230;
    static constexpr float STEAMPUNK_WIDTH = 210;
    static constexpr float BAR_HEIGHT = 14;
    // The box's backdrop behind the score, the multiplier and the bar, in each theme's colour.
    static constexpr std::uint32_t BLUE_PLATE = 0x10305A;
    static constexpr std::uint32_t STEAMPUNK_PLATE = 0x3A2410;

    ScoreBox();
    ~ScoreBox() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    // Restarts the bar full (a find or a hint that set the multiplier).
    void start();
    void pause();
    void resume();

    // 1x to 9x, then the number alone.
    static std::string getMultiplier(int multiplier);

    const std::shared_ptr<LMFLabel>& scoreLabel() const { return m_scoreLabel; }
    const std::shared_ptr<LMFLabel>& multiplierLabel() const { return m_multiplierLabel; }
    // The bar's width now.
    float comboWidth() const { return m_comboWidth; }
    // The bar animation (none while the box is off the display).
    const std::shared_ptr<platform::Animate>& comboAnimation() const { return m_comboAnimation; }

protected:
    void createChildren() override;
    void joinedStage() override;
    void leftStage() override;

private:
    float fullWidth() const;
    bool isFrozen() const;
    std::optional<double> position() const;
    void setComboWidth(float width);
    void makeAnimation();
    void bindLevel();
    void showValues();

    std::shared_ptr<IGameData> m_gameData;
    std::weak_ptr<ILevel> m_level;
    std::shared_ptr<LMFLabel> m_scoreLabel;
    std::shared_ptr<LMFLabel> m_multiplierLabel;
    std::shared_ptr<platform::Shape> m_background;
    std::shared_ptr<platform::Bitmap> m_picture;
    std::shared_ptr<platform::Bitmap> m_icon;
    std::shared_ptr<platform::Shape> m_comboRect;
    std::shared_ptr<platform::Animate> m_comboAnimation;
    bool m_animationEnded = false;
    float m_comboWidth = 0;
    platform::ConnectionBag m_levelListeners;
    platform::ConnectionBag m_dataListeners;
    platform::Connection m_animationEnd;
};

} // namespace kivora::lumenfind
