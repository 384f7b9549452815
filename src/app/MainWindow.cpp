#include "MainWindow.h"

#include <db/GlobalData.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QVBoxLayout>

namespace zorvat::app {

MainWindow::MainWindow(db::GlobalData &global, QWidget *parent) : QMainWindow(parent), m_global(global)
{
    setWindowTitle(QApplication::applicationName());
    resize(900, 600);
    buildLabels();
    buildMenus();
}

QString MainWindow::versionLabelText(const QString &versionText, const QString &databaseName, bool *warn)
{
    const bool other = databaseName != QLatin1String("ZRV2011");
    if (warn)
        *warn = other;
    return other ? databaseName + QLatin1Char(' ') + versionText + QLatin1Char(' ') : versionText + QLatin1Char(' ');
}

void MainWindow::buildLabels()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(QString(), central));
    m_lbFeladat = new QLabel(central);
    m_lbFeladat->setWordWrap(true);
    layout->addWidget(m_lbFeladat);

    m_lbIntezmeny = new QLabel(central);
    m_lbIntezmeny->setAlignment(Qt::AlignCenter);
    m_lbIntezmeny->setWordWrap(true);
    QFont big = m_lbIntezmeny->font();
    big.setPointSize(20);
    big.setBold(true);
    m_lbIntezmeny->setFont(big);
    m_lbIntezmeny->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(m_lbIntezmeny, 1);

    layout->addWidget(new QLabel(QString(), central));
    bool warn = false;
    m_lbVersion = new QLabel(versionLabelText(m_global.session().versionText, m_global.database().config().databaseName, &warn), central);
    m_lbVersion->setAlignment(Qt::AlignRight);
    QFont bold = m_lbVersion->font();
    bold.setBold(true);
    m_lbVersion->setFont(bold);
    if (warn)
        m_lbVersion->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(m_lbVersion);

    m_lbFelhaszn = new QLabel(central);
    m_lbFelhaszn->setFont(bold);
    layout->addWidget(m_lbFelhaszn);
    setCentralWidget(central);
}

void MainWindow::buildMenus()
{
    QMenu *select = menuBar()->addMenu(QStringLiteral("&Kiválasztás"));
    select->addAction(QStringLiteral("Egy intézmény kiválasztása"));
    menuBar()->addMenu(QStringLiteral("Összesítés"));
    QMenu *service = menuBar()->addMenu(QStringLiteral("Szerviz"));
    service->addAction(QStringLiteral("Egyéb"), this, &MainWindow::showAbout);
    service->addSeparator();
    QAction *quit = service->addAction(QStringLiteral("Kilép"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
}

void MainWindow::showAbout()
{
    QMessageBox::about(this, QStringLiteral("Névjegy"),
                       QStringLiteral("<b>Zorvat 2011</b><br>Nadirka Kft.<br>%1").arg(m_global.session().versionText));
}

} // namespace zorvat::app
