#pragma once
// The scaler bean: works the ratios out once at start-up from the application's size and dpi.

#include "kivora/lumenfind/utils/IScaler.h"
#include "platform/inject/Bean.h"

#include <memory>

namespace platform {
class RuntimeFacts;
}

namespace kivora::lumenfind {

class Scaler : public IScaler, public platform::Bean {
public:
    static constexpr double DEFAULT_WIDTH = 1024;
    static constexpr double DEFAULT_HEIGHT = 768;
    static constexpr double DEFAULT_WIDTH_WIDE = 1920;
    static constexpr double DEFAULT_HEIGHT_WIDE = 1200;
    static constexpr double DEFAULT_DPI = 160;

    // On the fallback facts until injected with the application's.
    Scaler();
    explicit Scaler(std::shared_ptr<const platform::RuntimeFacts> facts);

    void inject(platform::BeanContext& context) override;
    void postConstruct() override { compute(); }

    // Reads the application's size and dpi now and announces the new ratios.
    void compute();

    double ratioX() const override { return m_ratioX; }
    double ratioY() const override { return m_ratioY; }
    double ratioMax() const override { return m_ratioMax; }
    double ratioMin() const override { return m_ratioMin; }
    double ratioXwide() const override { return m_ratioXwide; }
    double ratioYwide() const override { return m_ratioYwide; }
    double ratioMaxWide() const override { return m_ratioMaxWide; }
    double ratioMinWide() const override { return m_ratioMinWide; }
    double maxSize() const override { return m_maxSize; }
    double ratioDPI() const override { return m_ratioDPI; }
    double width() const override;
    double height() const override;
    double diagonalInches() const override { return m_diagonalInches; }
    double applicationDPI() const override;

private:
    std::shared_ptr<const platform::RuntimeFacts> m_facts;
    double m_ratioX = 1;
    double m_ratioY = 1;
    double m_ratioMax = 1;
    double m_ratioMin = 1;
    double m_ratioXwide = 1;
    double m_ratioYwide = 1;
    double m_ratioMaxWide = 1;
    double m_ratioMinWide = 1;
    double m_maxSize = 1;
    double m_ratioDPI = 1;
    double m_diagonalInches = 0;
};

} // namespace kivora::lumenfind
