#pragma once

#include <core/Session.h>
#include <forms/DataEntryDeclaration.h>

namespace zorvat::p1 {

class P1DataModule;

/// "Támogatással érintett létszámok alakulása I.": headcount table I (DT_LETSZ), one row
/// per trade of the current institution with its support-affected headcounts at the time
/// of the application, in the last indicator report and in the 2010/2011 enrolment.
///
/// Choosing a qualification fills the trade group and the name; choosing only a trade
/// group fills the name while it is empty. "A 0-ára csökkenés ... felróható?" is open only
/// while the trade has no support-affected headcount, and its date only while it is
/// answered yes. The indicator-report editors stay closed for contracts ending in "2005"
/// or beginning with "SZFP". Closing the window recomputes the inspection amounts and
/// brings the support targets (DT_KEPZSZAK) in line with the trades.
forms::DataEntryDeclaration declareS1Letsz(const ContractFlags &flags, P1DataModule &module);

/// The buttons that order the qualification list by code or by name.
inline const QString qualificationsByCodeButton = QStringLiteral("rbOKJ");
inline const QString qualificationsByNameButton = QStringLiteral("rbNev");

} // namespace zorvat::p1
