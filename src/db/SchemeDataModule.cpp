/*
 * Holds a scheme's datasets in the order they were added, each with a tag that decides whether
 * opening and closing for the current institution touches it. openForInstitution shows a status
 * box, calls the beforeOpenForInstitution hook, then reopens Institution datasets with IntId set
 * and reopens SchemeLookup datasets. closeForInstitution also closes OnDemandLookup ones.
 * qryIntezm is kept apart from the entries and is handled only by closeIntezm and reopenIntezm.
 * Lookups by name ignore case.
 */
#include "SchemeDataModule.h"

namespace zorvat::db {

SchemeDataModule::SchemeDataModule(Database &database, UserDialogs &dialogs)
    : m_database(database), m_dialogs(dialogs), m_qryIntezm(std::make_unique<Dataset>(database))
{
    m_qryIntezm->setSql(QStringLiteral("select * from INTEZM where ID=:IntId"));
    m_qryIntezm->setUpdateTable(QStringLiteral("INTEZM"));
}

SchemeDataModule::~SchemeDataModule() = default;

void SchemeDataModule::closeIntezm()
{
    m_qryIntezm->close();
}

Status SchemeDataModule::reopenIntezm(int institutionId)
{
    // Closed first, so the new IntId takes effect when it is opened again.
    m_qryIntezm->close();
    m_qryIntezm->setParameter(QStringLiteral("IntId"), institutionId);
    return m_qryIntezm->open();
}

Status SchemeDataModule::openForInstitution(int institutionId)
{
    m_dialogs.showStatus(QStringLiteral("Intézmény törzsadatok megnyitása..."));
    // The hook runs before any dataset is closed, so parameters it sets are in place when each is
    // opened.
    beforeOpenForInstitution(institutionId);
    Status result;
    for (Entry &e : m_entries) {
        if (e.tag == DatasetTag::Institution) {
            e.dataset->close();
            e.dataset->setParameter(QStringLiteral("IntId"), institutionId);
        } else if (e.tag == DatasetTag::SchemeLookup) {
            e.dataset->close();
        } else {
            continue;
        }
        // The first failure stops the loop: entries after it keep their previous state, and the
        // status box is still hidden below.
        if (Status s = e.dataset->open(); !s) {
            result = Error{QStringLiteral("%1: %2").arg(e.name, s.message())};
            break;
        }
    }
    m_dialogs.hideStatus();
    return result;
}

void SchemeDataModule::closeForInstitution()
{
    m_dialogs.showStatus(QStringLiteral("Intézmény törzsadatok zárása..."));
    for (Entry &e : m_entries)
        if (e.tag == DatasetTag::Institution || e.tag == DatasetTag::SchemeLookup || e.tag == DatasetTag::OnDemandLookup)
            e.dataset->close();
    m_dialogs.hideStatus();
}

Dataset &SchemeDataModule::addDataset(const QString &name, DatasetTag tag)
{
    // The vector may move its entries, but each Dataset lives in its own unique_ptr, so the
    // returned reference stays valid.
    m_entries.push_back(Entry{name, tag, std::make_unique<Dataset>(m_database)});
    return *m_entries.back().dataset;
}

Dataset *SchemeDataModule::dataset(const QString &name) const
{
    // With duplicate names, the first added one wins.
    for (const Entry &e : m_entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.dataset.get();
    return nullptr;
}

DatasetTag SchemeDataModule::tagOf(const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.tag;
    // An unknown name reports Other, the same as a dataset that really has that tag.
    return DatasetTag::Other;
}

QStringList SchemeDataModule::datasetNames() const
{
    QStringList names;
    for (const Entry &e : m_entries)
        names << e.name;
    return names;
}

} // namespace zorvat::db
