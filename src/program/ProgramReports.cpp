/*
 * Holds the program's table of reports and looks entries up in it. programReports() builds the
 * list once: fixed entries for the summary, the schemes' inspection documents and notes lists,
 * then one entry for each summary member. findReport() and reportNames() only read that list.
 * createReport() checks a tag against an entry before building its report. The two helpers in the
 * anonymous namespace pick an entry's default variant from an institution's task rows.
 */
#include "ProgramReports.h"

#include <docgen/NotesListDeclaration.h>
#include <docgen/SummaryReport.h>
#include <docgen/TaskRows.h>
#include <schemes/p1/HEllMPapir4Report.h>
#include <schemes/p1/P1InspectionReport.h>
#include <schemes/p2/AccreditedListReport.h>
#include <schemes/p2/S2Feljegy.h>
#include <schemes/p2/P2InspectionReport.h>
#include <schemes/p1volt/HelyszEllJk1Report.h>
#include <schemes/p1volt/KeretkepzReport.h>
#include <schemes/p1volt/S1Feljegy.h>
#include <summaries/SummaryReports.h>
#include <schemes/p3/HEllMPapir3Report.h>
#include <schemes/p3/Feljegyzes3Report.h>
#include <schemes/p3/P3InspectionReport.h>

namespace zorvat::program {

namespace {

// The summary of the scheme of the first task that belongs to a scheme, by the main
// window's rule (type 1: Program #1, 2 with element 3: Program #2 (2.3), 2 with element
// 1, 2 or 4: Program #2, 3: Program #3, 4: Program #1Volt, which shares Program #1's).
int summaryTagFor(const docgen::TaskRows &tasks)
{
    // Rows are tried in list order and the first row of a known type decides. For example, rows
    // {type 2 element 5, type 3} skip the first row (element 5 matches no case) and return 3.
    for (const docgen::TaskRow &row : tasks.rows()) {
        if (row.type == 1 || row.type == 4)
            return 1;
        if (row.type == 3)
            return 3;
        // This test must come before the element-below-5 test, or element 3 would get tag 21
        // instead of 22.
        if (row.type == 2 && row.element == 3)
            return 22;
        if (row.type == 2 && row.element < 5)
            return 21;
    }
    // No row belongs to a scheme: 0, the "no tag" value that createReport accepts for an entry
    // without tags.
    return 0;
}

// The scheme mode of the first Program #2 task: 2 for element 3, 1 for the others.
int p2ModeFor(const docgen::TaskRows &tasks)
{
    // Only the first Program #2 row with an element below 5 counts; later rows are never looked
    // at.
    for (const docgen::TaskRow &row : tasks.rows())
        if (row.type == 2 && row.element < 5)
            return row.element == 3 ? 2 : 1;
    return 0;
}

} // namespace

const QList<ReportEntry> &programReports()
{
    // Built once on first use and never changed afterwards, so the pointers findReport returns
    // into this list stay valid for the life of the program.
    static const QList<ReportEntry> reports = [] {
    QList<ReportEntry> list{
        ReportEntry{QStringLiteral("Osszegzes"), QStringLiteral("Összegzés"), docgen::SummaryReport::tags(),
                    [](int tag) { return std::make_unique<docgen::SummaryReport>(tag); }, summaryTagFor},
        ReportEntry{QStringLiteral("HEllMPapir4"), QStringLiteral("Helyszíni ellenőrzési munkapapír"), {},
                    [](int) { return std::make_unique<p1::HEllMPapir4Report>(); }, {}},
        ReportEntry{QStringLiteral("HelyszEllJk4"), QStringLiteral("Helyszíni ellenőrzési jegyzőkönyv"), {},
                    [](int) { return std::make_unique<p1::P1InspectionReport>(); }, {}},
        ReportEntry{QStringLiteral("AkkrPartner"), QStringLiteral("Akkreditált partnerek"), {},
                    [](int) { return std::make_unique<p2::AccreditedListReport>(p2::AccreditedListReport::List::Partners); },
                    {}},
        ReportEntry{QStringLiteral("AkkrProgram"), QStringLiteral("Akkreditált programok"), {},
                    [](int) { return std::make_unique<p2::AccreditedListReport>(p2::AccreditedListReport::List::Programmes); },
                    {}},
        ReportEntry{QStringLiteral("Feljegyzes2NG"), QStringLiteral("Feljegyzés"), {1, 2}, {}, p2ModeFor,
                    [](int tag) { return p2::p2NotesList(p2::P2Mode(tag)); }},
        ReportEntry{QStringLiteral("HelyszEllJk21"), QStringLiteral("Helyszíni ellenőrzési jegyzőkönyv"), {},
                    [](int) { return std::make_unique<p2::P2InspectionReport>(p2::P2Mode::program2()); }, {}},
        ReportEntry{QStringLiteral("HelyszEllJk22"), QStringLiteral("Helyszíni ellenőrzési jegyzőkönyv"), {},
                    [](int) { return std::make_unique<p2::P2InspectionReport>(p2::P2Mode::program23()); }, {}},
        ReportEntry{QStringLiteral("HelyszEllJk1"), QStringLiteral("Helyszíni ell. jegyzőkönyv"), {},
                    [](int) { return std::make_unique<p1volt::HelyszEllJk1Report>(); }, {}},
        ReportEntry{QStringLiteral("Feljegyzes1"), QStringLiteral("Feljegyzés"), {}, {}, {},
                    [](int) { return p1volt::p1voltNotesList(); }, true},
        ReportEntry{QStringLiteral("Keretkepz"), QStringLiteral("Keretképzési táblázat"), {},
                    [](int) { return std::make_unique<p1volt::KeretkepzReport>(); }, {}},
        ReportEntry{QStringLiteral("HEllMPapir3"), QStringLiteral("Helyszíni ellenőrzési munkapapír"), {},
                    [](int) { return std::make_unique<p3::HEllMPapir3Report>(); }, {}},
        ReportEntry{QStringLiteral("HelyszEllJk3"), QStringLiteral("Helyszíni ellenőrzési jegyzőkönyv"), {},
                    [](int) { return std::make_unique<p3::P3InspectionReport>(); }, {}},
        ReportEntry{QStringLiteral("Feljegyzes3"), QStringLiteral("Feljegyzés"), {3}, {}, [](const docgen::TaskRows &) { return 3; },
                    [](int) { return p3::p3NotesList(); }, true},
    };
    // The summaries over every institution ("Összesítés").
    for (const summaries::SummaryMember &member : summaries::summaryMembers())
        list << ReportEntry{member.name, member.caption, {}, [create = member.create](int) { return create(); }, {}};
    // One entry is appended for each summary member. Its create function is captured by value, so
    // the lambda does not depend on the member object staying alive.
    return list;
    }();
    return reports;
}

const ReportEntry *findReport(const QString &name)
{
    // Names are compared without regard to case: "osszegzes" finds "Osszegzes". When two entries
    // had the same name, the first one in list order would win.
    for (const ReportEntry &entry : programReports())
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

QStringList reportNames()
{
    QStringList names;
    for (const ReportEntry &entry : programReports())
        names << entry.name;
    return names;
}

Result<std::shared_ptr<docgen::Report>> createReport(const ReportEntry &entry, int tag)
{
    // An entry without tags accepts only tag 0. An entry with tags accepts only a listed tag. For
    // example, Feljegyzes3 with tag 0 fails here, and the message lists "3" as the allowed value.
    if (entry.tags.isEmpty() ? tag != 0 : !entry.tags.contains(tag)) {
        QStringList accepted;
        for (int t : entry.tags)
            accepted << QString::number(t);
        return Error{accepted.isEmpty()
                         ? QStringLiteral("A(z) %1 dokumentumnak nincs változata (--tag).").arg(entry.name)
                         : QStringLiteral("A(z) %1 dokumentumnak nincs %2. változata (lehet: %3).")
                               .arg(entry.name)
                               .arg(tag)
                               .arg(accepted.join(QStringLiteral(", ")))};
    }
    // The notes entries have no create function: their document comes from a row of the notes
    // list, so a note ID has to be given instead.
    if (!entry.create)
        return Error{QStringLiteral("A(z) %1 dokumentum egy feljegyzésé: adja meg a feljegyzést (--note ID).").arg(entry.name)};
    // The unique_ptr from create is turned into the shared_ptr that the Result carries.
    return std::shared_ptr<docgen::Report>(entry.create(tag));
}

} // namespace zorvat::program
