#pragma once
// Where a full-page ad comes from.

namespace kivora::lumenfind {

struct FullPageAdTypes {
    static constexpr unsigned FPAT_FG_INTERNAL = 1;
    static constexpr unsigned FPAT_EXTERNAL = 2;
};

} // namespace kivora::lumenfind
