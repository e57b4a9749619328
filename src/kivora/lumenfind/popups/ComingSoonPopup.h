#pragma once
// The notice over the level strip that the coming-soon tile opens: more levels are on their way, and
// meanwhile the more-games popup is one tap away.

#include "kivora/lumenfind/popups/TwinScenePopup.h"

#include <memory>

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class ComingSoonPopup : public TwinScenePopup {
public:
    static constexpr const char* MESSAGE = "More levels\ncoming soon!";

    ComingSoonPopup();
    ~ComingSoonPopup() override;

    // Asks for the more-games popup over the same parent as this notice, then closes.
    void onMoreGames();
    void onClose();

    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& moreGamesButton() const { return m_moreGames; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& closeButton() const { return m_close; }

private:
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_moreGames;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_close;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind
