#pragma once
// The error a broken sound id or id pattern raises; its text names the id.

#include <stdexcept>
#include <string>

namespace kivora::lumenfind {

class MalformedSndIdError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace kivora::lumenfind
