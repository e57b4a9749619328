/*
 * Changes to the process environment go through remember() first, and the destructor writes back
 * what it saved.
 */
#include "ScopedEnv.h"

#include <algorithm>
#include <cstdlib>

namespace platform::test {

ScopedEnv::ScopedEnv(std::initializer_list<const char*> cleared) {
    for (const char* name : cleared)
        clear(name);
}

ScopedEnv::~ScopedEnv() {
    for (const auto& [name, value] : m_earlier) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void ScopedEnv::remember(const char* name) {
    const bool known = std::any_of(m_earlier.begin(), m_earlier.end(),
                                   [name](const auto& saved) { return saved.first == name; });
    // Only the first touch is saved: after clear("A") and set("A", "x"), the entry still holds the
    // value from before both.
    if (known) return;
    const char* value = std::getenv(name);
    // Copied, since a later setenv may invalidate getenv's pointer; nullopt keeps unset apart from
    // empty.
    m_earlier.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

void ScopedEnv::set(const char* name, const std::string& value) {
    remember(name);
    ::setenv(name, value.c_str(), 1);
}

void ScopedEnv::clear(const char* name) {
    remember(name);
    ::unsetenv(name);
}

} // namespace platform::test
