#pragma once

#include "CancelFlag.h"

#include <core/Result.h>

#include <QString>

namespace zorvat::service {

/// Packs one file into a new standard ZIP archive, stored under its bare file name and
/// deflated at the default level. An existing archive of the same name is replaced only
/// when the new one is complete: the archive is written beside it and renamed over it,
/// so a failure or a cancel leaves no partial archive (and the old one, if any, as it was).
Status writeSingleFileArchive(const QString &archivePath, const QString &filePath, const CancelFlag &cancel = {});

} // namespace zorvat::service
