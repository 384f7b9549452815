#pragma once

#include "P1TestDatabase.h"
#include "RecordingDialogs.h"
#include "RecordingOpener.h"

#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <QStringList>
#include <functional>

namespace zorvat::test {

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

    /// Inserts a row of the institution (the current one unless given).
    qint64 insertRow(const QString &table, QVariantMap values, int institution = kInstitution)
    {
        values.insert(QStringLiteral("INTEZM_ID"), institution);
        return DatabaseTest::insertRow(table, values);
    }

    qint64 insertAsset(const QString &receipt, const QString &name, QVariantMap more = {}, int institution = kInstitution)
    {
        more.insert(QStringLiteral("AVBSZAM"), receipt);
        more.insert(QStringLiteral("ESZKOZNEV"), name);
        return insertRow(QStringLiteral("DT_AVB"), more, institution);
    }


    Session session;
    RecordingDialogs dialogs;
};

} // namespace zorvat::test
