/*
 * A tool dialog with a title but no title-bar buttons, a wait cursor and one centred label whose
 * text setMessage replaces.
 */
#include "StatusBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zorvat::ui {

StatusBox::StatusBox(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_label(new QLabel(QStringLiteral("Open database..."), this))
{
    setWindowTitle(QStringLiteral("Program status"));
    setCursor(Qt::WaitCursor);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(m_label);
    // Sized first, so width() and height() are final when the box is centred on the primary
    // screen: a 1920-wide screen and a 370-wide box give a left edge of 775.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void StatusBox::setMessage(const QString &message)
{
    m_label->setText(message);
}

QString StatusBox::message() const
{
    return m_label->text();
}

} // namespace zorvat::ui
