#pragma once
// The banner slot of the level-select and level-complete frames; hidden and empty in this edition.

#include "platform/ui/Group.h"

#include <optional>

namespace kivora::lumenfind {

class AdContainer : public platform::Group {
public:
    AdContainer();
    ~AdContainer() override;

    static constexpr const char* NAME = "ads_container";

    // true: the maker's network, false: the banner network. Nothing in an ad-free edition.
    void fetchAd(bool fromMakerNetwork);
    // The network the slot was last asked to fill from; none before its first fetchAd.
    std::optional<bool> requestedNetwork() const { return m_requested; }

protected:
    void createChildren() override;

private:
    std::optional<bool> m_requested;
};

} // namespace kivora::lumenfind
