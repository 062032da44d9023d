/*
 * Runs the life of a drop-down calendar, from the value it is given to the date it hands back to
 * the edit. Enter and a double-click on the grid lead to Accept, while Esc and deactivation close
 * without a date; these ways meet in CloseOnce. Moving the focus to the edit can deactivate the
 * form in the middle of closing, so closing_ is set before the focus moves and closed_ lets Close
 * run once.
 */
#include "sPopupClndr.h"

#include <algorithm>
#include <cmath>
#include "TypInfo.h"
#include "sDateUtils.h"
#include "sSkinManager.h"
#include "sTooledit_Date.h"
#include "sVclUtils.h"

TsPopupCalendar::TsPopupCalendar(TComponent *AOwner) : TForm(AOwner) {}

void TsPopupCalendar::SetEditor(TsCustomDateEdit *Value)
{
    ReplaceFreeNotified(this, editor_, Value);
}

// The edit is not owned; with the pointer cleared, the handlers that test editor_ skip it once it
// is gone.
void TsPopupCalendar::Notification(TComponent *AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == editor_)
        editor_ = nullptr;
}

Variant TsPopupCalendar::GetValue() const
{
    // Date values count days, so cutting the fraction leaves midnight: 45000.75 becomes 45000.
    if (Designing(this) || !sMonthCalendar1)
        return Variant(std::trunc(Date()));
    return Variant(sMonthCalendar1->CalendarDate());
}

void TsPopupCalendar::SetValue(const Variant &Value)
{
    if (!sMonthCalendar1)
        return;
    const TDateTime today = std::trunc(Date());
    if (Designing(this)) {
        sMonthCalendar1->SetCalendarDate(today);
        return;
    }
    String text = Trim(VarToStr(Value));
    // An edit mask that was not filled in leaves its separators behind; without them it counts as
    // blank and gives today. The stripped text serves this test alone, and the conversion below
    // reads Value itself.
    text.erase(std::remove(text.begin(), text.end(), FormatSettings.DateSeparator), text.end());
    TDateTime d = today;
    if (!Trim(text).empty()) {
        try {
            d = VarToDateTime(Value);
        } catch (const EConvertError &) {
            d = today;
        }
    }
    // A number that is no day of the calendar (before year 1, past 9999) is unreadable too.
    if (!ValidDate(d))
        d = today;
    sMonthCalendar1->SetCalendarDate(d);
}

void TsPopupCalendar::CloseUp(bool Accepted)
{
    if (OnCloseUp)
        OnCloseUp(Accepted);
}

void TsPopupCalendar::Accept()
{
    // Set before SetFocus below, or FormDeactivate would close the form before the edit's text is
    // selected and CloseUp is called.
    closing_ = true;
    if (TsCustomDateEdit *editor = editor_) {
        TDateTime d = sMonthCalendar1->CalendarDate();
        bool action = true;
        if (editor->OnAcceptDate)
            editor->OnAcceptDate(editor, d, action);
        // A refused date leaves the edit unchanged, but the focus still moves and the form still
        // closes with CloseUp(true).
        if (action) {
            editor->SetDate(d);
            if (editor->OnChange)
                editor->OnChange(editor);
        }
        if (editor->CanFocus())
            editor->SetFocus();
        if (editor->AutoSelect())
            editor->SelectAll();
    }
    CloseUp(true);
    CloseOnce();
}

void TsPopupCalendar::CloseOnce()
{
    if (closed_)
        return;
    closed_ = true;
    Close();
}

void TsPopupCalendar::FormCreate(TObject *)
{
    // Its full height before the edit places it (not only when it shows),
    // so that above the edit it ends at the edit's top.
    SetHeight(144);
    if (sMonthCalendar1)
        sMonthCalendar1->Grid()->OnDblClick = TNotifyEvent(this, &TsPopupCalendar::GridAccept);
}

void TsPopupCalendar::FormShow(TObject *)
{
    sMonthCalendar1->TitleBar()->SetCursor(crDefault);
    SetColor(DefaultManager && DefaultManager->Active() ? DefaultManager->GetGlobalColor() : clBtnFace);
    if (editor_)
        sMonthCalendar1->SetShowCurrentDate(editor_->ShowCurrentDate());
}

void TsPopupCalendar::FormDeactivate(TObject *)
{
    if (!closing_)
        CloseOnce();
}

void TsPopupCalendar::FormClose(TObject *, TCloseAction &Action)
{
    Action = caFree;
    // The edit is told only if this form is still its popup, so a newer one is not dropped by
    // mistake.
    if (editor_ && editor_->PopupWindow() == this)
        editor_->PopupClosed();
}

void TsPopupCalendar::FormKeyDown(TObject *, Word &Key, TShiftState)
{
    if (Key == VK_RETURN) {
        Key = 0;
        Accept();
    } else if (Key == VK_ESCAPE) {
        // A zeroed key counts as used up and gets no further handling.
        Key = 0;
        closing_ = true;
        if (editor_ && editor_->CanFocus())
            editor_->SetFocus();
        CloseUp(false);
        CloseOnce();
    }
}

// Does nothing itself, as FormCreate puts GridAccept on the grid's own OnDblClick.
void TsPopupCalendar::CalendarDblClick(TObject *) {}

void TsPopupCalendar::KeyPress(char &Key)
{
    TForm::KeyPress(Key);
    // A grid with the focus gets the key by itself and would otherwise act on it twice. A Key of
    // zero was used up by the inherited handler.
    if (Key && sMonthCalendar1 && GetFocus() != sMonthCalendar1->Grid()->WindowHandle())
        sMonthCalendar1->Grid()->KeyPress(Key);
}

void TsPopupCalendar::WndProc(TMessage &Message)
{
    if (Message.Msg == WM_ERASEBKGND && DefaultManager && DefaultManager->Active()) {
        Message.Result = 1;
        return;
    }
    TForm::WndProc(Message);
}

namespace {
const auto registeredPopupCalendar = RegisterClassInfo<TsPopupCalendar, TForm>("TsPopupCalendar")
                                         .Field("sMonthCalendar1", &TsPopupCalendar::sMonthCalendar1)
                                         .Field("PopupMenu1", &TsPopupCalendar::PopupMenu1)
                                         .Method("FormCreate", &TsPopupCalendar::FormCreate)
                                         .Method("FormShow", &TsPopupCalendar::FormShow)
                                         .Method("FormDeactivate", &TsPopupCalendar::FormDeactivate)
                                         .Method("FormClose", &TsPopupCalendar::FormClose)
                                         .Method("FormKeyDown", &TsPopupCalendar::FormKeyDown)
                                         .Method("CalendarDblClick", &TsPopupCalendar::CalendarDblClick);
} // namespace
