#pragma once

#include "P2Mode.h"

#include <forms/DataEntryDeclaration.h>

namespace zorvat::p2 {

/// The detail lists of the institution statement. Each keeps the rows of both schemes in
/// one table, told apart by ALPRG (the scheme mode).
enum class StatementList {
    SzlaEgyez, ///< invoices differing from their copies (P2_SZLAELT)
    ElszHiany, ///< gaps of the accounting (P2_ELSZHIANY)
    DokHiany,  ///< gaps of the documentation (P2_DOKHIANY)
    SzerzValt, ///< changes of the contract data (P2_SZERZVALT)
    TamKiut,   ///< support passed on (P2_TAMKIUT)
    Szamfejtes ///< substitutions missing from the payroll (P2_SZAMFEJT)
};

inline constexpr StatementList kStatementLists[] = {StatementList::SzlaEgyez, StatementList::ElszHiany,
                                                    StatementList::DokHiany,  StatementList::SzerzValt,
                                                    StatementList::TamKiut,   StatementList::Szamfejtes};

/// The table of a list.
QString statementListTable(StatementList list);

/// A list window (TfrmS2SzlaEgyez, ...): the institution's rows of the mode (ALPRG =
/// mode), a new row of the mode, after a save the list read again on the saved row.
forms::DataEntryDeclaration declareStatementList(StatementList list, const P2Mode &mode);

} // namespace zorvat::p2
