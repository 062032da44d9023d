// The page "numbers": numeric edits with several display pictures (plain,
// money with a unit, a percentage, a range, read-only, disabled), currency
// edits, spin edits of each kind (a negative range, decimals, a time
// picker, read-only, disabled), date edits (four- and two-digit years,
// limits with a Monday start and both weekend days marked, a blank
// character, disabled) and a month calendar with its weekends marked. The
// calculator and the calendar open from the edits' buttons.
#include "ShowcasePages.h"

#include "sCurrEdit.h"
#include "sCurrencyEdit.h"
#include "sMonthCalendar.h"
#include "sSpinEdit.h"
#include "sTooledit.h"

namespace {

class TNumbersPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TNumbersPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        // The dates are the day the page opens, and around it.
        const TDateTime today = Date();
        Find<TsDateEdit>("DateFour")->SetDate(today);
        Find<TsDateEdit>("DateTwo")->SetDate(today - 40);
        Find<TsDateEdit>("DateBlanks")->SetDate(today + 12);
        Find<TsDateEdit>("DateDisabled")->SetDate(today);
        auto *limited = Find<TsDateEdit>("DateLimited");
        limited->SetMinDate(today - 30);
        limited->SetMaxDate(today + 30);
        limited->SetDate(today);
    }
};

const auto registered = RegisterShowcasePage<TNumbersPage>("numbers", "TNumbersPage");

} // namespace
