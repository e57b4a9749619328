#pragma once
// The notice over the level strip that a locked level opens: it says the level before must be
// finished first, and any tap on it closes it.

#include "kivora/lumenfind/popups/TwinScenePopup.h"

#include <memory>

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class IScaler;

class PrevLevelPopup : public TwinScenePopup {
public:
    static constexpr const char* MESSAGE = "Complete the previous\nlevel to unlock this one!";

    PrevLevelPopup();
    ~PrevLevelPopup() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    // The close button's release and any tap on the notice.
    void onClose();

    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& closebtn() const { return m_closebtn; }

    std::shared_ptr<IScaler> scaler;

private:
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_closebtn;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind
