#pragma once
// The objects panel's tile in letter mode: one letter of the bonus word, with a check mark once found.

#include "kivora/lumenfind/components/HiddenObjectPreview.h"
#include "platform/render/Filters.h"

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class IScaler;
class LMFLabel;

class LetterPreview : public HiddenObjectPreview {
public:
    static constexpr float SIZE = 95;
    static constexpr int BASE_FONT_SIZE = 60;

    LetterPreview();
    ~LetterPreview() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    // The letters' drop shadow at the scaler's ratio.
    static platform::DropShadowFilter makeShadow(double ratioMin);

    const std::shared_ptr<LMFLabel>& bitmapText() const { return m_bitmapText; }
    const std::shared_ptr<platform::Bitmap>& checkImage() const { return m_checkImage; }

protected:
    void createChildren() override;
    void showObject() override;

private:
    std::shared_ptr<IScaler> m_scaler;
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<LMFLabel> m_bitmapText;
    std::shared_ptr<platform::Bitmap> m_checkImage;
};

} // namespace kivora::lumenfind
