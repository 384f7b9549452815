// Program #3: the eligibility check, the inspection report and the notes window.
#include "ReportCommands.h"
#include "SchemeCommands.h"

#include <core/OfficeDocumentPrinter.h>
#include <db/GlobalData.h>
#include <docgen/NotesListController.h>
#include <schemes/p3/Feljegyzes3Report.h>
#include <schemes/p3/S3TamJogEll.h>
#include <ui/DesktopDocumentOpener.h>
#include <ui/NotesListWindow.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvat::app {

namespace {

bool institutionChosen(db::GlobalData &global)
{
    if (global.session().institutionId < 0 || !global.tblIntezm().isOpen()) {
        global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
        return false;
    }
    return true;
}

// A read-only box of a check: ticked and green when it passes, red otherwise.
QCheckBox *checkBox(const QString &text, bool passes, const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(passes);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(passes ? QStringLiteral("color: #007a00;") : QStringLiteral("color: #c00000;"));
    return box;
}

} // namespace

/// "Támogatás igénybevételére való jogosultság ellenőrzés": the checks of S3TamJogEll as a
/// small table of read-only boxes and "Rendben" (also Enter and Esc).
class EligibilityDialog : public QDialog {
public:
    EligibilityDialog(p3::S3TamJogEll &window, UserDialogs &dialogs, QWidget *parent) : QDialog(parent), m_window(window), m_dialogs(dialogs)
    {
        setWindowTitle(p3::S3TamJogEll::caption);
        const p3::Eligibility &e = window.eligibility();
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(checkBox(p3::S3TamJogEll::activityCaption, e.activityPasses, QStringLiteral("cbTEAOR"), this));
        auto *grid = new QGridLayout;
        grid->addWidget(new QLabel(p3::Eligibility::firstDate, this), 0, 1);
        grid->addWidget(new QLabel(p3::Eligibility::secondDate, this), 0, 2);
        grid->addWidget(new QLabel(p3::S3TamJogEll::ratioRowCaption, this), 1, 0);
        grid->addWidget(new QLabel(p3::S3TamJogEll::headcountRowCaption, this), 2, 0);
        grid->addWidget(checkBox(e.first.ratioText(), e.first.ratioPasses, QStringLiteral("cbArany1"), this), 1, 1);
        grid->addWidget(checkBox(e.second.ratioText(), e.second.ratioPasses, QStringLiteral("cbArany2"), this), 1, 2);
        grid->addWidget(checkBox(e.first.headcountText(), e.first.headcountPasses, QStringLiteral("cbLetszam1"), this), 2, 1);
        grid->addWidget(checkBox(e.second.headcountText(), e.second.headcountPasses, QStringLiteral("cbLetszam2"), this), 2, 2);
        grid->setHorizontalSpacing(24);
        layout->addLayout(grid);
        auto *buttons = new QDialogButtonBox(this);
        QPushButton *ok = buttons->addButton(p3::S3TamJogEll::okCaption, QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("btnRendben"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &EligibilityDialog::confirm);
        layout->addWidget(buttons);
    }

    void confirm()
    {
        if (Status s = m_window.confirm(); !s)
            m_dialogs.showError(s.message());
        QDialog::accept();
    }

protected:
    void reject() override { confirm(); } // Esc is "Rendben" too

private:
    p3::S3TamJogEll &m_window;
    UserDialogs &m_dialogs;
};

void registerP3DocCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    db::GlobalData &global = environment.global;
    registry.add(commands::p3Eligibility, [&environment, &global](const CommandContext &context) {
        if (!institutionChosen(global) || !environment.modules.program3)
            return;
        db::Dataset &row = global.tblIntezm();
        if (auto message = p3::S3TamJogEll::menuMessage(row.value(QStringLiteral("FT_TAMJOG")).toBool(),
                                                        row.value(QStringLiteral("FT_TAMJOG2")).toBool())) {
            global.dialogs().showInformation(*message);
            return;
        }
        db::SchemeDataModule &module = *environment.modules.program3;
        const int institutionId = global.session().institutionId;
        if (!module.qryIntezm().isOpen())
            if (Status s = module.reopenIntezm(institutionId); !s) {
                global.dialogs().showError(s.message());
                return;
            }
        p3::S3TamJogEll window(global.database(), institutionId, module.qryIntezm(), global.dialogs(),
                               [&global] { return global.tblIntezm().refresh(); });
        if (Status s = window.open(); !s) {
            global.dialogs().showError(s.message());
            return;
        }
        EligibilityDialog dialog(window, global.dialogs(), context.owner);
        dialog.exec();
    });
    registry.add(commands::p3InspectionReport, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("HelyszEllJk3"), CommandContext{context.owner, 0, context.caption}, opener);
    });
    registry.add(commands::p3Notes, [&global](const CommandContext &context) {
        UserDialogs &dialogs = global.dialogs();
        if (global.session().institutionId < 0) {
            dialogs.showError(QStringLiteral("Előbb válasszon intézményt!"));
            return;
        }
        docgen::NotesListController notes(p3::p3NotesList(), docgen::ReportContext::fromGlobal(global), dialogs);
        if (Status s = notes.open(); !s) {
            dialogs.showError(s.message());
            return;
        }
        ui::DesktopDocumentOpener opener;
        OfficeDocumentPrinter printer;
        ui::NotesListWindow window(notes, dialogs, opener, printer, context.owner);
        window.exec();
    });
}

} // namespace zorvat::app
