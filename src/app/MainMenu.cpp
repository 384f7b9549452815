/*
 * Describes the whole main-window menu as plain MenuItem values; MainWindow::buildMenus later
 * turns them into QMenus and QActions. Three small builders fill the struct: a leaf item, a
 * separator and a submenu. Each scheme function returns one top-level menu that carries a menus::
 * name and starts hidden, so MainWindow shows it only when an institution selection switches it
 * on. Several items share one command and differ only in their tag; for example, summary appears
 * with tags 1, 21, 22 and 3. The receiving command uses that tag to tell the variants apart.
 */
#include "MainMenu.h"

#include "Commands.h"

namespace zorvat::app {

namespace {

// A leaf entry. An empty command leaves the action unconnected, since MainWindow::addItem only
// wires up non-empty commands. The tag defaults to 0.
MenuItem item(const QString &caption, const QString &command = {}, int tag = 0, bool hidden = false)
{
    MenuItem m;
    m.caption = caption;
    m.command = command;
    m.tag = tag;
    m.hidden = hidden;
    return m;
}

// Only the separator flag is set. MainWindow::addItems tests hidden before separator.
MenuItem separator()
{
    MenuItem m;
    m.separator = true;
    return m;
}

// The name is set only where MainWindow must switch the menu later. A hidden nested menu is never
// created by addItems, while a hidden top-level menu is created with its action hidden and
// disabled.
MenuItem menu(const QString &caption, QList<MenuItem> children, const QString &name = {}, bool hidden = false)
{
    MenuItem m;
    m.caption = caption;
    m.children = std::move(children);
    m.name = name;
    m.hidden = hidden;
    return m;
}

// Decodes the source literals as UTF-8, so the accented captions keep their characters.
QString s(const char *text) { return QString::fromUtf8(text); }

MenuItem program1Menu()
{
    using namespace commands;
    // Two items share p1AssetInspection and differ by tag, 0 and 1. The hidden headcount item is
    // never built. The final true keeps the whole menu hidden until MainWindow::setSchemeMenu
    // shows it.
    return menu(s("Program #1"),
                {item(s("Intézmény adatok"), masterData),
                 item(s("Intézmény kiegészítő adatok"), p1SupplementaryData),
                 item(s("Intézmény nyilatkozata"), p1Statement),
                 separator(),
                 item(s("Támogatással érintett létszámok alakulása I."), p1HeadcountI),
                 item(s("Támogatással érintett létszámok alakulása II. (csak gazd. szerv.)"), p1HeadcountII, 0, true),
                 item(s("Helyszíni ellenőrzés"), p1AssetInspection, 0),
                 separator(),
                 menu(s("Listák"), {item(s("Helyszíni ellenőrzési munkapapír"), p1WorkingPaper),
                                      separator(),
                                      item(s("Összegzés"), summary, 1),
                                      item(s("Helyszíni ellenőrzési jegyzőkönyv"), p1InspectionReport)}),
                 separator(),
                 item(s("Irodai ellenőrzés"), p1AssetInspection, 1),
                 item(s("OKJ karbantartó"), p1Qualifications),
                 item(s("Szakmacsoport karbantartó"), p1TradeGroups),
                 item(s("Beruházási helyszín megváltoztatás"), p1SiteChange)},
                menus::program1, true);
}

// Program #2 and Program #2 (2.3) share their windows; mode 1 or 2 is the items' tag.
MenuItem program2Menu(int mode)
{
    using namespace commands;
    // Mode 1 builds the "Program #2" menu and mode 2 builds "Program #2 (2.3)". Most items pass
    // the mode through as their tag.
    const bool first = mode == 1;
    // Summary gets its own tag: mode 1 yields 21 and mode 2 yields 22. With a tag of 1 or 2 it
    // would clash with the summary tag 1 used by the Program #1 menu.
    QList<MenuItem> lists{item(s("Összegzés"), summary, first ? 21 : 22),
                          item(s("Helyszíni ellenőrzési jegyzőkönyv"), p2InspectionReport, mode),
                          item(s("Feljegyzések"), p2Notes, mode)};
    // The accredited partner and programme lists exist only in mode 1. MainWindow further enables
    // them from the selection's program2AccreditedItemsEnabled.
    if (first)
        lists << separator() << item(s("Akkreditált partnerek"), p2AccreditedPartners, mode)
              << item(s("Akkreditált programok"), p2AccreditedProgrammes, mode);
    QList<MenuItem> masterLists{item(s("Kapcsolódó partnerek"), p2Partners, mode),
                                item(s("Programok"), p2Programmes, mode),
                                item(s("Pályázott fejlesztési célok"), p2Goals, mode)};
    // These three items are mode 1 only and marked hidden, so addItems never creates them.
    // refreshCommandStates then finds no action for them.
    if (first)
        masterLists << item(s("Képzésben résztvevők"), p2Participants, mode, true)
                    << item(s("Tantárgyak"), p2Subjects, mode, true)
                    << item(s("Oktatott nyelvek"), p2Languages, mode, true);
    QList<MenuItem> items{item(s("Intézmény adatok"), masterData),
                          item(s("Intézmény kiegészítő adatok"), p2SupplementaryData, mode),
                          item(s("Intézmény nyilatkozata"), p2Statement, mode),
                          separator(),
                          item(s("Támogatással érintett személyek részletezése"), p2Persons, mode)};
    // Mode 1 only and hidden as well.
    if (first)
        items << item(s("Közismereti oktatás és szakmai alapképzés részletezése"), p2Training, mode, true);
    // The items appended here follow the mode-1 training item in the menu order.
    items << item(s("Elfogadott elszámolás ellenőrzése"), p2Settlement, mode) << separator()
          << menu(s("Törzsadatok"), masterLists) << separator() << menu(s("Listák"), lists);
    // The menu name differs by mode, program21 or program22, so MainWindow can show or hide the
    // two menus separately. setSchemeMenu later replaces the caption with the selection's own.
    return menu(first ? s("Program #2") : s("Program #2 (2.3)"), items, first ? menus::program21 : menus::program22, true);
}

// The two former schemes: complete menus that the task rule never offers.
MenuItem program3Menu()
{
    using namespace commands;
    // Most commands here are written as literal strings rather than commands:: constants. An
    // action stays disabled with the "not yet available" tooltip unless a command of exactly that
    // string is registered. The two headcount items share one command with tags 1 and 2. Summary
    // uses tag 3.
    return menu(s("Program #3"),
                {item(s("Intézmény adatok"), masterData), item(s("Intézmény kiegészítő adatok"), QStringLiteral("p3.kiegeszitoAdatok")),
                 item(s("Intézmény nyilatkozata"), QStringLiteral("p3.nyilatkozat")),
                 item(s("Jogosultság ellenőrzés"), QStringLiteral("p3.jogosultsag")),
                 item(s("Összesített elszámolás"), QStringLiteral("p3.elszamolas")),
                 item(s("Létszámok alakulása I. (2008.01.31)"), QStringLiteral("p3.letszam"), 1),
                 item(s("Létszámok alakulása II. (2008.06.01)"), QStringLiteral("p3.letszam"), 2),
                 item(s("Helyszíni ellenőrzés"), QStringLiteral("p3.eszkozEllenorzes")),
                 menu(s("Törzsadatok"), {item(s("Oktatott szakmák"), QStringLiteral("p3.szakmak")),
                                          item(s("Oktatási csoportok"), QStringLiteral("p3.csoportok")),
                                          item(s("Szállítók"), QStringLiteral("p3.szallitok")),
                                          item(s("Tanműhelyek, képzőhelyek"), QStringLiteral("p1volt.tanmuhely"))}),
                 menu(s("Listák"), {item(s("Helyszíni ellenőrzési munkapapír"), QStringLiteral("p3.munkapapir")),
                                     item(s("Összegzés"), summary, 3),
                                     item(s("Helyszíni ellenőrzési jegyzőkönyv"), QStringLiteral("p3.jegyzokonyv")),
                                     item(s("Feljegyzések"), QStringLiteral("p3.feljegyzesek"))})},
                menus::program3, true);
}

MenuItem program1VoltMenu()
{
    using namespace commands;
    // Its name constant menus::program1Volt holds the string mniProgram4. The hidden item is
    // skipped by addItems. Summary here reuses tag 1, the same as in the Program #1 menu.
    return menu(s("Program #1Volt"),
                {item(s("Intézmény adatok"), masterData), item(s("Intézmény kiegészítő adatok"), QStringLiteral("p1volt.kiegeszitoAdatok")),
                 item(s("Intézmény nyilatkozata"), QStringLiteral("p1volt.nyilatkozat")),
                 item(s("Éves bevallás"), QStringLiteral("p1volt.bevallas")),
                 item(s("Fejlesztési megállapodások kimutatása"), QStringLiteral("p1volt.fejlesztesiMegallapodasok")),
                 item(s("Létszámok részletezése tanulói csoportonként (és szakmánként)"), QStringLiteral("p1volt.csoportLetszam")),
                 item(s("Létszámadatok kapcsolódó gazdálkodó szervezetenként"), QStringLiteral("p1volt.partnerLetszam"), 0, true),
                 item(s("Kiegészítő gyakorlati képzésre átirányítottak"), QStringLiteral("p1volt.atiranyitottak")),
                 menu(s("Törzsadatok"), {item(s("Tanműhelyek, képzőhelyek"), QStringLiteral("p1volt.tanmuhely")),
                                          item(s("Tanulócsoportok"), QStringLiteral("p1volt.tanulocsoportok")),
                                          item(s("Oktatók"), QStringLiteral("p1volt.oktatok")),
                                          item(s("Kapcsolódó partnerek"), QStringLiteral("p1volt.partnerek")), separator(),
                                          item(s("Hiányszakmák"), QStringLiteral("p1volt.hianyszakmak"))}),
                 menu(s("Listák"), {item(s("Gyakorlati oktatók keretei"), QStringLiteral("p1volt.keretkepzes")),
                                     item(s("Összegzés"), summary, 1),
                                     item(s("Helyszíni ellenőrzési jegyzőkönyv"), QStringLiteral("p1volt.jegyzokonyv")),
                                     item(s("Feljegyzések"), QStringLiteral("p1volt.feljegyzesek"))})},
                menus::program1Volt, true);
}

MenuItem summariesMenu()
{
    // Each report command is "osszesites." followed by the report name, with tag 0. For example,
    // "OMegall2" becomes the command "osszesites.OMegall2".
    auto report = [](const char *caption, const char *name) { return item(s(caption), QStringLiteral("osszesites.") + s(name)); };
    // The menu has no name, so it is never switched. Its two nested submenus marked true are
    // hidden and are therefore never built.
    return menu(s("Összesítés"),
                {menu(s("Prg#1 (1. DT, KT-FO)"),
                      {report("Elvégzés", "OElvegzes4"), report("Összesített megállapítások", "OMegall4"),
                       report("Részletezett megállapítások", "OReszlMegall4"),
                       report("Összesítés a létszámok alakulásáról", "OLetszam4"),
                       report("Részletes létszámok alakulása", "OReszlLetszam4"),
                       report("Eszközönként részletezett megállapítások", "OReszlEszkoz4")}),
                 menu(s("Prg#2 (SZFP, MOB, MIN, OTV)"),
                      {report("Elvégzés", "OElvegzes2"), report("Összesített megállapítások", "OMegall2"),
                       report("Összesített elfogadott elszámolás", "OBevall2"),
                       report("Részletezett megállapítások", "OReszlMegall2")}),
                 menu(s("Prg#1Volt (4. részterület, 2007. évi bevallás)"),
                      {report("Elvégzés", "OElvegzes1"), report("Összesített megállapítások", "OMegall1"),
                       report("Összesített elfogadott bevallás", "OBevall1"),
                       report("Részletezett megállapítások", "OReszlMegall1"),
                       report("Összesítés a létszámok alakulásáról", "OLetszam1"),
                       report("Részletes létszámok alakulása", "OReszlLetszam1")},
                      {}, true),
                 menu(s("Prg#3Volt (3. részterület, Főtevékenység)"),
                      {report("Elvégzés", "OElvegzes3"), report("Összesített megállapítások", "OMegall3"),
                       report("Összesített elfogadott bevallás", "OBevall3"),
                       report("Részletezett megállapítások", "OReszlMegall3"),
                       report("Összesítés a létszámok alakulásáról", "OLetszam3"),
                       report("Részletes létszámok alakulása", "OReszlLetszam3")},
                      {}, true),
                 report("Összesítés az elvégzett ellenőrzésekről", "OEllenorzes")});
}

// The users item gets the name menus::users, so refreshCommandStates can find it and apply the
// supervisor check. The two hidden items are skipped, and one of them has no command at all.
MenuItem serviceMenu()
{
    using namespace commands;
    MenuItem users = item(s("Felhasználók"), commands::users);
    users.name = menus::users;
    // MainWindow::addItem gives the quit command the Alt+X shortcut.
    MenuItem quitItem = item(s("Kilép"), commands::quit);
    return menu(s("Szerviz"),
                {item(s("Adatszolgáltatás fogadás intézménytől"), {}, 0, true), item(s("Adatbázis mentés"), backup),
                 item(s("Orsz. közokt. szakértői névjegyzék letöltés"), expertRegister, 0, true), separator(), users,
                 separator(), item(s("Egyéb"), about), separator(), quitItem});
}

} // namespace

// The list order is the menu-bar order.
QList<MenuItem> mainMenuTree()
{
    // Choosing "Kiválasztás" itself opens the institution list.
    MenuItem select = item(s("Kiválasztás"), commands::selectInstitution);
    // This entry has no children, so buildMenus puts it on the menu bar as a plain action. Its
    // name also registers it in m_namedActions.
    select.name = QStringLiteral("mniKivalasztas");
    return {select,
            program1Menu(),
            program2Menu(1),
            program2Menu(2),
            program3Menu(),
            program1VoltMenu(),
            summariesMenu(),
            serviceMenu()};
}

} // namespace zorvat::app
