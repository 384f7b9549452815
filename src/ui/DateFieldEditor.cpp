/*
 * Edits a date as text, with a trailing calendar button and a popup calendar. Stored values become
 * text through formats::formatDate, and a QDateTime keeps only its date part. The button, Alt+Down
 * and F4 all call openCalendar, which builds a new popup QCalendarWidget each time and keeps it in
 * a guarded pointer. Picking a day closes the popup, writes the formatted date, marks the text
 * modified and hands it over through commitPending, so a picked day takes the same path as a typed
 * one.
 */
#include "DateFieldEditor.h"

#include <core/Formats.h>

#include <QAction>
#include <QCalendarWidget>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

namespace zorvat::ui {

namespace {

// A small calendar sheet drawn in the palette's text colour (no icon theme is needed).
QIcon calendarIcon(const QColor &color)
{
    // The sheet is an outline with a filled three-pixel top strip and a 4-by-3 grid of two-pixel
    // dashes, at x 3, 6, 9, 12 and y 7, 9, 11; the transparent fill lets only these show.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(color);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(1, 2, 14, 3, color);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            p.fillRect(3 + column * 3, 7 + row * 2, 2, 1, color);
    return QIcon(pixmap);
}

} // namespace

DateFieldEditor::DateFieldEditor(QWidget *parent) : TextFieldEditor(parent)
{
    setPlaceholderText(QStringLiteral("éééé.hh.nn"));
    setMaxLength(10);
    m_openCalendar = addAction(calendarIcon(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    m_openCalendar->setToolTip(QStringLiteral("Naptár (Alt+Le)"));
    connect(m_openCalendar, &QAction::triggered, this, &DateFieldEditor::openCalendar);
    // Ten digits and dots in the program's font, the calendar button and a little room.
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00")) + 48);
}

QString DateFieldEditor::textOf(const QVariant &value) const
{
    if (value.isNull())
        return QString();
    // A QDateTime is cut to its date, so a time never shows; any other type goes through toDate.
    if (value.typeId() == QMetaType::QDateTime)
        return formats::formatDate(value.toDateTime().date());
    return formats::formatDate(value.toDate());
}

void DateFieldEditor::setEditable(bool editable)
{
    TextFieldEditor::setEditable(editable);
    // Closing an open popup when editing ends stops a day from being picked into a locked field,
    // and choose checks isReadOnly as well.
    m_openCalendar->setVisible(editable);
    if (!editable && m_calendar)
        m_calendar->close();
}

void DateFieldEditor::keyPressEvent(QKeyEvent *event)
{
    // The key is consumed here and never reaches the text editor.
    if ((event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) || event->key() == Qt::Key_F4) {
        openCalendar();
        return;
    }
    TextFieldEditor::keyPressEvent(event);
}

void DateFieldEditor::openCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // Any earlier popup is closed and the pointer cleared before a new one is built, so at most
    // one calendar belongs to the editor.
    if (m_calendar)
        m_calendar->close();
    m_calendar.clear();
    auto *calendar = new QCalendarWidget(this);
    // As a popup it closes on a click outside it, and WA_DeleteOnClose then deletes it, which
    // clears the QPointer.
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setObjectName(QStringLiteral("dateCalendar"));
    calendar->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Text that parseDate rejects opens the calendar on today's date.
    const std::optional<QDate> shown = formats::parseDate(text());
    calendar->setSelectedDate(shown ? *shown : QDate::currentDate());
    // Both activated and clicked lead to choose, so a single click is enough to pick a day.
    connect(calendar, &QCalendarWidget::activated, this, &DateFieldEditor::choose);
    connect(calendar, &QCalendarWidget::clicked, this, &DateFieldEditor::choose);
    m_calendar = calendar;
    calendar->adjustSize();
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
    calendar->setFocus();
}

void DateFieldEditor::choose(const QDate &date)
{
    if (m_calendar) {
        m_calendar->close(); // deleted once the event loop runs again
        m_calendar.clear();
    }
    // The popup is closed even when the date is then refused.
    if (isReadOnly())
        return;
    setText(formats::formatDate(date));
    setModified(true);
    setFocus();
    commitPending();
}

} // namespace zorvat::ui
