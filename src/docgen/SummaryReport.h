#pragma once

#include <docgen/Report.h>

#include <QList>

namespace zorvat::docgen {

/// The summary document ("Összegzés") that closes an institution's inspection in every
/// scheme: who inspected what and when, how completely, and which annexes (remarks, the
/// reply to them, corrected report pages) belong to the file. One report for all schemes;
/// the menu item's tag chooses the scheme:
///
/// | tag | scheme            | code        | INTEZM suffix | completion from          |
/// |-----|-------------------|-------------|---------------|--------------------------|
/// | 1   | Program #1        | "1" + elem. | 4             | always complete          |
/// | 3   | Program #3        | "35"        | 33            | FT_EBEV lines            |
/// | 21  | Program #2        | "2" + elem. | 2             | P21_EBEV lines           |
/// | 22  | Program #2 (2.3)  | "23"        | 31            | P22_EBEV lines           |
///
/// Template "Osszegzes.docx", output scheme code + "_" + key + "_Osszegzes.docx". Plain
/// tokens that are not known are left empty without a message.
class SummaryReport : public Report {
public:
    explicit SummaryReport(int tag);

    /// The tags of the menu items: 1, 3, 21, 22.
    static const QList<int> &tags();
    static bool isValidTag(int tag) { return tags().contains(tag); }
    int tag() const { return m_tag; }

    /// The completion word of ELVEGZES for the lines to check and the lines checked:
    /// "teljeskörűen" when all are checked (also when there are none), "részben" when some
    /// are, "nem" when none is.
    static QString completionWord(int lines, int checked);

    /// Reads the institution's tasks and fixes the scheme code, suffix and task text.
    Status prepare(ReportProvider &data) override;

private:
    QString completionSource() const;
    QString completion(ReportProvider &data) const;
    bool flag(ReportProvider &data, const QString &column) const;

    int m_tag;
};

} // namespace zorvat::docgen
