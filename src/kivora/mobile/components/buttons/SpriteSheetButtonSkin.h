#pragma once
// The skin of a sprite-sheet button: one SpriteSheet view showing the frame of the current state,
// scaled and centred while pressed when "frameDownScale" is set.

#include "kivora/mobile/components/skins/BaseButtonSkin.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheet.h"

#include <memory>

namespace kivora::mobile {

class SpriteSheetButton;

class SpriteSheetButtonSkin : public BaseButtonSkin {
public:
    SpriteSheetButtonSkin();
    ~SpriteSheetButtonSkin() override;

    const std::shared_ptr<SpriteSheet>& spriteSheet() const { return m_view; }
    bool skinChanged() const { return m_skinChanged; }
    // Frame, sheet and scale are applied again at the next layout.
    void setSkinChanged();

protected:
    void createChildren() override;
    void commitProperties() override;
    void stateChanged(const std::string& oldState, const std::string& newState) override;
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<SpriteSheetButton> button() const;
    std::string frameForState(const std::string& state) const;

    std::shared_ptr<SpriteSheet> m_view;
    bool m_skinChanged = true;
    platform::Connection m_dataListener;
};

} // namespace kivora::mobile
