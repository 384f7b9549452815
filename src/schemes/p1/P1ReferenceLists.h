#pragma once

#include <forms/DataEntryDeclaration.h>

/// The registers the Program #1 windows only read, kept up to date by hand: the
/// qualifications (OKJ) and the trade groups (SZMCSOP). Neither list belongs to an
/// institution, and their keys are typed in: the database's keys decide what is accepted.
namespace zorvat::p1 {

/// "OKJ karbantartó": the qualifications with their trade group.
forms::DataEntryDeclaration declareSOKJKarb();
/// "Szakmacsoport karbantartó": the trade groups with their professional field.
forms::DataEntryDeclaration declareSSzmcsopKarb();

} // namespace zorvat::p1
