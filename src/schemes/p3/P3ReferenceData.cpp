/*
 * Defines the Program #3 reference data and seeds it into the database: the 42-line settlement
 * catalogue FT_EBEVSZOV, the order in which its computed lines are summed, the FT_KODOK codes and
 * the TEAOR main-activity codes. Each list is built once into a function-local static and handed
 * out by const reference, so callers share one copy for the program's life. codes() derives every
 * code's ID and ordinal from its position in codeTexts. writeReferenceRows reads all three lists
 * and replaces the rows of the three tables with them.
 */
#include "P3ReferenceData.h"

#include <db/Database.h>

namespace zorvat::p3 {

namespace {

// Unit texts written to DSPFORMAT for amount, headcount and percentage lines; caption lines get
// none of them.
const char *const ft = "Ft";
const char *const fo = "fő";
const char *const pct = "%";

// Only the group and UTF-8 name are stored; the ordinal and ID come from the entry's position when
// codes() walks the array.
struct CodeText {
    int group;
    const char *name;
};

// In each group the n-th text is the code group × 100 + n.
const CodeText codeTexts[] = {
    {1, "Selejtezésre került"},
    {1, "Elveszett, eltulajdonították"},
    {1, "Javítás alatt áll"},
    {1, "Más telephelyen található"},
    {1, "Egyéb ok"},
    {2, "Teljes összegben elfogadva"},
    {2, "Nem fogadható el"},
    {2, "Részben elfogadva"},
    {3, "Nem a képzés érdekében merült fel"},
    {3, "Nem az elszámolási időszakra vonatkozik"},
    {3, "Nem szabályszerű a bizonylat"},
    {3, "Nem elszámolható költség"},
    {3, "Számítási hiba"},
    {3, "Többször elszámolt számla"},
    {3, "Nem az elszámolásban megjelölt szakma gyakorlati képzéséhez kapcsolódik"},
    {3, "Az arányosítás hiányzik vagy hibás"},
    {3, "Egyéb eltérés"},
    {3, "Létszámeltérés (a részletezők alapján számított létszám)"},
    {4, "Selejtezték"},
    {4, "Eltulajdonították"},
    {4, "Javításon van"},
    {4, "Más telephelyen használják"},
    {4, "Egyéb ok"},
    {5, "1. évfolyam I. félév"},
    {5, "1. évfolyam II. félév"},
    {5, "2. évfolyam I. félév"},
    {5, "2. évfolyam II. félév"},
    {5, "3. évfolyam I. félév"},
    {5, "3. évfolyam II. félév"},
};

} // namespace

// Fields follow CatalogueLine: id, label, text, computed, caption, unit, notInspectable. IDs run 1
// to 42 in list order, so labels are not always in numeric order (ID 34 is "D25.", 35 is "26.", 36
// is "25."); lineTotals and the line constants in the header refer to these IDs, not to the
// labels.
const QList<CatalogueLine> &catalogueLines()
{
    // Captions and computed lines carry no amounts of their own and are not inspected.
    static const QList<CatalogueLine> lines{
        {1, "A.", "Létszámadatok", false, true, "", true},
        {2, "1.", "Tanulószerződéses tanulók (hallgatók) létszáma 2007.09.15-én", false, false, fo, false},
        {3, "2.", "Tanulószerződéses tanulók (hallgatók) létszáma 2008.02.15-én", false, false, fo, false},
        {4, "3.", "Munkaviszonyban és egyéb jogviszonyban foglalkoztatottak létszáma 2007.09.15-én", false, false, fo, true},
        {5, "4.", "Munkaviszonyban és egyéb jogviszonyban foglalkoztatottak létszáma 2008.02.15-én", false, false, fo, true},
        {6, "5.", "A tanulószerződéses tanulók aránya 2007.09.15-én", false, false, pct, true},
        {7, "6.", "A tanulószerződéses tanulók aránya 2008.02.15-én", false, false, pct, true},
        {8, "B.", "Támogatásra jogosító létszám és az igénybe vett támogatás", false, true, "", true},
        {9, "7.", "Képzési idő felében résztvevő tanulószerződéses tanulók létszáma az I. félév utolsó napján (2008.01.31)",
         false, false, fo, false},
        {10, "8.", "Az I. félévre támogatásra jogosult létszám", false, false, fo, false},
        {11, "9.", "Az I. félév utolsó napja óta megszűnt tanulószerződések száma", false, false, fo, true},
        {12, "10.", "Képzési idő felében résztvevő tanulószerződéses tanulók létszáma 2008. június 1-jén", false, false, fo, false},
        {13, "11.", "A II. félévre támogatásra jogosult létszám", false, false, fo, false},
        {14, "12.", "Az I. félévre igénybe vett támogatás (legfeljebb a 8. sor × 24 000 Ft)", false, false, ft, false},
        {15, "13.", "A II. félévre igénybe vett támogatás (legfeljebb a 11. sor × 24 000 Ft)", false, false, ft, false},
        {16, "14.", "Igénybe vett támogatás összesen (12. + 13.)", true, false, ft, true},
        {17, "B15.", "Tanműhelyi bérleti díj, közüzemi költségek (számlák szerint)", false, false, ft, false},
        {18, "15.", "Tanműhelyi bérleti díj, közüzemi költségek összesen", true, false, ft, true},
        {19, "16.", "Gyakorlati oktatók személyi jellegű kifizetései", false, false, ft, false},
        {20, "17.", "Gyakorlati oktatók személyi jellegű kifizetéseinek járulékai", false, false, ft, false},
        {21, "C.", "Kisgépek, kéziszerszámok és szerszámok", false, true, "", true},
        {22, "18.", "Kisgépek és kéziszerszámok beszerzése összesen (18a. + 18b.)", true, false, ft, true},
        {23, "18a.", "Kisgépek és kéziszerszámok beszerzése támogatásból", false, false, ft, false},
        {24, "18b.", "Kisgépek és kéziszerszámok beszerzése saját forrásból", false, false, ft, false},
        {25, "19.", "Kisgépek és kéziszerszámok pótlása", false, false, ft, false},
        {26, "19a.", "ebből támogatás igénybevételével", false, false, ft, true},
        {27, "20.", "Kisgépek és kéziszerszámok összesen (18. + 19.)", true, false, ft, true},
        {28, "C21.", "Szerszámköltség (számlák szerint)", false, false, ft, false},
        {29, "21.", "Szerszámköltség összesen", true, false, ft, true},
        {30, "22.", "Védőeszközök, munkaruha költsége", false, false, ft, false},
        {31, "23.", "Oktatási segédanyagok, szakkönyvek költsége", false, false, ft, false},
        {32, "D.", "Anyagköltség és egyéb dologi költségek", false, true, "", true},
        {33, "24.", "Anyagköltség árbevételben megtérült része", false, false, ft, false},
        {34, "D25.", "A gyakorlati képzés anyagköltsége (számlák szerint)", false, false, ft, false},
        {35, "26.", "A gyakorlati képzés egyéb dologi költségei", false, false, ft, false},
        {36, "25.", "Anyagköltség összesen", true, false, ft, true},
        {37, "E.", "Összesítés", false, true, "", true},
        {38, "27.", "Elszámolt költségek összesen (15. + 16. + 17. + 20. + 21. + 22. + 23. + 25. + 26.)", true, false, ft, true},
        {39, "28.", "Fel nem használt, visszafizetendő támogatás", false, false, ft, false},
        {40, "29.", "Saját forrás összesen (29a. + 29b.)", true, false, ft, true},
        {41, "29a.", "Saját forrás: pénzbeli hozzájárulás", false, false, ft, false},
        {42, "29b.", "Saját forrás: egyéb hozzájárulás", false, false, ft, false},
    };
    // The reference stays valid after return because the list is a function-local static.
    return lines;
}

// Each entry is a computed line's ID and the IDs it adds up. Example: 38 ("27.") adds 18, 19, 20,
// 27, 29, 30, 31, 36 and 35, the lines labelled 15., 16., 17., 20., 21., 22., 23., 25. and 26.; 27
// ("20.") itself needs 22 ("18."), so 22 comes before 27 and both before 38. Every line flagged
// computed in catalogueLines appears exactly once as a target.
const QList<db::LineTotal> &lineTotals()
{
    // In dependency order: a total is summed after the totals it adds up.
    static const QList<db::LineTotal> totals{
        {16, {14, 15}}, {18, {17}}, {22, {23, 24}}, {27, {22, 25}}, {29, {28}},
        {36, {34}},     {38, {18, 19, 20, 27, 29, 30, 31, 36, 35}}, {40, {41, 42}},
    };
    return totals;
}

const QList<Code> &codes()
{
    // The lambda runs once, on the first call, to fill the static list.
    static const QList<Code> list = [] {
        QList<Code> result;
        int group = 0;
        int ordinal = 0;
        for (const CodeText &t : codeTexts) {
            // The ordinal restarts at 1 whenever the group changes, which gives unique IDs only
            // because each group's entries are contiguous; a group that reappeared after another
            // would start again at 1 and repeat its IDs. Example: the first group-2 entry follows
            // five group-1 entries, so its ordinal resets to 1 (ID 201) and the third group-2
            // entry gets 203.
            ordinal = t.group == group ? ordinal + 1 : 1;
            group = t.group;
            // ID = group × 100 + ordinal, e.g. the tenth group-3 entry gives 310; a group with 100
            // or more texts would run into the next group's IDs.
            result << Code{group * 100 + ordinal, group, ordinal, QString::fromUtf8(t.name)};
        }
        return result;
    }();
    return list;
}

const QList<ActivityCode> &activityCodes()
{
    // Each four-digit code names its two-digit parent, which is listed before it.
    static const QList<ActivityCode> list{
        {"28", "Fémfeldolgozási termék gyártása", ""},
        {"2852", "Fémmegmunkálás", "28"},
        {"45", "Építőipar", ""},
        {"4521", "Általános épületépítés", "45"},
        {"55", "Szálláshely-szolgáltatás, vendéglátás", ""},
        {"5530", "Étkezőhely-vendéglátás", "55"},
        {"80", "Oktatás (TEÁOR'03)", ""},
        {"8022", "Szakmai középfokú oktatás", "80"},
        {"8042", "Felnőtt- és egyéb oktatás", "80"},
        {"85", "Oktatás", ""},
        {"8532", "Szakmai középfokú oktatás", "85"},
        {"8559", "M.n.s. egyéb oktatás", "85"},
    };
    return list;
}

// The tables are emptied before they are filled, so running the step again leaves one copy of each
// row; the first failing statement's status is returned and nothing after it runs.
Status writeReferenceRows(db::Database &database)
{
    // The table names are fixed literals put into the SQL text, not bound parameters.
    for (const char *table : {"FT_EBEVSZOV", "FT_KODOK", "TEAOR"})
        if (Status s = database.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(table))); !s)
            return s;
    // IDs are written explicitly from the catalogue rather than generated, so FT_EBEV's
    // FT_EBEVSZOV_ID values, lineTotals and the line constants keep pointing at the same lines;
    // booleans are stored as 1 or 0.
    for (const CatalogueLine &l : catalogueLines())
        if (Status s = database.insert(QStringLiteral("FT_EBEVSZOV"), {{QStringLiteral("ID"), l.id},
                                                                        {QStringLiteral("CIMKE"), QString::fromUtf8(l.label)},
                                                                        {QStringLiteral("SZOVEG"), QString::fromUtf8(l.text)},
                                                                        {QStringLiteral("SZAMITOTT"), l.computed ? 1 : 0},
                                                                        {QStringLiteral("FELIRAT"), l.caption ? 1 : 0},
                                                                        {QStringLiteral("DSPFORMAT"), QString::fromUtf8(l.unit)},
                                                                        {QStringLiteral("NEMLEHETELL"), l.notInspectable ? 1 : 0}})
                                  .status();
            !s)
            return s;
    // The stored ID is the derived group × 100 + ordinal, which is what constants such as 201, 203
    // and 310 in the header rely on.
    for (const Code &c : codes())
        if (Status s = database.insert(QStringLiteral("FT_KODOK"), {{QStringLiteral("ID"), c.id},
                                                                     {QStringLiteral("CSOPORT"), c.group},
                                                                     {QStringLiteral("SORSZAM"), c.ordinal},
                                                                     {QStringLiteral("NEV"), c.name}})
                                  .status();
            !s)
            return s;
    // IDs and parents are ASCII digits, so Latin-1 conversion suffices; names carry accents and
    // are read as UTF-8.
    for (const ActivityCode &a : activityCodes())
        if (Status s = database.insert(QStringLiteral("TEAOR"), {{QStringLiteral("ID"), QString::fromLatin1(a.id)},
                                                                  {QStringLiteral("NEV"), QString::fromUtf8(a.name)},
                                                                  {QStringLiteral("SZULO"), QString::fromLatin1(a.parent)}})
                                  .status();
            !s)
            return s;
    // Reached only when every delete and insert has succeeded.
    return Status::ok();
}

} // namespace zorvat::p3
