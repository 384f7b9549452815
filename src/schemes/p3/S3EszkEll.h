#pragma once

#include <forms/DataEntryController.h>

namespace zorvat::p3 {

/// "Szemrevételezés (ÁFA nélkül számítva 20eFt egyedi érték feletti kisgépek és
/// szerszámok)" (TfrmS3EszkEll): the on-site inspection of the tools of the statement's
/// list FT_VOLT20E. The reported pieces and value are read-only; the inspector enters the
/// pieces and value found, the shortage (reported − found, an empty figure as 0) follows at
/// once, and a shortage needs its reason ("A hiány okát kötelező kitölteni!"); found pieces
/// need a value ("Az előtalált érték hibás!"). No row can be added here (the list is the
/// statement's); a row can be deleted.
class S3EszkEll : public forms::DataEntryController {
public:
    S3EszkEll(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent = nullptr);

    static forms::DataEntryDeclaration declare();

    /// Whether the institution has tools to inspect (the menu opens the window only then).
    static Result<bool> hasTools(db::Database &database, int institutionId);
    /// "Nincs mit ellenőrízni, mert nincs 20eFt feletti kisgép, szerszám!"
    static QString nothingToInspect();
};

} // namespace zorvat::p3
