/*
 * Builds the catalogue of summary members once and hands it out by reference. For each of the four
 * schemes it adds an OElvegzes, an OMegall and an OReszlMegall member, plus an OBevall member for
 * every scheme except Program1; memberName gives each name its scheme suffix. A fixed set of
 * OLetszam, OReszlLetszam, OReszlEszkoz and OEllenorzes members follows. Each entry stores a
 * factory lambda that captures its scheme by value and builds a new report on every call, so the
 * list holds no report objects.
 */
#include "SummaryReports.h"

#include "OElvegzesReport.h"
#include "OEllenorzesReport.h"
#include "OLetszamReport.h"
#include "OMegallReport.h"
#include "OReszlEszkozReport.h"
#include "OReszlMegallReport.h"

namespace zorvat::summaries {

const QList<SummaryMember> &summaryMembers()
{
    // The lambda runs on the first call only. A function-local static is initialised once and
    // thread-safely, so every later call returns this same list.
    static const QList<SummaryMember> members = [] {
        QList<SummaryMember> list;
        // The order here fixes the order of members. The caption prefix is separate from the name
        // suffix: Program3 gets the caption "Prg#3Volt", while memberName("OMegall", Program3)
        // gives "OMegall3".
        const QList<QPair<SummaryScheme, QString>> schemes{{SummaryScheme::Program1, QStringLiteral("Prg#1")},
                                                           {SummaryScheme::Program2, QStringLiteral("Prg#2")},
                                                           {SummaryScheme::Program1Volt, QStringLiteral("Prg#1Volt")},
                                                           {SummaryScheme::Program3, QStringLiteral("Prg#3Volt")}};
        // Each pass appends three members for Program1 and four for the others, so the loop adds 3
        // + 4 + 4 + 4 = 15 members. With the 8 fixed ones below, the list has 23.
        for (const auto &[scheme, prefix] : schemes) {
            list << SummaryMember{memberName(QStringLiteral("OElvegzes"), scheme), prefix + QStringLiteral(" › Elvégzés"),
                                  [scheme] { return std::make_unique<OElvegzesReport>(scheme); }};
            list << SummaryMember{memberName(QStringLiteral("OMegall"), scheme), prefix + QStringLiteral(" › Összesített megállapítások"),
                                  [scheme] { return std::make_unique<OMegallReport>(scheme); }};
            // Program1 gets no OBevall member. Program2's caption says "elszámolás"; Program1Volt
            // and Program3 say "bevallás".
            if (scheme != SummaryScheme::Program1)
                list << SummaryMember{memberName(QStringLiteral("OBevall"), scheme),
                                      prefix + (scheme == SummaryScheme::Program2 ? QStringLiteral(" › Összesített elfogadott elszámolás")
                                                                                  : QStringLiteral(" › Összesített elfogadott bevallás")),
                                      [scheme] { return std::make_unique<OBevallReport>(scheme); }};
            list << SummaryMember{memberName(QStringLiteral("OReszlMegall"), scheme), prefix + QStringLiteral(" › Részletezett megállapítások"),
                                  [scheme] { return std::make_unique<OReszlMegallReport>(scheme); }};
        }
        // Headcounts, findings per asset and the register of inspections.
        list << SummaryMember{QStringLiteral("OLetszam4"), QStringLiteral("Prg#1 › Összesítés a létszámok alakulásáról"),
                              [] { return std::make_unique<OLetszamReport>(SummaryScheme::Program1, OLetszamReport::Scope::Totals); }};
        // These names spell out by hand the suffix memberName would give: 4 for Program1, 1 for
        // Program1Volt and 3 for Program3. They stay in step with SummaryScheme's values only if
        // both are changed together.
        list << SummaryMember{QStringLiteral("OReszlLetszam4"), QStringLiteral("Prg#1 › Részletes létszámok alakulása"),
                              [] { return std::make_unique<OLetszamReport>(SummaryScheme::Program1, OLetszamReport::Scope::PerInstitution); }};
        list << SummaryMember{QStringLiteral("OReszlEszkoz4"), QStringLiteral("Prg#1 › Eszközönként részletezett megállapítások"),
                              [] { return std::make_unique<OReszlEszkozReport>(); }};
        list << SummaryMember{QStringLiteral("OLetszam1"), QStringLiteral("Prg#1Volt › Összesítés a létszámok alakulásáról"),
                              [] { return std::make_unique<OLetszamReport>(SummaryScheme::Program1Volt, OLetszamReport::Scope::Totals); }};
        list << SummaryMember{QStringLiteral("OReszlLetszam1"), QStringLiteral("Prg#1Volt › Részletes létszámok alakulása"),
                              [] { return std::make_unique<OLetszamReport>(SummaryScheme::Program1Volt, OLetszamReport::Scope::PerInstitution); }};
        list << SummaryMember{QStringLiteral("OLetszam3"), QStringLiteral("Prg#3Volt › Összesítés a létszámok alakulásáról"),
                              [] { return std::make_unique<OLetszamReport>(SummaryScheme::Program3, OLetszamReport::Scope::Totals); }};
        list << SummaryMember{QStringLiteral("OReszlLetszam3"), QStringLiteral("Prg#3Volt › Részletes létszámok alakulása"),
                              [] { return std::make_unique<OLetszamReport>(SummaryScheme::Program3, OLetszamReport::Scope::PerInstitution); }};
        // OEllenorzes takes no scheme, so its name has no suffix and its caption has no "Prg#"
        // prefix.
        list << SummaryMember{QStringLiteral("OEllenorzes"), QStringLiteral("Összesítés az elvégzett ellenőrzésekről"),
                              [] { return std::make_unique<OEllenorzesReport>(); }};
        return list;
    }();
    return members;
}

} // namespace zorvat::summaries
