#pragma once
// Environment variables for one scope, whatever the shell that runs the tests has set: the names
// given are cleared at once, set() and clear() change one, and each variable touched gets its
// earlier value (or its absence) back when the scope ends.

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::test {

class ScopedEnv {
public:
    explicit ScopedEnv(std::initializer_list<const char*> cleared = {});
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const char* name, const std::string& value);
    void clear(const char* name);

private:
    void remember(const char* name);

    std::vector<std::pair<std::string, std::optional<std::string>>> m_earlier;
};

} // namespace platform::test
