#pragma once
// Points the private storage at a fresh temporary folder for one test, with no store open before or
// after it (stores read again from the new folder).

#include "TempDir.h"

#include <filesystem>

namespace platform::test {

class ScopedPrivateStorage {
public:
    ScopedPrivateStorage();
    ~ScopedPrivateStorage();
    ScopedPrivateStorage(const ScopedPrivateStorage&) = delete;
    ScopedPrivateStorage& operator=(const ScopedPrivateStorage&) = delete;

    const std::filesystem::path& path() const { return m_dir.path(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_dir / name; }

private:
    TempDir m_dir;
};

} // namespace platform::test
