#pragma once
// The level-complete screen's frame: background, the content area below the top margin, and the
// banner slot (left empty in this edition).

#include "kivora/lumenfind/views/skins/ResultFrameSkin.h"

namespace kivora::lumenfind {

class AdContainer;
class IScaler;

class LevelCompleteViewSkin : public ResultFrameSkin {
public:
    static constexpr float CONTENT_TOP = 80;

    LevelCompleteViewSkin();
    ~LevelCompleteViewSkin() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    std::shared_ptr<IScaler> scaler;
    const std::shared_ptr<AdContainer>& adsContainer() const { return m_adsContainer; }

protected:
    void createChildren() override;
    void layoutContent(float width, float height) override;

private:
    std::shared_ptr<AdContainer> m_adsContainer;
    platform::Connection m_created;
    float m_contentTop = CONTENT_TOP;
};

} // namespace kivora::lumenfind
