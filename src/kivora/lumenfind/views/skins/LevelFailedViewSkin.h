#pragma once
// The level-failed screen's frame: background pictures and the content area; no controls of its own.

#include "kivora/lumenfind/views/skins/ResultFrameSkin.h"

namespace kivora::lumenfind {

class LevelFailedViewSkin : public ResultFrameSkin {};

} // namespace kivora::lumenfind
