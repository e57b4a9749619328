#include "kivora/lumenfind/level/ILevelScene.h"

#include "platform/log/Log.h"

namespace kivora::lumenfind {

std::shared_ptr<ILevelScene> makeDisplayLevelScene(const std::shared_ptr<platform::DisplayObjectContainer>&) {
    platform::Log::warning("level", "the display scene is not available");
    return nullptr;
}

} // namespace kivora::lumenfind
