#pragma once
// Ad types of the maker's ads network, sent as "ad_type".

namespace kivora::mobile {

struct FGAdTypes {
    // An ad for a list or a banner slot.
    static constexpr unsigned TopPage = 0;
    static constexpr unsigned FullPage = 1;
};

} // namespace kivora::mobile
