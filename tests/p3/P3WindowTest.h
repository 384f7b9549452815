/*
 * Extends P3DatabaseTest so that, before each test body runs, institution 7 exists, has every
 * catalogue line in FT_EBEV and is the session's current institution. It adds helpers that write
 * findings (FT_MEGALL), professions and OKJ register rows, and that count findings. It holds the
 * Session and RecordingDialogs that the windows under test are built on. The base SetUp must run
 * first, because the inserts need the database it creates.
 */
#pragma once

#include "P3TestDatabase.h"
#include "RecordingDialogs.h"
#include "RecordingOpener.h"

#include <core/Session.h>
#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <QStringList>
#include <functional>

namespace zorvat::test {

/// A Program #3 database with one institution current and all its settlement lines.
class P3WindowTest : public P3DatabaseTest {
protected:
    // findings() writes INTEZM_ID=7 directly into its SQL, so this constant and that query must
    // change together.
    static constexpr int kInstitution = 7;

    // The order is required: first the database, then the institution row, then its lines, which
    // refer to it, and last the session.
    void SetUp() override
    {
        P3DatabaseTest::SetUp();
        insertInstitution(kInstitution);
        insertLines(kInstitution);
        session.setInstitution(kInstitution);
    }

    // A generated finding is stored with mode 310 and FELJEGYZES and GEPI both 1; a hand-entered
    // one is stored with mode 301 and both flags 0. The generation test reads the generated form
    // back as 310·10+1 = 3101.
    void addFinding(int id, int line, double objected, bool generated, const QString &text = QStringLiteral("kézi"))
    {
        ASSERT_OK(db().insert(QStringLiteral("FT_MEGALL"), {{QStringLiteral("ID"), id},
                                                           {QStringLiteral("INTEZM_ID"), kInstitution},
                                                           {QStringLiteral("FT_EBEVSZOV_ID"), line},
                                                           {QStringLiteral("FT_MEGALLMOD_ID"), generated ? 310 : 301},
                                                           {QStringLiteral("KIFOGOSSZEG"), objected},
                                                           {QStringLiteral("FELJEGYZES"), generated ? 1 : 0},
                                                           {QStringLiteral("GEPI"), generated ? 1 : 0},
                                                           {QStringLiteral("ELTERESOKA"), text}}));
    }

    // `where` is added after "and" as raw SQL text. The default 1=1 counts every finding of
    // institution 7.
    int findings(const QString &where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("select count(*) from FT_MEGALL where INTEZM_ID=7 and ") + where).toInt();
    }

    void addProfession(const QString &okj, double years, double half)
    {
        // Both durations are stored as given, in KEPZIDO and ALAPKEPZIDO.
        insertRow(QStringLiteral("FT_OKTSZAKM"), {{QStringLiteral("INTEZM_ID"), kInstitution},
                                                  {QStringLiteral("OKJ_ID"), okj},
                                                  {QStringLiteral("KEPZIDO"), years},
                                                  {QStringLiteral("ALAPKEPZIDO"), half}});
    }

    void addOkj(const QString &id, const QString &name)
    {
        // The OKJ code is the key, so adding the same id twice fails the assertion.
        ASSERT_OK(db().insert(QStringLiteral("OKJ"), {{QStringLiteral("ID"), id}, {QStringLiteral("MEGNEVEZES"), name}}));
    }

    // Windows take these by reference, so a test can check the recorded errors, questions and
    // informations after each call and queue answers before it.
    Session session;
    RecordingDialogs dialogs;
};

} // namespace zorvat::test
