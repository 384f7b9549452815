#include "SummaryReports.h"

#include "OElvegzesReport.h"
#include "OMegallReport.h"
#include "OReszlMegallReport.h"

namespace zorvat::summaries {

const QList<SummaryMember> &summaryMembers()
{
    static const QList<SummaryMember> members = [] {
        QList<SummaryMember> list;
        const QList<QPair<SummaryScheme, QString>> schemes{{SummaryScheme::Program1, QStringLiteral("Prg#1")},
                                                           {SummaryScheme::Program2, QStringLiteral("Prg#2")},
                                                           {SummaryScheme::Program1Volt, QStringLiteral("Prg#1Volt")}};
        for (const auto &[scheme, prefix] : schemes) {
            list << SummaryMember{memberName(QStringLiteral("OElvegzes"), scheme), prefix + QStringLiteral(" › Elvégzés"),
                                  [scheme] { return std::make_unique<OElvegzesReport>(scheme); }};
            list << SummaryMember{memberName(QStringLiteral("OMegall"), scheme), prefix + QStringLiteral(" › Összesített megállapítások"),
                                  [scheme] { return std::make_unique<OMegallReport>(scheme); }};
            if (scheme != SummaryScheme::Program1)
                list << SummaryMember{memberName(QStringLiteral("OBevall"), scheme),
                                      prefix + (scheme == SummaryScheme::Program2 ? QStringLiteral(" › Összesített elfogadott elszámolás")
                                                                                  : QStringLiteral(" › Összesített elfogadott bevallás")),
                                      [scheme] { return std::make_unique<OBevallReport>(scheme); }};
            list << SummaryMember{memberName(QStringLiteral("OReszlMegall"), scheme), prefix + QStringLiteral(" › Részletezett megállapítások"),
                                  [scheme] { return std::make_unique<OReszlMegallReport>(scheme); }};
        }
        return list;
    }();
    return members;
}

} // namespace zorvat::summaries
