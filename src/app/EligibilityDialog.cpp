#include "EligibilityDialog.h"

#include <schemes/p3/S3TamJogEll.h>

namespace zorvat::app {

ui::CheckTable eligibilityTable(const p3::S3TamJogEll &window)
{
    const p3::Eligibility &e = window.eligibility();
    ui::CheckTable t;
    t.caption = p3::S3TamJogEll::caption;
    t.above = {{QStringLiteral("cbTEAOR"), p3::S3TamJogEll::activityCaption, e.activityPasses}};
    t.columns = {p3::Eligibility::firstDate, p3::Eligibility::secondDate};
    t.rows = {{p3::S3TamJogEll::ratioRowCaption,
               {{QStringLiteral("cbArany1"), e.first.ratioText(), e.first.ratioPasses},
                {QStringLiteral("cbArany2"), e.second.ratioText(), e.second.ratioPasses}}},
              {p3::S3TamJogEll::headcountRowCaption,
               {{QStringLiteral("cbLetszam1"), e.first.headcountText(), e.first.headcountPasses},
                {QStringLiteral("cbLetszam2"), e.second.headcountText(), e.second.headcountPasses}}}};
    t.buttonCaption = p3::S3TamJogEll::okCaption;
    return t;
}

} // namespace zorvat::app
