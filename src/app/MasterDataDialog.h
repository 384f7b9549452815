#pragma once

#include "SchemeModules.h"

#include <core/Result.h>
#include <session/MasterDataEditor.h>

#include <QDialog>
#include <QHash>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zorvat::db {
class GlobalData;
}

namespace zorvat::app {

/// "Intézmény adatok": the current institution's common master data, edited in place.
class MasterDataDialog : public QDialog {
    Q_OBJECT
public:
    MasterDataDialog(db::GlobalData &global, SchemeModules &modules, QWidget *parent = nullptr);
    ~MasterDataDialog() override;

    /// Fills the lookups and puts the row into edit state.
    Status prepare();

private:
    QLineEdit *addText(const QString &field);
    QComboBox *addLookup(const QString &field);
    void fillCombo(QComboBox *combo, const QList<QPair<int, QString>> &rows);
    void loadValues();
    void storeValues();
    void confirm();

    db::GlobalData &m_global;
    std::unique_ptr<session::MasterDataEditor> m_editor;
    QHash<QString, QLineEdit *> m_texts;
    QCheckBox *m_afavjog = nullptr;
    QComboBox *m_form = nullptr;
    QComboBox *m_bookkeeping = nullptr;
    QComboBox *m_region = nullptr;
};

} // namespace zorvat::app
