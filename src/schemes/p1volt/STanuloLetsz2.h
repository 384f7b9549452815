#pragma once

#include "S1Dolgozo.h"

#include <core/Clipboard.h>
#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <memory>

namespace zorvat::p1volt {

/// One line of the day reconciliation: an instructor whose practical-training days summed
/// over all groups disagree with his own record, or add up to more than 251.
struct DayMismatch {
    QString name;
    int recorded0 = 0, recorded1 = 0, recorded2 = 0; ///< MUNKANAPSZ0..2, empty as 0
    int groups0 = 0, groups1 = 0, groups2 = 0;       ///< the days of his groups
};

/// qryMNapEll: the instructors of the institution whose days in the groups (as instructor
/// 1, 2 or 3, each row counted) differ from their MUNKANAPSZ0..2 in any period, or exceed
/// 251 in total; by name.
Result<QList<DayMismatch>> dayMismatches(db::Database &database, int institutionId);
/// The reconciliation text: per instructor "NEV: rec0-grp0; rec1-grp1; rec2-grp2" and a
/// carriage return.
QString dayMismatchText(const QList<DayMismatch> &mismatches);

/// "Tanulói, hallgatói létszám csoportonként" (TfrmSTanuloLetsz2): the trainees of every
/// teaching group and trade in three periods (0: 2006/2007 II. félév until 30 April, 1:
/// from 1 May, 2: 2007/2008 I. félév), the group's instructors with their practical-training
/// days, its special-training relation and its deviation from the general group size.
///
/// While a row is edited: the group size follows the students (8 or 15) unless it deviates
/// from the rule; the "2x"/"3x" editors follow the special-training type and the "3x" figures
/// of a "3x" group are the sums of the period; a row holds either periods 0 and 1 or period
/// 2, so the first figure of one side zeroes and closes the other. A save runs twelve
/// checks in order (the type, the first instructor, each instructor's days against the
/// institution's working days and his own, two questions that stop the save quietly, the
/// special-training and total headcounts, the shortage trade); rows are found again by
/// their ID, so two rows of one group and trade stay two rows.
///
/// Closing lists, on the clipboard and in a question, the instructors whose days over all
/// groups disagree with their own record; answering Yes keeps the window open.
class STanuloLetsz2 : public forms::DataEntryController {
public:
    STanuloLetsz2(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                  Clipboard &clipboard, QObject *parent = nullptr);
    ~STanuloLetsz2() override;

    static const QString instructorsButton; ///< "Oktatók"
    static const QString groupsButton;      ///< "Csoportok"

    const WorkingDayLimits &limits() const;
    /// The buttons: the instructors' (or the groups') list, then its lookups read again.
    Status openInstructors();
    Status openGroups();

    struct State;

protected:
    Status opened() override;
    Status beforePost(forms::FormRecord &record) override;
    bool canClose() override;

private:
    STanuloLetsz2(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                  Clipboard &clipboard, std::shared_ptr<State> state, QObject *parent);
    Status checkInstructorDays(forms::FormRecord &r);
    Result<bool> isShortageTrade(const QString &trade);

    forms::WindowOpener &m_opener;
    Clipboard &m_clipboard;
    std::shared_ptr<State> m_state;
};

} // namespace zorvat::p1volt
