/*
 * A result screen driven by its view data: the state selects the text picture and the promotion
 * number selects the book. The beans arrive through inject and the pictures are chosen in
 * postConstruct, so the accessors give their initial values until then.
 */
#pragma once
// The screen after a promotional level: the promoted title's book and a text picture, with get now
// (its store page), the next promotion, and play now (the promotional level shown).

#include "kivora/lumenfind/views/ResultView.h"
#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class IGameData;
class ILevelList;
class IRateAppController;

class PromoEndView : public ResultView {
public:
    // Used for the default book only; the three promotion books are drawn at full scale.
    static constexpr double OWN_BOOK_SCALE = 0.56;

    PromoEndView();
    ~PromoEndView() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    void onGetNow();
    void onNext();
    // onNext ends here after advancing the promotion number; a direct call leaves that number as
    // it is.
    void startNextLevel();
    void onPlayNow();

    const std::string& viewState() const { return m_viewState; }
    const kivora::mobile::EmbeddedAsset& textImageSource() const { return m_textImageSource; }
    const kivora::mobile::EmbeddedAsset& bookImgSource() const { return m_bookImgSource; }
    double bookScale() const { return m_bookScale; }

    // Null until inject runs. The handlers check the list and the game data before using them.
    std::shared_ptr<ILevelList> levelList;
    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<IRateAppController> rateApp;

protected:
    void updateDisplayList(float width, float height) override;

private:
    void sendPromoEnd();

    std::string m_viewState;
    kivora::mobile::EmbeddedAsset m_textImageSource;
    kivora::mobile::EmbeddedAsset m_bookImgSource;
    double m_bookScale = 1;
    // Applied to both visibility and layout, so a hidden button would leave no gap in the row.
    bool m_includeGetNow = true;

    std::shared_ptr<platform::Bitmap> m_bookImg;
    std::shared_ptr<platform::Bitmap> m_textImage;
    std::shared_ptr<platform::Group> m_row;
    std::shared_ptr<platform::Group> m_column;
    std::shared_ptr<platform::Group> m_buttons;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_getNowButton;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_nextPromoButton;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_playNowButton;
};

} // namespace kivora::lumenfind
