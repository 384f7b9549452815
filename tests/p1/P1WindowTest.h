#pragma once

#include "P1TestDatabase.h"
#include "RecordingDialogs.h"

#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <QStringList>
#include <functional>

namespace zorvat::test {

/// Opens the windows another window asks for, headless: each is opened (an error is shown
/// as the program shows it, and then no window), handed to `whileOpen` if set, and closed.
class RecordingOpener : public forms::WindowOpener {
public:
    explicit RecordingOpener(UserDialogs &dialogs) : m_dialogs(dialogs) {}

    QStringList shown; ///< captions of the windows that opened
    std::function<void(forms::DataEntryController &)> whileOpen;

    bool showModal(forms::DataEntryController &window) override
    {
        if (Status s = window.open(); !s) {
            m_dialogs.showError(s.message());
            return false;
        }
        shown << window.declaration().caption;
        if (whileOpen)
            whileOpen(window);
        window.requestClose();
        return false;
    }

private:
    UserDialogs &m_dialogs;
};

/// A Program #1 database with its code lists, one institution current in the session, and
/// helpers for the rows the windows work on.
class P1WindowTest : public P1DatabaseTest {
protected:
    static constexpr int kInstitution = 7;
    static constexpr int kOtherInstitution = 8;

    void SetUp() override
    {
        P1DatabaseTest::SetUp();
        insertForms();
        insertInstitution(kInstitution);
        insertInstitution(kOtherInstitution);
        session.setInstitution(kInstitution);
    }

    qint64 insertRow(const QString &table, QVariantMap values, int institution = kInstitution)
    {
        values.insert(QStringLiteral("INTEZM_ID"), institution);
        auto id = db().insert(table, values);
        EXPECT_TRUE(id.isOk()) << table.toStdString() << ": " << id.message().toStdString();
        return id.isOk() ? *id : -1;
    }

    qint64 insertAsset(const QString &receipt, const QString &name, QVariantMap more = {}, int institution = kInstitution)
    {
        more.insert(QStringLiteral("AVBSZAM"), receipt);
        more.insert(QStringLiteral("ESZKOZNEV"), name);
        return insertRow(QStringLiteral("DT_AVB"), more, institution);
    }

    QVariant scalar(const QString &sql, const QVariantMap &parameters = {})
    {
        auto v = db().scalar(sql, parameters);
        EXPECT_TRUE(v.isOk()) << sql.toStdString() << ": " << v.message().toStdString();
        return v.isOk() ? *v : QVariant();
    }

    Session session;
    RecordingDialogs dialogs;
};

} // namespace zorvat::test
