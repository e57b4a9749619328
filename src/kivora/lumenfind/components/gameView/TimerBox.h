#pragma once
// The side panel's clock display: the time left as m:ss, its red alert with a ticking sound in the
// last seconds, and the frozen plate shown while a time freeze holds the clock.

#include "kivora/lumenfind/components/BeanGroup.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class IGameData;
class LMFLabel;

class TimerBox : public BeanGroup {
public:
    static constexpr float DIGITS_X = 52;
    static constexpr float DIGIT_STEP = 18;
    static constexpr float DIGITS_Y = 14;
    static constexpr int DIGIT_FONT_SIZE = 28;
    // The clock, and the snowflake in its place during a freeze, left of the digits.
    static constexpr float ICON_X = 8;
    static constexpr float ICON_Y = 12;
    static constexpr const char* FONT_NORMAL = "letters_blue_large";
    static constexpr const char* FONT_ALERT = "numbers_red";

    TimerBox();
    ~TimerBox() override;

    void inject(platform::BeanContext& context) override;

    // A new clock value: alertAndTick, then its clockText.
    std::string formatTime(int timeMs);
    // Below the alert time the digits turn red for good; while red, each new value ticks.
    void alertAndTick(int timeMs);
    // "m:ss"; 0:00 for no time and for every negative time.
    static std::string clockText(int timeMs);
    static std::string getMinutesLeft(int timeMs);
    static std::string getMinutesRight(int timeMs);
    static std::string getSecondsLeft(int timeMs);
    static std::string getSecondsRight(int timeMs);

    void manageFrozenPlate(bool show);

    bool alertNeeded() const { return m_alertNeeded; }
    const std::string& fontDataName() const { return m_fontDataName; }
    const std::shared_ptr<platform::Bitmap>& frozenPlate() const { return m_frozenPlate; }
    const std::shared_ptr<platform::Bitmap>& clockIcon() const { return m_clockIcon; }
    const std::shared_ptr<platform::Bitmap>& frozenIcon() const { return m_frozenIcon; }
    // The five labels: minutes tens, minutes units, separator, seconds tens, seconds units.
    const std::array<std::shared_ptr<LMFLabel>, 5>& digits() const { return m_digits; }

protected:
    void createChildren() override;
    void joinedStage() override;
    void leftStage() override;

private:
    static std::string minutesText(int timeMs);
    static std::string secondsText(int timeMs);
    void bindLevel();
    void showDigits(int timeMs);
    void applyFont();

    std::shared_ptr<IGameData> m_gameData;
    bool m_alertNeeded = false;
    std::string m_fontDataName = FONT_NORMAL;
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::Bitmap> m_frozenPlate;
    std::shared_ptr<platform::Bitmap> m_clockIcon;
    std::shared_ptr<platform::Bitmap> m_frozenIcon;
    std::array<std::shared_ptr<LMFLabel>, 5> m_digits;
    platform::ConnectionBag m_levelListeners;
    platform::ConnectionBag m_dataListeners;
};

} // namespace kivora::lumenfind
