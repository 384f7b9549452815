#pragma once

#include <docgen/Report.h>

#include <QStringList>

namespace zorvat::docgen {

/// The base of the summaries over every institution of a scheme ("Összesítés"): a report
/// of ReportKind::CrossInstitution whose template and output carry the member's name
/// ("OElvegzes4": template "OElvegzes4.docx", output "OElvegzes4.docx"). Its sources never
/// get the current institution; only DATUM, SZEM_NEV, CEG_NEV and the member's own tokens
/// answer, any other plain token is left empty without a message, and the messages of a
/// run are shown together at its end.
///
/// Re-targeting: a member names a driving institution list and the sources that follow it.
/// Each time the list moves (NEXT), the followers are closed and get the list row's ID as
/// IntID; those named "at once" are opened again immediately (own tokens read them), the
/// others by their next use. An error is reported and the fill goes on with that source
/// closed. The followers are prepared once and only bound again per institution.
///
///     OReszlMegall1Report() : CrossInstitutionReport(QStringLiteral("OReszlMegall1")) {
///         addRowSource(QStringLiteral("INT"), institutionsSql);
///         addFollowingSource(QStringLiteral("MR"), findingsSql, QStringLiteral("INT"));
///         addFollowingSource(QStringLiteral("EBEV"), linesSql, QStringLiteral("INT"), Reopen::AtOnce);
///     }
class CrossInstitutionReport : public Report {
public:
    enum class Reopen { OnUse, AtOnce };

protected:
    /// name: the document name, "O" + the member's name ("OElvegzes4").
    explicit CrossInstitutionReport(const QString &name);

    /// A per-institution source whose IntID is the ID of the driving list's current row.
    void addFollowingSource(const QString &name, const QString &sql, const QString &driver, Reopen reopen = Reopen::OnUse,
                            const QHash<QString, db::FieldType> &fieldTypes = {});
};

} // namespace zorvat::docgen
