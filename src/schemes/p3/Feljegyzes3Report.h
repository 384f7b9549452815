#pragma once

#include <docgen/NotesListDeclaration.h>
#include <docgen/Report.h>

namespace zorvat::db {
class DatasetRow;
}

namespace zorvat::p3 {

/// The document of one Program #3 note (a finding of FT_MEGALL marked as a note).
///
/// | note | template | output |
/// |---|---|---|
/// | generated (GEPI) | "Feljegyzes3_7.docx": the groups' entitled headcounts of the line's reference date, declared against computed | "35_" + key + "_Feljegyzes_" + label with "_" for "." |
/// | hand-entered | "Feljegyzes3NG.docx" | the same + SORSZAM |
///
/// Row sources: MR (the note with its line), SZ (the group headcounts of one reference
/// date: IDOSZAK 1 for line 9, 2 for the other lines of a generated note; a hand-entered
/// note lists date 1), SZO (the line's row of V_FT_EBEV_7_10: OSSZ the computed entitled
/// headcount, BEVALL the declared one, KULONB their difference). Parameters ID, EBS and
/// Idoszak. Tokens KIKRE (the subject of the computation), HHELYSZIN3; KELT3, PRGAZO ("35"
/// + key) and the other common tokens; any other plain token is left empty silently.
class Feljegyzes3Report : public docgen::Report {
public:
    struct Note {
        int id = 0;
        int line = 0;          ///< FT_EBEVSZOV_ID
        QString label;         ///< the line's CIMKE
        int sequence = 0;      ///< SORSZAM
        bool generated = false; ///< GEPI
    };

    explicit Feljegyzes3Report(const Note &note);
    static Note noteOf(const db::DatasetRow &row);

    /// The institution's notes in list order (qryFeljegy).
    static QString notesSql();
    /// "Feljegyzes_" + label with "_" for "." (+ SORSZAM for a hand-entered note).
    static QString documentNameFor(const Note &note);
    /// The reference date (IDOSZAK) whose headcounts SZ lists.
    static int referencePeriod(const Note &note);
    /// KIKRE for a line.
    static QString subjectOf(int line);

    const Note &note() const { return m_note; }

private:
    Note m_note;
};

/// "Feljegyzések" (TfrmS3Feljegy): the institution's notes with the columns "Bev. sor.",
/// "SSz.", "Megállapítás oka", "Bizonylatszám", "Biz. érték", "Kifogásolt", the
/// explanation under "Indoklás:", and each note's document (Feljegyzes3Report).
/// "Nyomtat (MIND)" prints every note, those with nothing objected too.
docgen::NotesListDeclaration p3NotesList();

} // namespace zorvat::p3
