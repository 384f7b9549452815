/*
 * Builds a report context from the running program's global data by copying its connection,
 * session fields and folders, and fills in the user's name.
 */
#include "ReportContext.h"

#include <core/TextHelpers.h>
#include <db/GlobalData.h>

namespace zorvat::docgen {

QString ReportContext::institutionKey() const
{
    return zorvat::institutionKey(institutionId);
}

ReportContext ReportContext::fromGlobal(db::GlobalData &global)
{
    ReportContext context;
    context.database = &global.database();
    const Session &session = global.session();
    context.institutionId = session.institutionId;
    context.flags = session.flags;
    context.templateDir = global.folder().templateDir();
    context.documentDir = global.folder().documentDir();
    db::Dataset &users = global.tblFelhaszn();
    // The user table is reused only when it is open and on the session's user. Otherwise a user ID
    // above zero is queried. An ID of zero or less, or a failed query, leaves the name empty.
    if (users.isOpen() && users.value(QStringLiteral("ID")).toInt() == session.user.id) {
        context.userName = users.value(QStringLiteral("NEV")).toString();
    } else if (session.user.id > 0) {
        const Result<QVariant> name = global.database().scalar(QStringLiteral("select NEV from FELHASZN where ID=:ID"),
                                                               {{QStringLiteral("ID"), session.user.id}});
        if (name)
            context.userName = name->toString();
    }
    return context;
}

} // namespace zorvat::docgen
