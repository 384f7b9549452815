#pragma once

#include <core/Result.h>

#include <QString>

namespace zorvat::db {
class Database;
}

/// The average headcounts of Program #1Volt per institution and qualification, read by the
/// headcount summaries over every institution. Two views, the same on both engines (a table
/// function of the classic database is a view here, filtered by the caller):
///
/// - OKJATLAGLETSZAM (INTEZM_ID, OKJ_ID, TANSZ, EM, EGYEB, OSSZ): per institution and
///   qualification of its group headcounts (EBTANULOLETSZ2) the average over the
///   declaration year 2007. The year's three periods are four months each (0 = January to
///   April, 1 = May to August, 2 = September to December), so the average of a category is
///   (sum of period 0 + sum of period 1 + sum of period 2) / 3, rounded to 2 decimals:
///   - TANSZ: trainees under a student contract (TANSZERZ; the shortage-trade figure
///     HIANYSZAK is part of it and is not added);
///   - EM: students under a cooperation agreement (EMHALLGATO);
///   - EGYEB: every other category: SZAKMUNK, SZAKKOZEP, CSAKOSSZEF (periods 0 and 1),
///     HALLGATO and KIEGKEPZ; the special-training figures (SPECOKT2X, SPECOKT3X) count
///     the same trainees again and are left out;
///   - OSSZ: TANSZ + EM + EGYEB, each averaged unrounded and the total rounded.
///   Empty figures count as 0. A caller takes one institution with "where INTEZM_ID = ...".
/// - OI_OKJATLAGLETSZAM (OKJ_ID, TANSZ, EM, EGYEB, OSSZ): the rows of OKJATLAGLETSZAM of the
///   inspected Program #1Volt institutions (contract number SZERZSZ1 set, at least one
///   declaration line to check, i.e. not computed, and at least one line checked) added up
///   per qualification.
namespace zorvat::p1volt {

/// Creates (or re-creates) the two views.
Status createHeadcountAverageViews(db::Database &database);

/// The view SQL texts.
QString headcountAveragesSql();
QString inspectedHeadcountAveragesSql();

} // namespace zorvat::p1volt
