#pragma once

#include <core/Result.h>
#include <core/UserDialogs.h>
#include <db/SchemeDataModule.h>

namespace zorvat::p3 {

/// The data module of Program #3 (TdmMain3S): the current institution's row (qryIntezm,
/// with the suffix-33 and FT_ columns; saving it does nothing more than the save) and the
/// scheme's lookups.
///
/// Datasets, in the order openForInstitution() opens them, all SchemeLookup and each an
/// ID/NEV list in ID order: tblAFAVT (DT_KODOK group 15, with SORSZAM), tblTEAOR (TEAOR,
/// with SZULO), tblELKNYILVMOD (DT_KODOK group 10), tblAVBELTOK (DT_KODOK group 5), and
/// FT_KODOK's groups: tblHIANYOK (1), tblSZLAKAPCS (2), tblMEGALLMOD (3), tblESZKHIANY (4)
/// and tblEVFOLY (5).
class P3DataModule : public db::SchemeDataModule {
public:
    P3DataModule(db::Database &database, UserDialogs &dialogs);
    ~P3DataModule() override;

    /// The names of the lookup datasets, in their opening order.
    static QStringList lookupNames();
};

} // namespace zorvat::p3
