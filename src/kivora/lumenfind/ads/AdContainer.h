#pragma once
// The banner slot of the level-select and level-complete frames; hidden and empty in this edition.

#include "platform/ui/Group.h"

namespace kivora::lumenfind {

class AdContainer : public platform::Group {
public:
    AdContainer();
    ~AdContainer() override;

    // true: the maker's network, false: the banner network. Nothing in an ad-free edition.
    void fetchAd(bool fromMakerNetwork);

protected:
    void createChildren() override;
};

} // namespace kivora::lumenfind
