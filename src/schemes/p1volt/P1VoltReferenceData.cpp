/*
 * Seeds the scheme's fixed rows: the declaration line catalogue, the finding reasons, nine small
 * lookup lists and a day-by-day calendar of the declaration year. The catalogue, totals and
 * reasons are function-local statics built once and returned by reference, so every caller sees
 * the same lists. writeReferenceRows writes them by deleting each table's rows and inserting the
 * lists with their fixed IDs. The totals list is not written to the database; it tells recalcEBEV
 * which lines to sum.
 */
#include "P1VoltReferenceData.h"

#include <db/Database.h>

#include <QDate>

namespace zorvat::p1volt {

namespace {

const char *const eFt = "eFt";
const char *const fo = "fő";
const char *const ora = "óra";

// Empties the whole table before inserting, so running the step again gives the same rows; a
// failed insert returns at once and leaves the table partly filled.
Status replaceRows(db::Database &database, const QString &table, const QList<NamedRow> &rows)
{
    if (Status s = database.execute(QStringLiteral("delete from %1").arg(table)); !s)
        return s;
    for (const NamedRow &r : rows)
        if (Status s = database.insert(table, {{QStringLiteral("ID"), r.id}, {QStringLiteral("NEV"), QString::fromUtf8(r.name)}}).status(); !s)
            return s;
    return Status::ok();
}

// The declaration year's periods: 0 up to 30 April, 1 from 1 May, 2 the first half-year
// of 2007/2008 (from 1 September).
int periodOf(const QDate &d)
{
    // Only the month decides: any April day gives 0, any May or August day gives 1, and any
    // September day gives 2.
    if (d.month() <= 4)
        return 0;
    return d.month() <= 8 ? 1 : 2;
}

Status writeCalendar(db::Database &database)
{
    if (Status s = database.execute(QStringLiteral("delete from NAPTAR")); !s)
        return s;
    const QString sql = QStringLiteral("insert into NAPTAR (DATUM, HONAP, HONAPNAPOK, IDOSZAK, MUNKANAP) values (:D, :H, :N, :I, :M)");
    // Starts on the first day of the year and stops once adding a day changes the year, so each
    // day of that year gets exactly one row.
    for (QDate d(2007, 1, 1); d.year() == 2007; d = d.addDays(1)) {
        // HONAP is year × 100 + month, so a March day gives the year followed by 03; MUNKANAP
        // marks Monday to Friday (dayOfWeek 1–5) and does not take public holidays into account.
        const QVariantMap values{{QStringLiteral("D"), database.dialect().toDatabase(d, db::ColumnType::DateTime)},
                                 {QStringLiteral("H"), d.year() * 100 + d.month()},
                                 {QStringLiteral("N"), d.daysInMonth()},
                                 {QStringLiteral("I"), periodOf(d)},
                                 {QStringLiteral("M"), d.dayOfWeek() <= 5 ? 1 : 0}};
        // One insert per day; the first failure stops the loop with the earlier days already
        // written.
        if (Status s = database.execute(sql, values); !s)
            return s;
    }
    return Status::ok();
}

} // namespace

const QList<CatalogueLine> &catalogueLines()
{
    static const QList<CatalogueLine> lines{
        {1, "1.", "A tárgyévi bérköltség", false, eFt},
        {2, "2.", "A szakképzési hozzájárulás összege (az 1. sor 1,5%-a)", false, eFt},
        {3, "3.", "Kiegészítő gyakorlati képzés céljára átadott összeg", false, eFt},
        {4, "4.", "A gyakorlati képzés költségei összesen (6. és 8. sor)", true, eFt},
        {5, "5.1.a.aa.", "Tanulószerződéses tanulók pénzbeli juttatása", false, eFt},
        {6, "5.1.a.ab.", "Hiányszakmában tanulók kiegészítő pénzbeli juttatása", false, eFt},
        {7, "5.1.b.", "Tanulószerződéses tanulók egyéb juttatásai", false, eFt},
        {8, "5.1.c.", "Az 5.1.a. sorok juttatásainak járulékai", false, eFt},
        {9, "5.2.a.", "Együttműködési megállapodás alapján képzett tanulók juttatásai", false, eFt},
        {10, "5.2.b.", "Az 5.2.a. sor juttatásainak járulékai", false, eFt},
        {11, "5.3.a.", "Felsőoktatásban résztvevő hallgatók juttatásai", false, eFt},
        {12, "5.3.b.", "Hallgatói szerződéses hallgatók pénzbeli juttatása", false, eFt},
        {13, "5.3.c.", "Az 5.3.b. sor juttatásainak járulékai", false, eFt},
        {14, "5.4.", "Tanulók étkeztetése, munkaruhája, utazása", false, eFt},
        {15, "5.5.", "Szintvizsga megszervezésének költsége", false, eFt},
        {16, "5.6.", "Felelősségbiztosítás, orvosi vizsgálat költsége", false, eFt},
        {17, "5.7.", "Védőeszközök, tisztálkodási szerek költsége", false, eFt},
        {18, "5.8.a.", "Gyakorlati oktatók személyi jellegű kiadásai", false, eFt},
        {19, "5.8.b.", "Az 5.8.a. sor kiadásainak járulékai", false, eFt},
        {20, "6.", "Tételes költségelszámolás összesen (5.1.–5.8. sorok)", true, eFt},
        {21, "7.a.", "Átalány: tanulószerződéses tanulók után elszámolt összeg", false, eFt},
        {22, "7.b.", "Átalány: együttműködési megállapodás alapján elszámolt összeg", false, eFt},
        {23, "7.c.", "Átalány: hallgatók után elszámolt összeg", false, eFt},
        {24, "8.", "Átalány költségelszámolás összesen (7. sorok)", true, eFt},
        {25, "9.", "Kamarai tanúsítvánnyal rendelkező tanműhely fenntartási költsége", false, eFt},
        {26, "10.", "Tanműhely bérleti díja", false, eFt},
        {27, "11.a.", "Fejlesztési megállapodások alapján átadott támogatás (21. sorok)", true, eFt},
        {28, "11.b.", "A hozzájárulást csökkentő tételek összesen (4., 9., 10., 11.a. sor)", true, eFt},
        {29, "12.", "Kiegészítő gyakorlati képzés céljára átvett összeg", false, eFt},
        {30, "13.a.", "Gyakorlati képzést szolgáló tárgyi eszközök beszerzése", false, eFt},
        {31, "13.b.", "Gyakorlati képzést szolgáló tárgyi eszközök karbantartása", false, eFt},
        {32, "13.c.", "Gyakorlati képzést szolgáló tárgyi eszközök bérleti díja", false, eFt},
        {33, "14.", "Gyakorlati oktatók továbbképzésének költsége", false, eFt},
        {34, "15.", "A gyakorlati képzés anyagköltsége", false, eFt},
        {35, "16.", "Saját munkavállalók képzésének költsége", false, eFt},
        {36, "17.", "Egyéb, fel nem sorolt költségek", false, eFt},
        {37, "24.", "A tárgyévben befizetett hozzájárulás", false, eFt},
        {38, "25.", "A tárgyévre visszaigényelt összeg", false, eFt},
        {39, "30.", "A továbbképzésben résztvevő gyakorlati oktatók létszáma", false, fo},
        {40, "20.", "Fejlesztési megállapodások összesen (21. sorok)", true, eFt},
        {41, "21.a.", "Fejlesztési megállapodás alapján átadott támogatás (szakképző iskola)", false, eFt},
        {42, "21.b.", "Fejlesztési megállapodás alapján átadott támogatás (felsőoktatási intézmény)", false, eFt},
        {54, "31.1.a.", "Tanulószerződéses tanulók átlaglétszáma 2006/2007. II. félév", false, fo},
        {55, "31.1.b.", "Tanulószerződéses tanulók átlaglétszáma 2007/2008. I. félév", false, fo},
        {56, "31.1.c.", "Ebből hiányszakmában 2006/2007. II. félév", false, fo},
        {57, "31.1.d.", "Ebből hiányszakmában 2007/2008. I. félév", false, fo},
        {58, "31.2.a.", "Együttműködési megállapodás: szakmunkásképző- és szakiskolai tanulók 2006/2007. II. félév", false, fo},
        {59, "31.2.b.", "Együttműködési megállapodás: szakmunkásképző- és szakiskolai tanulók 2007/2008. I. félév", false, fo},
        {60, "31.2.c.", "Együttműködési megállapodás: szakközépiskolai tanulók 2006/2007. II. félév", false, fo},
        {61, "31.2.d.", "Együttműködési megállapodás: szakközépiskolai tanulók 2007/2008. I. félév", false, fo},
        {62, "31.3.", "Csak összefüggő szakmai gyakorlaton lévő tanulók átlaglétszáma", false, fo},
        {63, "31.4.a.", "Felsőfokú szakképzésben résztvevő hallgatók 2006/2007. II. félév", false, fo},
        {64, "31.4.b.", "Felsőfokú szakképzésben résztvevő hallgatók 2007/2008. I. félév", false, fo},
        {65, "31.5.a.", "Felsőoktatásban résztvevő hallgatók 2006/2007. II. félév", false, fo},
        {66, "31.5.b.", "Felsőoktatásban résztvevő hallgatók 2007/2008. I. félév", false, fo},
        {67, "31.5.c.", "Felsőoktatási hallgatók gyakorlati képzésének hónapjai", false, "hó"},
        {68, "31.6.", "Kiegészítő gyakorlati képzésre átirányított tanulók átlaglétszáma", false, fo},
        {71, "32.1.", "Gyakorlati oktatók átlaglétszáma: középfokú (szakmunkás) végzettséggel", false, fo},
        {72, "32.2.", "Gyakorlati oktatók átlaglétszáma: szakirányú képzettséggel vagy mestervizsgával", false, fo},
        {73, "32.3.", "Gyakorlati oktatók átlaglétszáma: felsőfokú végzettséggel", false, fo},
        {75, "33.1.", "Csoportlétszám szerint elszámolható létszám: középfokú végzettségű oktatók", false, fo},
        {76, "33.2.", "Csoportlétszám szerint elszámolható létszám: szakirányú képzettségű oktatók", false, fo},
        {77, "33.3.", "Csoportlétszám szerint elszámolható létszám: felsőfokú végzettségű oktatók", false, fo},
    };
    return lines;
}

const QList<LineTotal> &lineTotals()
{
    // In dependency order: a total is summed after the totals it adds up.
    static const QList<LineTotal> totals{
        {20, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {24, {21, 22, 23}},
        {4, {20, 24}},
        {40, {41, 42}},
        {27, {41, 42}},
        {28, {4, 25, 26, 27}},
    };
    return totals;
}

// Reason IDs 2 and 10 are the ones the reason constants name for the pay and headcount generators;
// the demo findings use 1, 3, 4, 8 and 9.
const QList<NamedRow> &findingReasons()
{
    static const QList<NamedRow> rows{
        {1, "Bizonylattal nem alátámasztott költség"},
        {2, "Gyakorlati oktatók személyi kiadásainak eltérése"},
        {3, "Nem a gyakorlati képzés érdekében felmerült költség"},
        {4, "Jogszabályi maximumot meghaladó összeg"},
        {5, "Számítási hiba"},
        {6, "Más sorban elszámolandó tétel"},
        {7, "Önellenőrzés miatti eltérés"},
        {8, "Nem a tárgyévet terhelő költség"},
        {9, "Egyéb eltérés"},
        {10, "Létszámeltérés"},
    };
    return rows;
}

Status writeReferenceRows(db::Database &database)
{
    // Each catalogue line is inserted with its own ID, so EBEV.EBEVSZOV_ID values keep pointing at
    // the same line after a re-run; computed is written as SZAMITOTT 1 or 0.
    if (Status s = database.execute(QStringLiteral("delete from EBEVSZOV")); !s)
        return s;
    for (const CatalogueLine &l : catalogueLines())
        if (Status s = database.insert(QStringLiteral("EBEVSZOV"), {{QStringLiteral("ID"), l.id},
                                                                    {QStringLiteral("CIMKE"), QString::fromUtf8(l.label)},
                                                                    {QStringLiteral("SZOVEG"), QString::fromUtf8(l.text)},
                                                                    {QStringLiteral("SZAMITOTT"), l.computed ? 1 : 0},
                                                                    {QStringLiteral("DSPFORMAT"), QString::fromUtf8(l.unit)}})
                                   .status();
            !s)
            return s;
    // MEGALLAPMOD is filled from the shared findingReasons list, so the stored reason IDs match
    // the reason constants.
    if (Status s = replaceRows(database, QStringLiteral("MEGALLAPMOD"), findingReasons()); !s)
        return s;
    // Each lookup is a table name with an ID/NEV list that replaces the table's rows; the nine
    // names match the lookup tables the schema module creates.
    const QList<QPair<QString, QList<NamedRow>>> lookups{
        {QStringLiteral("VEGZETTSEG"),
         {{1, "Középfokú (szakmunkás bizonyítvány)"}, {2, "Középiskolai végzettség és szakirányú képzettség"},
          {3, "Mestervizsga"}, {4, "Felsőfokú végzettség"}, {5, "Egyéb"}}},
        {QStringLiteral("DOLGMINOS"), {{1, "Gyakorlati oktató"}, {2, "Gyakorlati képzést szervező"}, {3, "Egyéb munkavállaló"}}},
        {QStringLiteral("ETKMOD"), {{1, "Saját konyha"}, {2, "Vásárolt szolgáltatás"}, {3, "Étkezési hozzájárulás"}, {4, "Nincs étkeztetés"}}},
        {QStringLiteral("GYKSZOLGMOD"), {{1, "Igen, közvetlenül"}, {2, "Részben"}, {3, "Nem"}}},
        {QStringLiteral("SZALLMOD"), {{1, "Tömegközlekedés"}, {2, "Saját gépjármű"}, {3, "Gyalog"}}},
        {QStringLiteral("TANMTIP"), {{1, "Tanműhely"}, {2, "Képzőhely"}, {3, "Gyakorló hely"}}},
        {QStringLiteral("TULAJDONTIP"), {{1, "Saját tulajdon"}, {2, "Bérelt"}, {3, "Ingyenes használat"}}},
        {QStringLiteral("SPECOKTTIP"), {{1, "Nincs speciális szakiskolai oktatás"}, {2, "Kétszeres szorzó (2x)"}, {3, "Háromszoros szorzó (3x)"}}},
        {QStringLiteral("ISKRGYKF"),
         {{1, "Iskolarendszeren kívüli egyéb képzés"}, {2, "Felnőttképzés"}, {3, "Felnőttképzés (akkreditált)"}, {4, "Egyéb és felnőttképzés"}}},
    };
    for (const auto &[table, rows] : lookups)
        if (Status s = replaceRows(database, table, rows); !s)
            return s;
    // The calendar is written last; its status becomes the function's result.
    return writeCalendar(database);
}

} // namespace zorvat::p1volt
