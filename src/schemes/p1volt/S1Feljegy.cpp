/*
 * Describes the read-only notes list. Its query comes from Feljegyzes1Report, each note opens a
 * report built from its own row, and a nonzero KIFOGOSSZEG amount decides both which notes
 * print-all includes and which tone a note shows.
 */
#include "S1Feljegy.h"

#include "Feljegyzes1Report.h"

#include <core/Formats.h>
#include <db/DatasetRow.h>
#include <docgen/Report.h>

namespace zorvat::p1volt {

namespace {

// A null KIFOGOSSZEG converts to 0 and counts as settled, while a negative amount counts as
// objected.
bool hasObjectedAmount(const db::DatasetRow &note)
{
    return note.value(QStringLiteral("KIFOGOSSZEG")).toDouble() != 0;
}

} // namespace

docgen::NotesListDeclaration p1voltNotesList()
{
    docgen::NotesListDeclaration d;
    d.caption = QStringLiteral("Feljegyzések");
    d.sql = Feljegyzes1Report::notesSql();
    d.columns = {{QStringLiteral("CIMKE"), QStringLiteral("Bev. sor.")},
                 {QStringLiteral("SORSZAM"), QStringLiteral("SSz.")},
                 {QStringLiteral("MEGALLSZOV"), QStringLiteral("Megállapítás oka")},
                 {QStringLiteral("BIZSZAM"), QStringLiteral("Bizonylatszám")},
                 {QStringLiteral("BIZOSSZEG"), QStringLiteral("Biz. érték"), formats::DisplayFormat::Whole},
                 {QStringLiteral("KIFOGOSSZEG"), QStringLiteral("Kifogásolt"), formats::DisplayFormat::Whole}};
    d.explanationField = QStringLiteral("ELTERESOKA");
    d.report = [](const db::DatasetRow &note) { return std::make_unique<Feljegyzes1Report>(Feljegyzes1Report::noteOf(note)); };
    d.printAllCaption = QStringLiteral("Nyomtat (MIND ami nem 0)");
    d.printAllIncludes = hasObjectedAmount;
    // Uses the same test as printAllIncludes, so exactly the notes that print-all takes are shown
    // as Open.
    d.tone = [](const db::DatasetRow &note) { return hasObjectedAmount(note) ? docgen::NoteTone::Open : docgen::NoteTone::Settled; };
    return d;
}

} // namespace zorvat::p1volt
