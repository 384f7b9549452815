#pragma once

#include <forms/DataEntryDeclaration.h>

namespace zorvat::p3 {

/// The detail lists of the Program #3 institution statement: small lists of the current
/// institution's rows, each saved on its own, independently of the statement. After a save
/// the list is read again with the saved row current, found by its ID (the last row when
/// it is gone).

/// "Hiányzó kézi kisgépek és kézi szerszámok" (TfrmS3MindMegvan): FT_MINDMV by profession,
/// the profession chosen from the institution's professions, the invoice from its
/// invoices of line C21. (group 2).
forms::DataEntryDeclaration declareS3MindMegvan();
/// "ÁFA nélkül számítva 20eFt egyedi érték feletti kisgépek és szerszámok" (TfrmS3Volt20e):
/// FT_VOLT20E in entry order. A row needs its quantity ("Hibás mennyiség!") and a value
/// per piece above 20 000 Ft ("Nem 20eFt feletti!").
forms::DataEntryDeclaration declareS3Volt20e();
/// "Nem a gyakorlati képzés érdekében felmerült anyagköltségek" (TfrmS3AGKGYK): the rows
/// of FT_AGKGYK, which it also writes, the invoice chosen from those of line D25. (group 4).
forms::DataEntryDeclaration declareS3AGKGYK();
/// The days of use of each workshop (TfrmS3CsakIsk): FT_CSAKISK by workshop name; at least
/// two of the six kinds of use must have days ("Legalább két helyen kell adatnak lenni!").
forms::DataEntryDeclaration declareS3CsakIsk();
/// "Az eredeti számlák és az elszámolás során beküldött számlamásolatok egyezősége"
/// (TfrmS3SzlaEgyez): FT_SZLAELT by invoice number; the reason is required ("Az ok
/// kitöltése kötelező").
forms::DataEntryDeclaration declareS3SzlaEgyez();
/// "Tárgyi eszközként könyvelt kéziszerszámok, kisgépek" (TfrmS3MindTE): FT_MINDTE in
/// entry order; a row needs its quantity ("Hibás mennyiség!") and exactly one of the two
/// ledger places ("Hibás kitöltés!").
forms::DataEntryDeclaration declareS3MindTE();
/// The changes of the contract's data (TfrmS3SzerzValt): FT_SZERZVALT in entry order.
forms::DataEntryDeclaration declareS3SzerzValt();

} // namespace zorvat::p3
