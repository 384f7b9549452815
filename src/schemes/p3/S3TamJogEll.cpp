/*
 * Runs the eligibility check window's logic. open() reads the institution's Eligibility from the
 * database. confirm() then either does nothing, when every check passes, or clears the failing
 * flags in the borrowed institution row, posts it, calls the reread callback and reports which
 * flags ended up off. Because the row belongs to the caller and outlives this object, the
 * destructor drops any edit still open on it. menuMessage decides whether the menu shows a message
 * instead of opening the window.
 */
#include "S3TamJogEll.h"

#include <db/Dataset.h>

namespace zorvat::p3 {

const QString S3TamJogEll::caption = QStringLiteral("Támogatás igénybevételére való jogosultság ellenőrzés");
const QString S3TamJogEll::activityCaption = QStringLiteral("TEÁOR?");
const QString S3TamJogEll::ratioRowCaption = QStringLiteral("Létszám arány:");
const QString S3TamJogEll::headcountRowCaption = QStringLiteral("Létszám:");
const QString S3TamJogEll::okCaption = QStringLiteral("Rendben");

S3TamJogEll::S3TamJogEll(db::Database &database, int institutionId, db::Dataset &institutionRow, UserDialogs &dialogs,
                         std::function<Status()> reread)
    : m_database(database), m_institutionId(institutionId), m_row(institutionRow), m_dialogs(dialogs),
      m_reread(std::move(reread))
{
}

S3TamJogEll::~S3TamJogEll()
{
    // The dataset outlives this object, so an edit still open when the window goes is dropped here
    // rather than left on the module's row.
    if (m_row.isEditing())
        m_row.cancel();
}

Status S3TamJogEll::open()
{
    // A failed read returns its status and leaves m_eligibility as it was before the call.
    Result<Eligibility> read = Eligibility::read(m_database, m_institutionId);
    if (!read)
        return read.status();
    m_eligibility = *read;
    return Status::ok();
}

Status S3TamJogEll::confirm()
{
    if (m_eligibility.allPass())
        return Status::ok();
    // The row is opened on demand. An open but empty row means there is no institution data to
    // change.
    if (!m_row.isOpen())
        if (Status s = m_row.open(); !s)
            return s;
    if (m_row.isEmpty())
        return Error{QStringLiteral("Az intézmény adatai nem olvashatók.")};
    if (Status s = m_row.edit(); !s)
        return s;
    // Each flag is written only when its own check fails, so a passing date's flag keeps its
    // stored value.
    if (m_eligibility.switchesOffFirst())
        m_row.setValue(QStringLiteral("FT_TAMJOG"), 0);
    if (m_eligibility.switchesOffSecond())
        m_row.setValue(QStringLiteral("FT_TAMJOG2"), 0);
    // Cancelling after a failed post takes the dataset out of edit mode with its stored values.
    if (Status s = m_row.post(); !s) {
        m_row.cancel();
        return s;
    }
    if (m_reread)
        if (Status s = m_reread(); !s)
            return s;
    // The flags are read back after the post and the reread, so the message reports the row as it
    // now stands, for example the first flag still on and the second off.
    m_dialogs.showInformation(Eligibility::switchedOffMessage(m_row.value(QStringLiteral("FT_TAMJOG")).toBool(),
                                                              m_row.value(QStringLiteral("FT_TAMJOG2")).toBool()));
    return Status::ok();
}

std::optional<QString> S3TamJogEll::menuMessage(bool firstOn, bool secondOn)
{
    // The window opens when at least one flag is on; with both off, the fixed not-eligible message
    // is shown instead.
    if (firstOn || secondOn)
        return std::nullopt;
    return Eligibility::notEligibleMessage;
}

} // namespace zorvat::p3
