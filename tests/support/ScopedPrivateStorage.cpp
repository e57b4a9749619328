/*
 * Closes the stores before each change of the private folder, so none carries over from one folder
 * to the other.
 */
#include "ScopedPrivateStorage.h"

#include "platform/files/Files.h"
#include "platform/store/LocalStore.h"

namespace platform::test {

ScopedPrivateStorage::ScopedPrivateStorage() {
    LocalStore::closeAll();
    Files::setPrivateDir(m_dir.path());
}

ScopedPrivateStorage::~ScopedPrivateStorage() {
    // Runs before m_dir is destroyed, which deletes the folder.
    LocalStore::closeAll();
    Files::setPrivateDir({});
}

} // namespace platform::test
