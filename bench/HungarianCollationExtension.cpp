// A loadable extension of the sqlite3 shell with the program's "hu" collation, so that the
// summaries' benchmark runs in the shell exactly the statements the program runs (they sort
// names in Hungarian order): `.load path/to/libzorvat_hu_collation` first in the script.
#include <db/HungarianCollation.h>

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {

int hungarianCollation(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    return zorvat::db::compareHungarianUtf8(left, leftLength, right, rightLength);
}

} // namespace

extern "C" Q_DECL_EXPORT int sqlite3_extension_init(sqlite3 *db, char **, const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation_v2(db, "hu", SQLITE_UTF8, nullptr, hungarianCollation, nullptr);
}
