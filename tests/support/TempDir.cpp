/*
 * Makes a uniquely named folder and deletes it with its contents at the end.
 */
#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace platform::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumenfind-test-XXXXXX").string();
    // mkdtemp() fills in the X characters in place, so pattern then holds the real name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("TempDir: cannot create " + pattern);
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code form reports a failure without throwing from the destructor.
    std::filesystem::remove_all(m_path, ec);
}

} // namespace platform::test
