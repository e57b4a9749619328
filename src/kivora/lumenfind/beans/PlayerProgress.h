#pragma once
// The player's progress in "lmfLocal" (bean id "playerProgress"). The store is opened at each use,
// so a store closed and reopened (a restart, in tests) is always read afresh.

#include "kivora/lumenfind/beans/IPlayerProgress.h"
#include "platform/inject/Bean.h"

namespace kivora::lumenfind {

class PlayerProgress : public IPlayerProgress, public platform::Bean {
public:
    static constexpr const char* BEAN_ID = "playerProgress";
    static constexpr const char* INSTALL_DATE_KEY = "installDate";

    // Mirrors the stored magnifier-instruction flag into the run's flags.
    void postConstruct() override;

    std::optional<nlohmann::json> levelEntry(int levelId) const override;
    SaveOutcome saveCompletedPlay(const CompletedPlay& play) override;
    std::optional<bool> tutorialShown() const override;
    void setTutorialShown() override;
    std::optional<std::string> installDate() const override;
    bool storeInstallDateOnce(const std::string& date) override;
};

} // namespace kivora::lumenfind
