/*
 * Registers Program #3's lookup datasets from one table of names and SQL, so the constructor and
 * lookupNames agree on names and order.
 */
#include "P3DataModule.h"

namespace zorvat::p3 {

namespace {

struct LookupDef {
    const char *name;
    const char *sql;
};

// Each entry pairs a dataset name with its SQL. The array order is the order in which datasets are
// added and names are reported.
const LookupDef lookups[] = {
    {"tblAFAVT", "select ID, NEV, SORSZAM from DT_KODOK where CSOPORT=15 order by ID"},
    {"tblTEAOR", "select ID, NEV, SZULO from TEAOR order by ID"},
    {"tblELKNYILVMOD", "select ID, NEV from DT_KODOK where CSOPORT=10 order by ID"},
    {"tblAVBELTOK", "select ID, NEV from DT_KODOK where CSOPORT=5 order by ID"},
    {"tblHIANYOK", "select ID, NEV from FT_KODOK where CSOPORT=1 order by ID"},
    {"tblSZLAKAPCS", "select ID, NEV from FT_KODOK where CSOPORT=2 order by ID"},
    {"tblMEGALLMOD", "select ID, NEV from FT_KODOK where CSOPORT=3 order by ID"},
    {"tblESZKHIANY", "select ID, NEV from FT_KODOK where CSOPORT=4 order by ID"},
    {"tblEVFOLY", "select ID, NEV from FT_KODOK where CSOPORT=5 order by ID"},
};

} // namespace

P3DataModule::P3DataModule(db::Database &database, UserDialogs &dialogs) : db::SchemeDataModule(database, dialogs)
{
    // Each lookup is added with the SchemeLookup tag and its SQL.
    for (const LookupDef &l : lookups)
        addDataset(QString::fromLatin1(l.name), db::DatasetTag::SchemeLookup).setSql(QString::fromLatin1(l.sql));
}

P3DataModule::~P3DataModule() = default;

QStringList P3DataModule::lookupNames()
{
    QStringList names;
    for (const LookupDef &l : lookups)
        names << QString::fromLatin1(l.name);
    return names;
}

} // namespace zorvat::p3
