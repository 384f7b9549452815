/*
 * Builds the declaration of a mode's notes list: its query and grid columns, the field shown as
 * the explanation, and a factory that turns the chosen note row into a Feljegyzes2Report.
 */
#include "S2Feljegy.h"

#include "Feljegyzes2Report.h"

#include <core/Formats.h>
#include <docgen/Report.h>

namespace zorvat::p2 {

docgen::NotesListDeclaration p2NotesList(const P2Mode &mode)
{
    docgen::NotesListDeclaration d;
    d.caption = QStringLiteral("Feljegyzések");
    d.sql = Feljegyzes2Report::notesSql(mode);
    d.columns = {{QStringLiteral("CIMKE"), QStringLiteral("Bev. sor.")},
                 {QStringLiteral("SORSZAM"), QStringLiteral("SSz.")},
                 {QStringLiteral("MEGALLSZOV"), QStringLiteral("Megállapítás oka")},
                 {QStringLiteral("BIZSZAM"), QStringLiteral("Bizonylatszám")},
                 {QStringLiteral("BIZOSSZEG"), QStringLiteral("Biz. érték"), formats::DisplayFormat::Whole},
                 {QStringLiteral("KIFOGOSSZEG"), QStringLiteral("Kifogásolt"), formats::DisplayFormat::Whole}};
    d.explanationField = QStringLiteral("ELTERESOKA");
    // The mode is captured by value, since the factory is called later, once for each note the
    // user picks.
    d.report = [mode](const db::DatasetRow &note) {
        return std::make_unique<Feljegyzes2Report>(mode, Feljegyzes2Report::noteOf(note));
    };
    return d;
}

} // namespace zorvat::p2
