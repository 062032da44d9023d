// Pictures of the numeric, spin and date edits, the month calendar and the
// two popups in every skin the program ships (test-output/numbers_<skin>*.png),
// with the skin's text read back where it must stand out.
#include <gtest/gtest.h>

#include "GalleryShots.h"
#include "NumbersTestSupport.h"
#include "sCalcUnit.h"
#include "sCurrEdit.h"
#include "sCurrencyEdit.h"
#include "sMonthCalendar.h"
#include "sPopupClndr.h"
#include "sSpinEdit.h"
#include "sTooledit.h"

using namespace numbers;

namespace {
// Creates a control owned and parented by Form, so the form frees it and callers keep plain
// pointers. AfterConstruction is called by hand because a plain new does not run it.
template <class T> T *Put(TForm *Form, int X, int Y, int W, int H)
{
    auto *c = new T(Form);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, H);
    c->SetParent(Form);
    return c;
}
} // namespace

TEST(NumbersGallery, EveryFamilyInEveryShippedSkin)
{
    PrivateApplication app;
    // Fixes today's date, so the calendar pictures do not change with the day of the run.
    TFixedToday today(2026, 8, 14);
    // Fixes the separators and the date picture whatever the machine's regional settings. It must
    // outlive the loop over the skins, as the controls are created inside it.
    TScopedLocale locale('.', ',', "dd.MM.yyyy", '.');
    gallery::EachShippedSkin("numbers", 500, 250, [](gallery::GalleryShot &Shot) {
        TForm *f = Shot.Form();
        auto *calc = Put<TsCalcEdit>(f, 10, 10, 150, 21);
        calc->SetValue(1234567.891);
        auto *money = Put<TsCalcEdit>(f, 10, 38, 150, 21);
        money->SetDisplayFormat("#,##0.00 \"EUR\";-#,##0.00 \"EUR\"");
        money->SetValue(-2500.5);
        Put<TsCurrencyEdit>(f, 10, 66, 150, 21)->SetValue(19.99);
        auto *spin = Put<TsSpinEdit>(f, 180, 10, 110, 21);
        // The range goes in before the value, so -15 is already allowed when it is set.
        spin->SetMinValue(-50);
        spin->SetMaxValue(50);
        spin->SetValue(-15);
        Put<TsDecimalSpinEdit>(f, 180, 38, 110, 21)->SetValue(-1.75);
        Put<TsTimePicker>(f, 180, 66, 110, 21)->SetValue(EncodeTime(16, 30, 5, 0));
        auto *date = Put<TsDateEdit>(f, 10, 100, 110, 21);
        date->SetDate(EncodeDate(2026, 8, 14));
        auto *disabled = Put<TsDateEdit>(f, 10, 128, 110, 21);
        disabled->SetDate(EncodeDate(2026, 1, 2));
        disabled->SetEnabled(false);
        auto *cal = Put<TsMonthCalendar>(f, 300, 10, 190, 150);
        cal->SetStartOfWeek(dowMonday);
        cal->SetWeekends(TDaysOfWeek{dowSaturday, dowSunday});
        cal->SetCalendarDate(EncodeDate(2026, 8, 14));
        // Saved before the popups open, so they cannot cover the form in its picture.
        Shot.Save();

        // The popups, each photographed where it opened.
        calc->DoClick();
        // A popup that did not open gives null here and is left out without failing the test.
        if (TWinControl *p = calc->PopupWindow()) {
            gallery::Settle(p->Handle());
            edits::SaveWindowPicture(p->Handle(), "numbers_" + Shot.Skin() + "_calculator");
            static_cast<TsCalcForm *>(p)->Close();
        }
        date->DoClick();
        if (TWinControl *p = date->PopupWindow()) {
            gallery::Settle(p->Handle());
            edits::SaveWindowPicture(p->Handle(), "numbers_" + Shot.Skin() + "_calendar");
            // The month names count from 0, so index 7 is August, the month of the date set above.
            EXPECT_EQ(static_cast<TsPopupCalendar *>(p)->sMonthCalendar1->TitleBar()->Caption(),
                      FormatSettings.LongMonthNames[7] + " 2026");
            static_cast<TsPopupCalendar *>(p)->Close();
        }
        // Waits up to a second for both popups to go before the next skin.
        PumpUntil([&] { return !calc->PopupWindow() && !date->PopupWindow(); }, 1000);
    });
}
