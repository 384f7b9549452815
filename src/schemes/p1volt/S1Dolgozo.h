#pragma once

#include <forms/DataEntryController.h>

#include <QDate>
#include <memory>

namespace zorvat::p1volt {

/// The institution's working-day limits per period (BEVIDOHOMNAP kind 1) and its
/// declaration period.
struct WorkingDayLimits {
    int days0 = 0, days1 = 0, days2 = 0;
    QDate periodStart; ///< BEVIDOKEZD; invalid when empty
    QDate periodEnd;   ///< BEVIDOVEG
    int total() const { return days0 + days1 + days2; }
    int of(int period) const { return period == 0 ? days0 : period == 1 ? days1 : days2; }
};

Result<WorkingDayLimits> readWorkingDayLimits(db::Database &database, int institutionId);

/// "Oktatók" (TfrmS1Dolgozo): the institution's instructors and other employees. A new one
/// is employed with 8 hours a day and the institution's working days in every period;
/// without employment the hours are 0, "Főállású?" off and the days empty; capacity 3 has
/// no days. Saving checks the hours, the change of employment against a non-default
/// declaration period, and the days against the institution's working days.
class S1Dolgozo : public forms::DataEntryController {
public:
    S1Dolgozo(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent = nullptr);
    ~S1Dolgozo() override;

    const WorkingDayLimits &limits() const;

    struct State;

protected:
    Status opened() override;

private:
    S1Dolgozo(db::Database &database, const Session &session, UserDialogs &dialogs, std::shared_ptr<State> state, QObject *parent);
    std::shared_ptr<State> m_state;
};

} // namespace zorvat::p1volt
