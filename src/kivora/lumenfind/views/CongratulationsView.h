#pragma once
// The congratulations screen: the congratulations picture, more games, and on to the next level or
// promotion.

#include "kivora/lumenfind/views/ResultView.h"

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class IGameData;
class ILevelList;
class IRateAppController;

class CongratulationsView : public ResultView {
public:
    CongratulationsView();
    ~CongratulationsView() override;

    void inject(platform::BeanContext& context) override;

    void onMoreGamesClick();
    void onNextClick();

    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<ILevelList> levelList;
    std::shared_ptr<IRateAppController> rateApp;

protected:
    void updateDisplayList(float width, float height) override;

private:
    void sendPromoEnd();

    std::shared_ptr<platform::Bitmap> m_label;
    std::shared_ptr<platform::Group> m_buttons;
};

} // namespace kivora::lumenfind
