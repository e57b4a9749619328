#pragma once
// Registers the play screen panels' popups (the found-word popup) with the popup registry.

namespace kivora::lumenfind {

void registerPanelPopups();

} // namespace kivora::lumenfind
