#pragma once
// A list of cross-promotion ads from the ads service (empty on any failure).

#include "kivora/mobile/FGAppNetwork/events/FGOperationResultEvent.h"

#include <memory>
#include <vector>

namespace kivora::mobile {

class IAppInfo;

class FGAppListEvent : public FGOperationResultEvent {
public:
    static constexpr const char* FGAPP_LIST_EVENT = "app_list";

    FGAppListEvent(std::vector<std::shared_ptr<IAppInfo>> apps, int errCode, std::string errMessage,
                   nlohmann::json data)
        : FGOperationResultEvent(FGAPP_LIST_EVENT, errCode, std::move(errMessage), std::move(data)),
          apps(std::move(apps)) {}

    std::vector<std::shared_ptr<IAppInfo>> apps;
};

} // namespace kivora::mobile
