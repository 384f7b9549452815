/*
 * Builds on the Program #1Volt fixture with institution 7 already inserted, all its declaration
 * lines present, and the institution set as current in the session. The tests get helpers for
 * switching institution flags, adding findings in either their generated or their manual form, and
 * counting findings. SetUp creates rows in dependency order before the session points at the
 * institution.
 */
#pragma once

#include "P1VoltTestDatabase.h"
#include "RecordingDialogs.h"
#include "RecordingOpener.h"

#include <core/Session.h>
#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <QStringList>
#include <functional>

namespace zorvat::test {

/// A Program #1Volt database with one institution current, all its declaration lines, and
/// helpers for findings.
class P1VoltWindowTest : public P1VoltDatabaseTest {
protected:
    // findings() hardcodes 7 in its SQL, so that query and this constant must change together.
    static constexpr int kInstitution = 7;

    // The base SetUp has to run first because it provides db(). The EBEV lines are inserted after
    // the institution they belong to.
    void SetUp() override
    {
        P1VoltDatabaseTest::SetUp();
        insertInstitution(kInstitution);
        insertLines(kInstitution);
        session.setInstitution(kInstitution);
    }

    // Stores the bool as 1 or 0 in the named INTEZM column of the current institution.
    void setFlag(const QString &column, bool on)
    {
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set %1=:V where ID=:I").arg(column),
                               {{QStringLiteral("V"), on ? 1 : 0}, {QStringLiteral("I"), kInstitution}}));
    }

    // A generated finding gets MEGALLAPMOD_ID 10, a null BIZSZAM, and FELJEGYZES and GEPI set to
    // 1. A manual finding gets mode 1, document number "B-1", and both flags set to 0. No SORSZAM
    // is passed, so the serial number comes from the insert numbering that the schema test checks.
    void addFinding(int id, int line, double objected, bool generated, const QString &text = QStringLiteral("kézi"))
    {
        ASSERT_OK(db().insert(QStringLiteral("MEGALLAP"), {{QStringLiteral("ID"), id},
                                                          {QStringLiteral("INTEZM_ID"), kInstitution},
                                                          {QStringLiteral("EBEVSZOV_ID"), line},
                                                          {QStringLiteral("MEGALLAPMOD_ID"), generated ? 10 : 1},
                                                          {QStringLiteral("KIFOGOSSZEG"), objected},
                                                          {QStringLiteral("BIZSZAM"), generated ? QVariant() : QVariant(QStringLiteral("B-1"))},
                                                          {QStringLiteral("FELJEGYZES"), generated ? 1 : 0},
                                                          {QStringLiteral("GEPI"), generated ? 1 : 0},
                                                          {QStringLiteral("ELTERESOKA"), text}}));
    }

    // `where` is appended after "and". The default "1=1" therefore counts every finding of
    // institution 7.
    int findings(const QString &where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("select count(*) from MEGALLAP where INTEZM_ID=7 and ") + where).toInt();
    }

    Session session;
    RecordingDialogs dialogs;
};

} // namespace zorvat::test
