/*
 * Sets up the scheme's data module. The constructor attaches a save hook to qryIntezm that zeroes
 * the amounts of questions answered no, then adds one dataset per entry of the lookups table, with
 * that entry's SQL and tag. lookupNames() reads the same table, so its names come in the order the
 * datasets were added.
 */
#include "P1VoltDataModule.h"

namespace zorvat::p1volt {

namespace {

struct LookupDef {
    const char *name;
    const char *sql;
    db::DatasetTag tag;
};

const LookupDef lookups[] = {
    {"tblETKMOD", "select * from ETKMOD order by ID", db::DatasetTag::SchemeLookup},
    {"tblGYKSZOLGMOD", "select * from GYKSZOLGMOD order by ID", db::DatasetTag::SchemeLookup},
    {"tblVEGZETTSEG", "select * from VEGZETTSEG order by ID", db::DatasetTag::SchemeLookup},
    {"tblSZALLMOD", "select * from SZALLMOD order by ID", db::DatasetTag::SchemeLookup},
    {"tblMEGALLAPMOD", "select * from MEGALLAPMOD order by ID", db::DatasetTag::SchemeLookup},
    {"tblDOLGMINOS", "select * from DOLGMINOS order by ID", db::DatasetTag::SchemeLookup},
    {"tblSPECOKTTIP", "select * from SPECOKTTIP order by ID", db::DatasetTag::SchemeLookup},
    {"tblISKRGYKF", "select * from ISKRGYKF order by ID", db::DatasetTag::SchemeLookup},
    {"tblAFAVT", "select ID, NEV, SORSZAM from DT_KODOK where CSOPORT=15 order by ID", db::DatasetTag::SchemeLookup},
    {"tblTANMTIP", "select * from TANMTIP order by ID", db::DatasetTag::OnDemandLookup},
    {"tblTULAJDONTIP", "select * from TULAJDONTIP order by ID", db::DatasetTag::OnDemandLookup},
};

} // namespace

// A flag that is false or null (QVariant::toBool gives false) sets its amount to 0.0. For example,
// VOLTMPATAM false with MPATAMOSSZ 1500 saves MPATAMOSSZ as 0; a true flag leaves the amount as
// entered.
void zeroAmountsOfUnansweredQuestions(db::Dataset &intezm)
{
    const std::pair<const char *, const char *> pairs[] = {
        {"VOLTVIFIZ", "VIFIZOSSZ"}, {"VOLTMPATAM", "MPATAMOSSZ"}, {"VOLTSZKTERIT", "SZKTERITOSSZ"}};
    for (const auto &[flag, amount] : pairs)
        if (!intezm.value(QString::fromLatin1(flag)).toBool())
            intezm.setValue(QString::fromLatin1(amount), 0.0);
}

P1VoltDataModule::P1VoltDataModule(db::Database &database, UserDialogs &dialogs) : db::SchemeDataModule(database, dialogs)
{
    // The hook always returns ok, so this rule never stops a save.
    qryIntezm().setBeforePost([](db::Dataset &intezm) {
        zeroAmountsOfUnansweredQuestions(intezm);
        return Status::ok();
    });
    for (const LookupDef &l : lookups)
        addDataset(QString::fromLatin1(l.name), l.tag).setSql(QString::fromLatin1(l.sql));
}

P1VoltDataModule::~P1VoltDataModule() = default;

QStringList P1VoltDataModule::lookupNames()
{
    QStringList names;
    for (const LookupDef &l : lookups)
        names << QString::fromLatin1(l.name);
    return names;
}

} // namespace zorvat::p1volt
