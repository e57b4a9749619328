#pragma once
// Turns screen-change requests from the bus into view-navigator operations, ending the running
// level where a screen change ends it. What each request does is its screen's row in
// `ScreenPopupActionTable`.

#include "kivora/lumenfind/events/ViewEvent.h"
#include "platform/inject/Bean.h"

#include <memory>
#include <optional>

namespace platform {
class BeanContext;
class ViewNavigator;
} // namespace platform

namespace kivora::lumenfind {

class IGameData;
struct ScreenRow;
enum class StackMove;

class ViewHandler : public platform::Bean {
public:
    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    std::shared_ptr<platform::ViewNavigator> navigator;
    std::shared_ptr<IGameData> gameData;

private:
    void activate(const ScreenRow& row, const std::optional<ViewData>& viewData);
    void move(StackMove move);
    // Destroys the current level (safe on a destroyed one) and tears it down as a bean.
    void levelTeardown();

    std::weak_ptr<platform::BeanContext> m_context;
};

} // namespace kivora::lumenfind
