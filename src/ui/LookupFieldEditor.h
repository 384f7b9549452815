#pragma once

#include "FieldEditor.h"

#include <QComboBox>
#include <QPointer>
#include <functional>

namespace zorvat::db {
class Dataset;
class DatasetModel;
} // namespace zorvat::db

namespace zorvat::forms {
struct LookupSource;
}

namespace zorvat::ui {

/// A lookup combo box: it shows the lookup's NEV and stores its ID. The dropped-down list
/// has no header, shows 12 rows and is as wide as its content (several columns when the
/// lookup lists several). Delete empties it. While the record is not edited it cannot be
/// dropped down or changed.
class LookupFieldEditor : public QComboBox, public FieldEditor {
    Q_OBJECT

public:
    LookupFieldEditor(db::Dataset &lookup, const forms::LookupSource &source, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void showValue(const QVariant &value) override;
    void setEditable(bool editable) override { m_editable = editable; }
    bool isEditable() const override { return m_editable; }

    /// The key of a list row (a null QVariant for none).
    QVariant keyAt(int row) const;
    /// The row of a key; -1 when it is not listed.
    int rowOf(const QVariant &key) const;

    /// Which rows the dropped-down list offers (all when unset); the others stay in the list
    /// for showing a stored value, but cannot be chosen.
    void setRowFilter(std::function<bool(int row)> offered) { m_offered = std::move(offered); }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointer<db::Dataset> m_lookup;
    db::DatasetModel *m_model;
    int m_keyField = -1;
    bool m_editable = false;
    std::function<bool(int row)> m_offered;
};

} // namespace zorvat::ui
