#pragma once
// Turns screen-change requests from the bus into view-navigator operations, ending the running
// level where a screen change ends it.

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

class ViewHandler : public platform::Bean {
public:
    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    void activateMainMenuView(const std::optional<ViewData>& viewData);
    void activateModeSelectView(const std::optional<ViewData>& viewData);
    void activateLevelSelectView(const std::optional<ViewData>& viewData);
    void activateGameView(const std::optional<ViewData>& viewData);
    void activateSettingsView(const std::optional<ViewData>& viewData);
    void activateCreditsView(const std::optional<ViewData>& viewData);
    void activateLevelCompleteView(const std::optional<ViewData>& viewData);
    void activateHelpView(const std::optional<ViewData>& viewData);
    void activateLevelFailedView(const std::optional<ViewData>& viewData);
    void activateBookView(const std::optional<ViewData>& viewData);
    void activatePauseView(const std::optional<ViewData>& viewData);
    void activateFreeCongratsView(const std::optional<ViewData>& viewData);
    void activatePromoEndView(const std::optional<ViewData>& viewData);
    void popToFirstView();
    void popCurrentView();

    std::shared_ptr<platform::ViewNavigator> navigator;
    std::shared_ptr<IGameData> gameData;

private:
    // Destroys the current level (safe on a destroyed one) and tears it down as a bean.
    void levelTeardown();

    std::weak_ptr<platform::BeanContext> m_context;
};

} // namespace kivora::lumenfind
