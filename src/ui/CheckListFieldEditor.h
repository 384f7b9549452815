#pragma once

#include "FieldEditor.h"

#include <QListWidget>

namespace zorvat::ui {

/// A code group's items with check boxes, stored as a bit set in one integer field: item
/// i is bit i. Bits beyond the items are kept when an item is switched.
class CheckListFieldEditor : public QListWidget, public FieldEditor {
    Q_OBJECT

public:
    explicit CheckListFieldEditor(QWidget *parent = nullptr);

    /// The item texts, in the group's order.
    void setItems(const QStringList &items);

    QWidget *widget() override { return this; }
    void showValue(const QVariant &value) override;
    void setEditable(bool editable) override;
    bool isEditable() const override { return m_editable; }

private:
    void itemSwitched(QListWidgetItem *item);

    qint64 m_bits = 0;
    bool m_editable = false;
    bool m_showing = false;
};

} // namespace zorvat::ui
