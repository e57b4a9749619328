/*
 * Registers a factory under the name "WordPopup"; each call makes a new popup and ignores its
 * argument.
 */
#include "kivora/lumenfind/components/gameView/PanelPopups.h"

#include "kivora/lumenfind/popups/PopupRegistry.h"
#include "kivora/lumenfind/popups/WordPopup.h"

namespace kivora::lumenfind {

void registerPanelPopups() {
    PopupRegistry::registerPopup("WordPopup", [](const std::any&) { return std::make_shared<WordPopup>(); });
}

} // namespace kivora::lumenfind
