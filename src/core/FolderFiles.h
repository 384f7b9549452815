#pragma once

#include <QString>

namespace zorvat {

/// Deletes every file of a folder (not its sub-folders), whatever its attributes;
/// files that cannot be deleted are left alone. Used to empty the backup folder.
void deleteFolderFiles(const QString &folder);

} // namespace zorvat
