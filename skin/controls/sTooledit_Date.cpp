/*
 * Keeps a date as the formatted text of a masked edit, with a drop-down calendar beside it. The
 * text is the only store: Date parses it with the current display format and SetDate writes it
 * back after applying the limits, so the format must not change between the two without a
 * conversion. UpdateMask does that conversion and is called when the year digits, the blank
 * character or the system's date settings change. Setters that concern the calendar go through
 * UpdatePopup, which copies the settings into the calendar if one exists. Typed text is checked
 * when the edit loses the focus.
 */
#include "sTooledit_Date.h"

#include <cmath>
#include "Forms.h"
#include "TypInfo.h"
#include "sDateUtils.h"
#include "sMessages.h"
#include "sPopupClndr.h"
#include "sSkinManager.h"
#include "sSpinEdit.h"
#include "sVclUtils.h"

namespace {
constexpr int CustomDateEditCategory = 137;
constexpr int DateEditCategory = 140;

// The text holds nothing but blanks, the blank character and separators.
bool BlankDateText(const String &Text, char Blanks)
{
    // An untouched mask such as "  /  /    " counts as blank when "/" is the date separator, and
    // so does an empty text, for which the loop does not run.
    for (char c : Text)
        if (c != ' ' && c != Blanks && c != FormatSettings.DateSeparator && c != 0)
            return false;
    return true;
}

} // namespace

TsCustomDateEdit::TsCustomDateEdit(TComponent *AOwner)
    : Inherited(AOwner), calendarHints_(std::make_unique<TStringList>())
{
    SkinData()->ControlCategory = CustomDateEditCategory;
    calendarHints_->OnChange = TNotifyEvent(this, &TsCustomDateEdit::HintsChanged);
    SetDefaultGlyphName("BTN_DATE");
    Button()->SetParent(nullptr);
    GlyphMode()->AssignDefaultBitmap();
    Button()->SetParent(this);
    SetWidth(86);
    // Date and SetDate need the display format, so it is set here, before a window or a mask
    // exists.
    UpdateFormat();
}

TsCustomDateEdit::~TsCustomDateEdit()
{
    // The hook and the hint list both call back into this object, so they are cut off before its
    // members go. The popup is detached before it is deleted, so that PopupWindow does not return
    // a calendar that is being destroyed.
    Unhook();
    calendarHints_->OnChange = TNotifyEvent();
    if (TWinControl *popup = PopupWindow()) {
        SetPopupWindow(nullptr);
        delete popup;
    }
}

TsPopupCalendar *TsCustomDateEdit::Popup() const { return dynamic_cast<TsPopupCalendar *>(PopupWindow()); }

bool TsCustomDateEdit::FourDigitYear() const
{
    switch (yearDigits_) {
    case dyFour: return true;
    case dyTwo: return false;
    default: return NormalYears();
    }
}

String TsCustomDateEdit::GetDateMask() const { return DefDateMask(blanksChar_, FourDigitYear()); }

void TsCustomDateEdit::UpdateFormat() { displayFormat_ = DefDateFormat(FourDigitYear()); }

TDateTime TsCustomDateEdit::DateOrToday()
{
    const TDateTime d = Date();
    return d == NullDate ? std::trunc(::Date()) : d;
}

TDateTime TsCustomDateEdit::Date()
{
    // Text that cannot be parsed, blank text included, gives today or NullDate and raises no
    // error; CheckValidDate is the call that reports it.
    return StrToDateFmtDef(displayFormat_, Text(), defaultToday_ ? std::trunc(::Date()) : NullDate);
}

TDateTime TsCustomDateEdit::InLimits(TDateTime Value) const
{
    // NullDate means no date and is not moved into the limits; a limit of 0 is switched off. With
    // limits 100 and 200, 250 gives 200, 50 gives 100 and 150 stays.
    if (Value == NullDate)
        return Value;
    if (maxDate_ != 0 && Value > maxDate_)
        return maxDate_;
    if (minDate_ != 0 && Value < minDate_)
        return minDate_;
    return Value;
}

void TsCustomDateEdit::SetDate(TDateTime Value)
{
    Value = std::trunc(Value);
    if (!ValidDate(Value) || Value == NullDate)
        Value = defaultToday_ ? std::trunc(::Date()) : NullDate;
    // The limits hold for dates set by the program and picked in the calendar.
    Value = InLimits(Value);
    // Modified compares the parsed dates before and after, not the texts, so writing the same date
    // in another format leaves the edit unmodified.
    const TDateTime old = Date();
    SetText(Value == NullDate ? String() : FormatDateTime(displayFormat_, Value));
    SetModified(Date() != old);
}

void TsCustomDateEdit::ApplyDate(TDateTime Value)
{
    SetDate(Value);
    SelectAll();
}

void TsCustomDateEdit::UpdateMask()
{
    // The date must be read while the old format is still in force, since the text is written in
    // it. The last line writes it back in the new one. Text that is not a date is lost on the way
    // and comes back empty, or as today with defaultToday_.
    const TDateTime kept = Date();
    const String oldFormat = displayFormat_;
    UpdateFormat();
    const String mask = GetDateMask();
    // A changed display format is enough to set the mask again, even if the mask string is the
    // same.
    if (mask != EditMask() || oldFormat != displayFormat_) {
        SetEditMask(String());
        SetEditMask(mask);
    }
    UpdatePopup();
    SetDate(kept);
}

void TsCustomDateEdit::UpdatePopup()
{
    TsPopupCalendar *popup = Popup();
    // Setters may call this at any time: without a calendar there is nothing to do, and
    // PopupWindowShow calls it again for a new one.
    if (!popup || !popup->sMonthCalendar1)
        return;
    TsMonthCalendar *cal = popup->sMonthCalendar1;
    cal->SetStartOfWeek(startOfWeek_);
    cal->SetWeekends(weekends_);
    cal->SetWeekendColor(weekendColor_);
    popup->SetFourDigitYear(FourDigitYear());
    cal->OnGetCellParams = OnGetCellParams;
    popup->SetColor(SkinData()->Skinned() && DefaultManager ? DefaultManager->GetGlobalColor() : clBtnFace);
    for (int i = 0; i < 4; ++i) {
        TsSpinTimerButton *b = cal->NavButton(i);
        // Buttons without a hint of their own get an empty one: with two hints in the list,
        // buttons 0 and 1 show them and 2 and 3 show none.
        b->SetHint(i < calendarHints_->Count() ? calendarHints_->Strings(i) : String());
        b->SetShowHint(ShowHint());
    }
}

bool TsCustomDateEdit::CheckValidDate()
{
    // A blank date is no error, but the caller learns from false that there is no date to hold
    // against the limits.
    if (BlankDateText(Text(), blanksChar_))
        return false;
    try {
        // Change tests formatting_ and passes nothing on while it is set, so rewriting the user's
        // own text is not reported as a change. StrToDateFmt throws on a bad date before SetDate
        // runs, which leaves the text as typed.
        TFlagScope formatting(formatting_);
        SetDate(StrToDateFmt(displayFormat_, Text()));
    } catch (...) {
        if (CanFocus())
            SetFocus();
        throw;
    }
    return true;
}

void TsCustomDateEdit::SetMinDate(TDateTime Value)
{
    Value = std::trunc(Value);
    // A minimum above the maximum is ignored without an error, while 0 removes the limit. With a
    // maximum of 200, 250 is refused and 150 is taken, and a current date of 120 then moves up to
    // 150.
    if (Value == minDate_ || (maxDate_ != 0 && Value != 0 && Value > maxDate_))
        return;
    minDate_ = Value;
    const TDateTime d = Date();
    if (minDate_ != 0 && d != NullDate && d < minDate_)
        SetDate(minDate_);
}

void TsCustomDateEdit::SetMaxDate(TDateTime Value)
{
    Value = std::trunc(Value);
    // 0 (no limit) is always taken, also while a minimum is set.
    if (Value == maxDate_ || (Value != 0 && Value < minDate_))
        return;
    maxDate_ = Value;
    const TDateTime d = Date();
    if (maxDate_ != 0 && d != NullDate && d > maxDate_)
        SetDate(maxDate_);
}

void TsCustomDateEdit::SetBlanksChar(char Value)
{
    if (Value < ' ')
        Value = ' ';
    if (Value == blanksChar_)
        return;
    blanksChar_ = Value;
    UpdateMask();
}

void TsCustomDateEdit::SetYearDigits(TYearDigits Value)
{
    if (Value == yearDigits_)
        return;
    yearDigits_ = Value;
    UpdateMask();
}

void TsCustomDateEdit::SetStartOfWeek(TCalDayOfWeek Value)
{
    if (Value == startOfWeek_)
        return;
    startOfWeek_ = Value;
    UpdatePopup();
}

void TsCustomDateEdit::SetWeekends(TDaysOfWeek Value)
{
    if (Value == weekends_)
        return;
    weekends_ = Value;
    UpdatePopup();
}

void TsCustomDateEdit::SetWeekendColor(TColor Value)
{
    if (Value == weekendColor_)
        return;
    weekendColor_ = Value;
    UpdatePopup();
}

void TsCustomDateEdit::SetCalendarHints(TStrings *Value)
{
    if (Value)
        calendarHints_->Assign(Value);
    else
        calendarHints_->Clear();
}

void TsCustomDateEdit::HintsChanged(TObject *)
{
    // Detached while the list is cut to four entries, because each Delete would otherwise call
    // this handler again. Six hints lose index 5 and then index 4.
    calendarHints_->OnChange = TNotifyEvent();
    while (calendarHints_->Count() > 4)
        calendarHints_->Delete(calendarHints_->Count() - 1);
    calendarHints_->OnChange = TNotifyEvent(this, &TsCustomDateEdit::HintsChanged);
    if (!Designing(this))
        UpdatePopup();
}

void TsCustomDateEdit::PopupWindowShow()
{
    if (!PopupWindow()) {
        auto *popup = new TsPopupCalendar(this);
        // A C++ new expression does not call AfterConstruction, so it is called by hand before the
        // popup is used.
        popup->AfterConstruction();
        SetPopupWindow(popup);
    }
    TsPopupCalendar *popup = Popup();
    popup->SetEditor(this);
    // The date and the settings are handed over before the inherited call shows the window. An
    // empty edit opens on today.
    popup->sMonthCalendar1->SetCalendarDate(DateOrToday());
    UpdatePopup();
    Inherited::PopupWindowShow();
    if (popup->HandleAllocated() && popup->Visible())
        SetForegroundWindow(popup->WindowHandle());
}

// Only the pointer is dropped and nothing is deleted here; the next PopupWindowShow builds a new
// calendar.
void TsCustomDateEdit::PopupClosed() { SetPopupWindow(nullptr); }

void TsCustomDateEdit::KeyDown(Word &Key, TShiftState Shift)
{
    const bool calendarKey = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_RIGHT ||
                             Key == VK_UP || Key == VK_DOWN || Key == VK_ADD || Key == VK_SUBTRACT;
    // While the calendar is open these keys move its grid and not the caret. Setting Key to 0
    // marks the key as used.
    if (calendarKey && DroppedDown() && Popup() && !Shift.Contains(ssAlt)) {
        Popup()->sMonthCalendar1->Grid()->KeyDown(Key, Shift);
        Key = 0;
        return;
    }
    const bool plain = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    if (plain && DirectInput() && !GetReadOnly() && (Key == VK_ADD || Key == VK_SUBTRACT)) {
        // An empty edit counts from today, so the numeric plus key gives tomorrow. SetDate holds
        // the result to the limits.
        ApplyDate(DateOrToday() + (Key == VK_ADD ? 1 : -1));
        Key = 0;
        return;
    }
    Inherited::KeyDown(Key, Shift);
}

void TsCustomDateEdit::KeyPress(char &Key)
{
    const bool ours = Key == '+' || Key == '-' || Key == 'T' || Key == 't';
    if (ours && DroppedDown() && Popup()) {
        Popup()->sMonthCalendar1->Grid()->KeyPress(Key);
        Key = 0;
        return;
    }
    // Windows sends a character after the key itself, so the "+" or "-" that KeyDown has already
    // turned into a day's step is swallowed here and does not reach the mask. A read-only edit
    // swallows these characters too, without changing the date.
    if (ours && DirectInput()) {
        if ((Key == 'T' || Key == 't') && !GetReadOnly())
            ApplyDate(::Date());
        Key = 0;
        return;
    }
    Inherited::KeyPress(Key);
}

void TsCustomDateEdit::Change()
{
    if (!formatting_)
        Inherited::Change();
}

void TsCustomDateEdit::CMExit(TMessage &Message)
{
    if (!Designing(this) && checkOnExit_) {
        try {
            if (CheckValidDate()) {
                const TDateTime d = Date();
                if (maxDate_ != 0 && d > maxDate_)
                    SetDate(maxDate_);
                else if (minDate_ != 0 && d < minDate_)
                    SetDate(minDate_);
            }
        } catch (const Exception &) {
            // The text stays as typed and the edit keeps the focus; the user
            // reads the error and mends the date.
            if (Application)
                Application->HandleException(this);
            // Leaves before the inherited exit work, which must not run while the date is still
            // wrong.
            return;
        }
    }
    try {
        Inherited::CMExit(Message);
    } catch (const Exception &) {
        if (Application)
            Application->HandleException(this);
    }
}

bool TsCustomDateEdit::FormatSettingsChange(TMessage &Message)
{
    if (Message.Msg == WM_WININICHANGE && Application && Application->UpdateFormatSettings())
        UpdateMask();
    // False lets the message go on to the application's other handlers; each date edit with a
    // window has a hook of its own.
    return false;
}

void TsCustomDateEdit::Hook()
{
    if (hooked_ || Designing(this) || !Application)
        return;
    // hooked_ keeps the edit from being hooked twice when its window is made again. Unhook has to
    // name the same object and method for the entry to be found.
    Application->HookMainWindow(TWindowHook(this, &TsCustomDateEdit::FormatSettingsChange));
    hooked_ = true;
}

void TsCustomDateEdit::Unhook()
{
    if (!hooked_ || !Application)
        return;
    Application->UnhookMainWindow(TWindowHook(this, &TsCustomDateEdit::FormatSettingsChange));
    hooked_ = false;
}

void TsCustomDateEdit::CreateWnd()
{
    Inherited::CreateWnd();
    UpdateMask();
    Hook();
}

void TsCustomDateEdit::DestroyWnd()
{
    // Taken off before the window goes, so that a settings change cannot reach an edit without
    // one; CreateWnd hooks it again.
    Unhook();
    Inherited::DestroyWnd();
}

void TsCustomDateEdit::Loaded()
{
    Inherited::Loaded();
    // UpdateMask ends in SetDate, so the loaded date is held to the loaded limits in whatever
    // order the properties were read.
    UpdateMask();
}

void TsCustomDateEdit::WndProc(TMessage &Message)
{
    if (Message.Msg == SM_VORNICCMD && Message.LParam == reinterpret_cast<LPARAM>(SkinData()->GetSkinManager())) {
        const int command = VornicCommand(Message.WParam);
        if (command == EK_NEWSKIN || command == EK_REMOVESKIN || command == EK_REFRESH) {
            // The open calendar gets the skin news through the edit, and only for the manager this
            // edit uses.
            if (TsPopupCalendar *popup = Popup())
                RelaySkinNews(popup, Message);
        }
    }
    Inherited::WndProc(Message);
}

// ---- TsDateEdit -----------------------------------------------------------------------------

TsDateEdit::TsDateEdit(TComponent *AOwner) : TsCustomDateEdit(AOwner)
{
    SkinData()->ControlCategory = DateEditCategory;
    // A first mask only: UpdateMask replaces it at once if GetDateMask gives a different one.
    SetEditMask("!90/90/0000;1; ");
    UpdateMask();
}

// ---- The date settings changed -------------------------------------------------------------

namespace {
void UpdateDateEdits(TWinControl *Parent)
{
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        if (auto *edit = dynamic_cast<TsCustomDateEdit *>(Parent->Controls(i)))
            edit->UpdateMask();
        // Tested apart from the first cast, so that the children of every window control are
        // searched, however deep they are nested.
        if (auto *container = dynamic_cast<TWinControl *>(Parent->Controls(i)))
            UpdateDateEdits(container);
    }
}
} // namespace

void DateFormatChanged()
{
    // Without a Screen object there are no forms to search.
    if (!Screen)
        return;
    for (int i = 0; i < Screen->FormCount(); ++i)
        UpdateDateEdits(Screen->Forms(i));
}

// ---- Published properties -------------------------------------------------------------------

namespace {
const auto registeredYearDigits = RegisterEnum<TYearDigits>("TYearDigits", {"dyDefault", "dyFour", "dyTwo"});

// For CalendarHints an object that is not a string list arrives as nullptr, which clears the
// hints.
const auto registeredCustomDateEdit =
    RegisterClassInfo<TsCustomDateEdit, TsCustomComboEdit>("TsCustomDateEdit")
        .Char("BlanksChar", &TsCustomDateEdit::BlanksChar, &TsCustomDateEdit::SetBlanksChar, ' ')
        .Object("CalendarHints", &TsCustomDateEdit::CalendarHints,
                [](TsCustomDateEdit &e, TObject *v) { e.SetCalendarHints(dynamic_cast<TStrings *>(v)); })
        .Bool("CheckOnExit", &TsCustomDateEdit::CheckOnExit, &TsCustomDateEdit::SetCheckOnExit, false)
        .Float("Date", [](TsCustomDateEdit &e) { return e.Date(); },
               [](TsCustomDateEdit &e, double v) { e.SetDate(v); })
        .Stored(&TsCustomDateEdit::DateStored)
        .Bool("DefaultToday", &TsCustomDateEdit::DefaultToday, &TsCustomDateEdit::SetDefaultToday, false)
        .String("DialogTitle", &TsCustomDateEdit::DialogTitle, &TsCustomDateEdit::SetDialogTitle)
        .Float("MaxDate", &TsCustomDateEdit::MaxDate, &TsCustomDateEdit::SetMaxDate)
        .Float("MinDate", &TsCustomDateEdit::MinDate, &TsCustomDateEdit::SetMinDate)
        .Bool("ShowCurrentDate", &TsCustomDateEdit::ShowCurrentDate, &TsCustomDateEdit::SetShowCurrentDate, true)
        .Enum("StartOfWeek", &TsCustomDateEdit::StartOfWeek, &TsCustomDateEdit::SetStartOfWeek, dowLocaleDefault)
        .Set("Weekends", &TsCustomDateEdit::Weekends, &TsCustomDateEdit::SetWeekends, TDaysOfWeek{dowSunday})
        .Int("WeekendColor", &TsCustomDateEdit::WeekendColor, &TsCustomDateEdit::SetWeekendColor, clRed)
        .Idents(&ColorIdents)
        .Enum("YearDigits", &TsCustomDateEdit::YearDigits, &TsCustomDateEdit::SetYearDigits, dyFour)
        .Event("OnAcceptDate", &TsCustomDateEdit::OnAcceptDate)
        .Event("OnGetCellParams", &TsCustomDateEdit::OnGetCellParams);

const auto registeredDateEdit = RegisterClassInfo<TsDateEdit, TsCustomDateEdit>("TsDateEdit");
} // namespace
