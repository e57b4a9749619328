#pragma once
// The counter of all stars earned so far ("7/162") beside a star, in the frames of the menu screens.

#include "platform/inject/Bean.h"
#include "platform/ui/Group.h"

#include <memory>
#include <string>

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class IGameData;
class ILevelList;
class LMFLabel;

class RegularStarsDisplayer : public platform::Group, public platform::Bean {
public:
    // In the steampunk theme the label is stretched sideways by this much.
    static constexpr float STEAMPUNK_LABEL_STRETCH = 1.9f;

    RegularStarsDisplayer();
    ~RegularStarsDisplayer() override;

    // The stars earned, "/", and the most that can be earned (totalLevels times 3, or 2 in junior
    // editions).
    static std::string getStarsDisplayed(int starsEarned, const ILevelList& levelList);

    void inject(platform::BeanContext& context) override;
    void setGameData(std::shared_ptr<IGameData> gameData);
    void setLevelList(std::shared_ptr<ILevelList> levelList);

    const std::shared_ptr<LMFLabel>& label() const { return m_label; }
    const std::shared_ptr<platform::Bitmap>& star() const { return m_star; }

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    void refresh();

    std::shared_ptr<platform::Bitmap> m_star;
    std::shared_ptr<LMFLabel> m_label;
    std::shared_ptr<IGameData> m_gameData;
    std::shared_ptr<ILevelList> m_levelList;
    platform::Connection m_starsListener;
    platform::Connection m_starReady;
};

} // namespace kivora::lumenfind
