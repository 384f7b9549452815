#pragma once

#include <QString>

/// The SQL of the Program #1 inspection report's row sources, shared by the report (which
/// lists their rows) and by the amount calculation (which counts or sums the same rows, so
/// the document and the written amounts never disagree). Every text takes the institution
/// as ":IntID" and runs on both engines.
///
/// Terms used throughout:
/// - found: ELOTALALT = 1; not found: ELOTALALT is 0 or empty (an asset not yet inspected
///   counts as not found, without a reason);
/// - pieces of an asset: MENNYISEG - HIANYMENNYISEG; missing pieces: HIANYMENNYISEG;
/// - an empty number counts as 0.
namespace zorvat::p1::inspectionsql {

/// Dates as the texts "yyyy-MM-dd" on both engines (SQLite keeps ISO texts; PostgreSQL
/// casts its timestamps with Qt's session date style, ISO), so that they compare as texts.
QString dayText(const QString &dateExpression);
/// The day five years after a date, as dayText; the 29th of February gives the 28th.
QString fiveYearsLaterText(const QString &dateExpression);

/// The assets counted in B (alias A for DT_AVB, I for INTEZM): not found, sold (reason 6)
/// with a repayment obligation, and the day five years after the activation (the asset's
/// AKTIVALASDAT, or the institution's DT_UTAKTIVDAT when empty) later than the sale
/// (POTLASDATUM). A sale without a date, or an asset without any activation date, is not
/// counted: there is nothing to compare.
QString saleRepaymentCondition();
/// The amount of one asset in B: its gross value times the support ratio, rounded by the
/// database to whole forints.
QString saleRepaymentAmount();

// --- Row sources ------------------------------------------------------------------------
QString elvegzes();     ///< SZAM, ELL
QString nemMegtek();    ///< NEMMEGTEK, OSSZ, POTLODB, BEAZDB, NEMBEAZDB, ESZKDB
QString feladat();      ///< the task rows
QString nee();          ///< not viewable assets
QString kodok();        ///< DT_KODOK
QString l2();           ///< headcount table II with the names of the contract kinds
QString l2o();          ///< its totals
QString l1();           ///< headcount table I
QString l1o();          ///< its totals (OSSZ1, TAM1, TERV2, TAM2, TAM3, VOLTDB, SORDB)
QString vtl();          ///< trades without supported headcount at the inspection
QString neo();          ///< missing pieces by shortage reason
QString av();           ///< changes of the contract data
QString mell();         ///< the institution's Program #1Volt findings (MEGALLAP) by line label
QString foundAssets();  ///< A
QString missingAssets();///< A2
QString pot();          ///< replaced assets with their replacements
QString ebh();          ///< found assets at another site
QString nha();          ///< found assets not in use
QString l1_2();         ///< headcount rows with supported headcount
QString szl();          ///< headcount table II in the current school year
QString l1_3();         ///< assets serving a trade without supported headcount
QString b1();
QString b2();
QString b3();
QString b4();
QString b5();
QString b6();
QString b7();
QString b8();
QString b9();
QString em();           ///< pieces and values by category
QString l1sz();         ///< headcount table I by trade group
QString kepzSzak();     ///< ended support targets
QString bh();           ///< investment sites, the main one first
QString mind1Szla();    ///< DB: assets not booked in ledger class 1
QString mindUjkentBesz();  ///< DB: assets listed as bought used
QString mindTamCelHaszn(); ///< DB: assets whose training purpose ended by the supported party's fault
QString n1Szla();
QString nmu();
QString ntc();
QString m5b(const QString &times); ///< the assets of B; `times` joins the computation's factors
QString m5bo();                    ///< VIFIZ = B
QString m5a();                     ///< assets with an amount in V_DT_AVB_VIFIZ, VIFIZ = their largest
QString m5a2();                    ///< as m5a, with OKOK: the reasons' texts
QString m5ao();                    ///< VIFIZ = A
QString m5ar();                    ///< the reasons of the asset ":AVBID"
QString fTamVifiz();               ///< the row of V_DT_FAJLTULLEP_VIFIZ
QString ertFigyMind();             ///< ERTEK: accepted value of the sold assets
QString nszfiBefizetett();         ///< BEFIZ: paid to the supervising institute

/// The number of rows of a row source's SQL.
QString countOf(const QString &rowSourceSql);

} // namespace zorvat::p1::inspectionsql
