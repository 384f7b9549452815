#pragma once

#include <docgen/Report.h>

#include <QHash>
#include <QString>

#include <optional>

namespace zorvat::p1volt {

/// The on-site inspection report ("Helyszíni ellenőrzési jegyzőkönyv") of Program #1Volt
/// (TwrdHEllJk1): how far the inspection could be carried out, the declaration lines the
/// findings changed, one section per line with findings, the amounts per line, the
/// workshops and their chamber certificates, the data changes and the conclusion.
///
/// - Template "HelyszEllJk1.docx"; output "11_" + key + "_HelyszEllJk.docx" (for an
///   institution whose Program #1 task is of element 1 this is also the name of Program #1's
///   report: one replaces the other).
/// - prepare() runs recalcEBEV for the institution, then reads every line's amounts (by
///   label, any case), whether any line changed (EEB), the workshops (TANM) and the overall
///   difference D of the code "_O", so VEGKOV1 is right wherever the template asks for it.
/// - Line codes after "ELLENORZENDO", "HELLELFOG" and "HELL" (tested longest first, so the
///   two long prefixes win over "HELL"): see lineLabel(). A label the institution has no line
///   of stops the document with "Nem létező EBEV sor: " + label.
/// - Row sources ELVEGZES, EBEV, EEB, MELL, MR (follows MELL.ID), EB06, TANM, VKT, AV, KODOK.
///
///     HelyszEllJk1Report report;
///     DocumentMaker maker(context, dialogs);
///     Result<QString> path = maker.makeDocument(report);   // Doc/11_007_HelyszEllJk.docx
class HelyszEllJk1Report : public docgen::Report {
public:
    HelyszEllJk1Report();

    Status prepare(docgen::ReportProvider &data) override;

    /// The line a code names: "9", "10", "24", "25" → "9." ...; two digits and a letter →
    /// "13.a."; nullopt for "_O" (the overall figure) and for anything else, which names no
    /// line (lineCodeIsValid() tells them apart).
    static std::optional<QString> lineLabel(const QString &code);
    static bool isOverall(const QString &code) { return code == QLatin1String("_O"); }

    /// ELVEGZES1 / ELVEGZES2 for the numbers of non-computed lines and of inspected lines.
    static QString completionText(int lines, int inspected);
    static QString completionDetail(int lines, int inspected);
    /// VEGKOV1 for the overall difference D.
    static QString conclusionText(double difference);

    /// The figures of the last prepare().
    struct Amounts {
        double toInspect = 0; ///< ELLENORZENDO
        double accepted = 0;  ///< HELLELFOG
    };
    /// A line's amounts by label (any case); nullopt when the institution has no such line.
    std::optional<Amounts> lineAmounts(const QString &label) const;
    /// The amounts a code names ("_O": the overall figure); nullopt and the missing label.
    std::optional<Amounts> codeAmounts(const QString &code, QString *missingLabel = nullptr) const;
    double overallDifference() const { return m_overallDifference; }
    bool hasDifference() const { return m_hasDifference; }
    int workshops() const { return m_workshops; }
    int certifiedWorkshops() const { return m_certifiedWorkshops; }

private:
    void addRowSources();
    void addTokens();
    void addConditions();

    QHash<QString, Amounts> m_lines; // by upper-case label
    double m_overallDifference = 0;
    bool m_hasDifference = false;
    int m_workshops = 0;
    int m_certifiedWorkshops = 0;
};

} // namespace zorvat::p1volt
