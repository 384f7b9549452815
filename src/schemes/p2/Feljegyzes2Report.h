#pragma once

#include "P2Mode.h"

#include <docgen/Report.h>

namespace zorvat::db {
class DatasetRow;
}

namespace zorvat::p2 {

/// The document of one note of Program #2 or (2.3): a finding marked "Feljegyzés?".
///
/// - Template "Feljegyzes2NG.docx".
/// - Output: the mode's suffix ("2" or "31") + "_" + institution key + "_Feljegyzes_" +
///   the line's label with every "." as "_" + the note's sequence number
///   ("2_007_Feljegyzes_1_a3.docx").
/// - Row sources: Feljegy (every note of the institution in the mode, with the line's
///   CIMKE and SZOVEG and the reason's name as MEGALLSZOV, by sequence number), MR (this
///   note, by ID) and Feladat (the institution's tasks); parameters ID (the note) and EBS
///   (its line).
/// - PRGAZO is "2" + the task element + the institution key: mode 1 takes the element and
///   name of the first Program #2 task other than element 3 (else the first task), mode 2
///   element "3" and the name of the task of element 3 (else the first task); the name is
///   PRGSZOVEG. KELT, SZERZSZAM and HHELYSZIN read the mode's INTEZM columns.
/// - A plain token this document does not know is left empty without a message.
class Feljegyzes2Report : public docgen::Report {
public:
    struct Note {
        int id = 0;
        int line = 0;      ///< P2_EBEVSZOV_ID
        QString label;     ///< the line's CIMKE
        int sequence = 0;  ///< SORSZAM
    };

    Feljegyzes2Report(const P2Mode &mode, const Note &note);
    /// The note of a row of notesSql().
    static Note noteOf(const db::DatasetRow &row);

    /// The notes of the institution in the mode (Feljegy), in list order.
    static QString notesSql(const P2Mode &mode);
    /// "Feljegyzes_" + label with "_" for "." + sequence number.
    static QString documentNameFor(const Note &note);

    Status prepare(docgen::ReportProvider &data) override;

private:
    P2Mode m_mode;
};

} // namespace zorvat::p2
