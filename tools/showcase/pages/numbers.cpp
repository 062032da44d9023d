// The page "numbers": numeric edits with several display pictures (plain,
// money with a unit, a percentage, a range, read-only, disabled), currency
// edits, spin edits of each kind (a negative range, decimals, a time
// picker, read-only, disabled), date edits (four- and two-digit years,
// limits with a Monday start and both weekend days marked, a blank
// character, disabled) and a month calendar with its weekends marked, in a
// red that reads in each skin. The calculator and the calendar open from the
// edits' buttons.
#include "ShowcasePages.h"

#include "ekUtils.h"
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

    // The weekend days in a red that reads on the calendar's face in each
    // skin: pure red moved toward black on a light face and toward white
    // on a dark one until it stands 7 : 1 from the face (pure red is about
    // 3 : 1 on a dark face, 4 : 1 on a white one).
    void SkinChanged() override
    {
        TSectionColours panel;
        const TColor face = ColorToRGB(SectionColours("PANEL", panel) ? panel.Face : TColor(clBtnFace));
        const TColor away = RelativeLuminance(face) > 0.18 ? TColor(clBlack) : TColor(clWhite);
        TColor weekend = clRed;
        for (int step = 1; step <= 20 && ContrastRatio(weekend, face) < 7.0; ++step)
            weekend = ChangeColor(clRed, away, step / 20.0);
        Find<TsMonthCalendar>("Calendar")->SetWeekendColor(weekend);
        Find<TsDateEdit>("DateLimited")->SetWeekendColor(weekend);
    }
};

const auto registeredNumbersPage = RegisterShowcasePage<TNumbersPage>("numbers", "TNumbersPage");

} // namespace
