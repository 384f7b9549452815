#pragma once

#include "TextFieldEditor.h"

#include <QPointer>

class QAction;
class QCalendarWidget;

namespace zorvat::ui {

/// A date typed and shown as "yyyy.MM.dd", without a time part; emptied: NULL. The
/// button at its right end (and Alt+Down or F4) opens a calendar while the date can be
/// changed (the button shows only then); choosing a day there hands it over as if it had been typed.
class DateFieldEditor : public TextFieldEditor {
    Q_OBJECT

public:
    explicit DateFieldEditor(QWidget *parent = nullptr);

    /// Opens the calendar below the editor on the date shown (today when there is none);
    /// nothing happens while the editor is read-only.
    void openCalendar();
    /// The open calendar, or null.
    QCalendarWidget *calendar() const { return m_calendar; }
    /// The calendar button is shown only while the date can be changed.
    void setEditable(bool editable) override;

protected:
    QString textOf(const QVariant &value) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(const QDate &date);

    QAction *m_openCalendar = nullptr;
    QPointer<QCalendarWidget> m_calendar;
};

} // namespace zorvat::ui
