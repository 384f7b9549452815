#pragma once

#include "P1InspectionAmounts.h"

#include <docgen/Report.h>

namespace zorvat::p1 {

/// The Program #1 on-site inspection report ("Helyszíni ellenőrzési jegyzőkönyv"): the
/// asset inspection's findings, the institution statement, the headcounts, and the
/// repayment computation that decides how much of the support the institution keeps.
///
/// Template "HelyszEllJk4.docx", output "1" + task element + "_" + key + "_HelyszEllJk.docx";
/// the task is the institution's Program #1 task (type 1). prepare() computes the figures
/// (InspectionFigures) and writes the institution's amounts back (recalcInspectionAmounts),
/// as the report's amounts and the master data must agree; the document then prints them.
///
/// Row sources (names as the template uses them) and their SQL are in
/// P1InspectionReportSql.h; C2, the summary of the findings, lists the amounts prepare()
/// computed: "C. Megállapított összeg (A+B):", and for contracts of 2005 "D. Fajlagos
/// támogatás túllépése" and "E. Mindösszesen megállapítás összege (C+D):".
/// Unknown conditions are reported as "Doc parancs nincs meg: " + name.
///
///     P1InspectionReport report;
///     DocumentMaker maker(context, dialogs);
///     Result<QString> path = maker.makeDocument(report);   // Doc/11_001_HelyszEllJk.docx
class P1InspectionReport : public docgen::Report {
public:
    P1InspectionReport();

    /// Reads the task, computes and writes the amounts, builds C2.
    Status prepare(docgen::ReportProvider &data) override;

    /// The figures of the last prepare().
    const InspectionFigures &figures() const { return m_figures; }

    /// The overall conclusion ("ELVEGZES") for the number of assets and of those inspected.
    static QString conclusion(int assets, int inspected);

private:
    /// A column of a row source answered from the figures prepare() read.
    struct FigureColumn {
        const char *name;
        db::FieldType type;
        std::function<qint64(const InspectionFigures &)> value;
    };

    void addRowSources();
    void addFigureSource(const QString &name, std::initializer_list<FigureColumn> columns);
    void addTokens();
    void addConditions();

    InspectionFigures m_figures;
    // Parameter name → its value among the figures.
    QList<QPair<QString, std::function<qint64(const InspectionFigures &)>>> m_figureParameters;
    bool m_businessOrganisation = false;
};

} // namespace zorvat::p1
