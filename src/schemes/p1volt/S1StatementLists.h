#pragma once

#include <forms/DataEntryDeclaration.h>

namespace zorvat::forms {
class WindowOpener;
}

namespace zorvat::p1volt {

/// The detail lists of the Program #1Volt institution statement: small lists of the
/// current institution's rows, each saved on its own, independently of the statement.
/// After a save the list is read again with the saved row current (found by its ID).

/// "Eltérő székhelyű tanműhelyek és szállítási módok részletezése" (TfrmSElteroTMSzekh):
/// TANMLETSZ by workshop name. "Tanműhelyek" (while a row is edited) opens the workshop
/// list through the opener and reads the workshop lookup again.
forms::DataEntryDeclaration declareSElteroTMSzekh(forms::WindowOpener &opener);
/// "2007-ben MPA képzési alaprészből kapott támogatások részletezése" (TfrmSMPATam).
forms::DataEntryDeclaration declareSMPATam();
/// "Szakképzéssel összefüggő térítések részletezése" (TfrmSSZKTerit).
forms::DataEntryDeclaration declareSSZKTerit();
/// "2006. évi szintvizsgák részletezése" (TfrmSSzintvizsga), by date.
forms::DataEntryDeclaration declareSSzintvizsga();
/// "Ideiglenes átirányítások részletezése" (TfrmSIdeiglAtir), by profession.
forms::DataEntryDeclaration declareSIdeiglAtir();

/// The kinds of the other trainings (ISKRGYK.TIPUS).
namespace iskrGyk {
inline constexpr int other = 1; ///< "Egyéb képzések szakmánkénti részletezése"
inline constexpr int adult = 2; ///< "Felnőttképzések szakmánkénti részletezése"
} // namespace iskrGyk

/// TfrmSIskrGyk: the trainings of one kind (1 or 2) per profession, with the caption of
/// the button that opened it. A new row gets the kind and "counted in the declaration's
/// headcount" off; the teaching group can be chosen only when it is on, and a save without
/// it clears the group. Kind 2 has no group, no such check box and no "Csoportok".
forms::DataEntryDeclaration declareSIskrGyk(int type, const QString &caption, forms::WindowOpener &opener);
/// "A bevallás elküldése és a helyszíni ellenőrzés időpontja között változtak-e a
/// gazdálkodó szervezet adatai" (TfrmS1AdatValt), in entry order.
forms::DataEntryDeclaration declareS1AdatValt();
/// "Nem a gyakorlati képzés érdekében felmerült anyagköltségek" (TfrmS1AGKGYK): the rows
/// of AGKGYK, which it also writes (the rows it lists are the rows it saves).
forms::DataEntryDeclaration declareS1AGKGYK();

} // namespace zorvat::p1volt
