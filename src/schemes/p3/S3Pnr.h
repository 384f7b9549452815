#pragma once

#include <forms/DataEntryController.h>

namespace zorvat::p3 {

/// "Kapcsolódó szállítók" (TfrmS3Pnr): the institution's suppliers (FT_PNR) by name; rows
/// may be added. Opened from the invoice window and from the master-data menu.
class S3Pnr : public forms::DataEntryController {
public:
    S3Pnr(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent = nullptr);

private:
    static forms::DataEntryDeclaration declare();
};

} // namespace zorvat::p3
