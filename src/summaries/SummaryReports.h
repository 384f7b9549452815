#pragma once

#include <docgen/Report.h>

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace zorvat::summaries {

/// A member of the summaries over every institution, by its document name.
struct SummaryMember {
    QString name;    ///< "OElvegzes4"
    QString caption; ///< "Elvégzés"
    std::function<std::unique_ptr<docgen::Report>()> create;
};

/// Every member built: Programs #1, #2, #1Volt and #3.
const QList<SummaryMember> &summaryMembers();

} // namespace zorvat::summaries
