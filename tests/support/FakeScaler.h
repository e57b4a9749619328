#pragma once
// The one scaler fake: an application of w x h at one ratio for every axis; setRatio announces the
// change as the real scaler does on a resize.

#include "kivora/lumenfind/utils/IScaler.h"
#include "platform/events/Event.h"
#include "platform/inject/Bean.h"

namespace kivora::lumenfind::test {

class FakeScaler : public IScaler, public platform::Bean {
public:
    void setRatio(double r) {
        ratio = r;
        platform::Event e(RATIO_CHANGE);
        dispatchEvent(e);
    }
    double ratioX() const override { return ratio; }
    double ratioY() const override { return ratio; }
    double ratioMax() const override { return ratio; }
    double ratioMin() const override { return ratio; }
    double ratioXwide() const override { return ratio; }
    double ratioYwide() const override { return ratio; }
    double ratioMaxWide() const override { return ratio; }
    double ratioMinWide() const override { return ratio; }
    double maxSize() const override { return w; }
    double ratioDPI() const override { return 1; }
    double width() const override { return w; }
    double height() const override { return h; }
    double diagonalInches() const override { return 7; }
    double applicationDPI() const override { return 160; }

    double ratio = 1;
    double w = 1024;
    double h = 600;
};

} // namespace kivora::lumenfind::test
