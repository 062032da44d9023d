/*
 * Shows one month as a grid of day cells and moves a single date through clicks, keys and title
 * buttons. The calendar holds the date and the offset of the month's first day; the grid keeps no
 * date and asks the calendar what a cell contains. Input on the grid ends in the calendar's
 * setters, which store the date, let CalendarUpdate place the selection and then call Change.
 * Painting runs the other way: the grid lays the calendar's cached face into a buffer, draws the
 * cells over it and copies the result to the window. updating_ marks the calendar's own selection
 * moves, which SelectCell must let through even when read-only.
 */
#include "sMonthCalendar.h"

#include <algorithm>
#include <cmath>
#include "TypInfo.h"
#include "ekUtils.h"
#include "sDateUtils.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sSkinManager.h"
#include "sSpinEdit.h"
#include "sVclUtils.h"

namespace {
constexpr int MonthCalendarCategory = 59;
} // namespace

int CalendarMonthOffset(int W, int FirstDay)
{
    // The remainder is one more than the number of blank cells before the 1st. A month starting on
    // Wednesday (W = 4) with weeks from Monday (FirstDay = 0) gives 10 % 7 = 3 and offset -1, so
    // column 2 holds day 1. Adding 7 keeps the left side of % positive for the whole range of both
    // arguments.
    const int offset = 2 - ((W - (FirstDay + 1) + 7) % 7);
    // The first would stand on the header row: it goes to the end of row 1.
    return offset == 2 ? -5 : offset;
}

// ---- TsCalendGrid -------------------------------------------------------------------------

TsCalendGrid::TsCalendGrid(TComponent *AOwner) : Inherited(AOwner), calendar_(dynamic_cast<TsMonthCalendar *>(AOwner))
{
    // An owner that is not a TsMonthCalendar leaves calendar_ null, which is why the methods test
    // it before use.
    SetCtl3D(false);
    SetBorderStyle(bsNone);
    SetDefaultDrawing(false);
    SetColCount(7);
    // One header row and at most six weeks: with offset -5, day 31 lands in row 6. The cells of
    // row 7 would start at day 37 or later, so CellDay gives 0 for them.
    SetRowCount(8);
    SetFixedCols(0);
    SetFixedRows(1);
    SetOptions(TGridOptions{});
    SetAlign(alClient);
    SetParentColor(true);
}

// The grid is a child of the calendar, so its Left and Top turn grid coordinates into positions in
// the calendar's cache. Without a skin or a filled cache, the grid's plain colour is used instead.
void TsCalendGrid::CopyFace(HDC DC, const TRect &R)
{
    TBitmap *cache = calendar_ ? calendar_->SkinData()->FCacheBmp.get() : nullptr;
    if (calendar_ && calendar_->SkinData()->Skinned() && cache && cache->Width() > 0) {
        BitBlt(DC, R.Left, R.Top, R.Width(), R.Height(), cache->Canvas()->Handle(), Left() + R.Left, Top() + R.Top,
               SRCCOPY);
        return;
    }
    FillDC(DC, R, Color());
}

TsCalendGrid::TCellFacts TsCalendGrid::CellFacts() const
{
    TCellFacts f;
    if (!calendar_)
        return f;
    f.skinned = calendar_->SkinData()->Skinned();
    // todayDay stays 0 when another month is shown or the mark is switched off, and no day cell
    // can match 0.
    if (calendar_->ShowCurrentDate()) {
        int y, m, d;
        DecodeDate(Date(), y, m, d);
        if (y == calendar_->Year() && m == calendar_->Month())
            f.todayDay = d;
    }
    if (f.skinned) {
        TsSkinManager *manager = calendar_->SkinData()->GetSkinManager();
        // This colour value stands for "none set"; dayColor then keeps its default, the window
        // text colour.
        if (manager && manager->GetGlobalFontColor() != TColor(0xFF00FF))
            f.dayColor = manager->GetGlobalFontColor();
    }
    // Today stands apart from the weekend days: its colour half way further
    // from the face than theirs -- toward black under dark day text, toward
    // white under light day text (on a dark face a darker red would not
    // read).
    const bool lightText = RelativeLuminance(ColorToRGB(f.dayColor)) > 0.18;
    f.todayColor = ChangeColor(calendar_->WeekendColor(), lightText ? TColor(clWhite) : TColor(clBlack), 0.5);
    return f;
}

void TsCalendGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    if (!calendar_)
        return;
    // Inside Paint the shared facts are already there; a cell drawn outside it works them out for
    // itself and also lays its own piece of the face below.
    const TCellFacts facts = facts_ ? *facts_ : CellFacts();
    TCanvas *c = Canvas();
    const int day = calendar_->CellDay(ACol, ARow);
    const String s = ARow == 0 ? calendar_->GetCellText(ACol, ARow) : day > 0 ? IntToStr(day) : String();
    // The brush: the grid's colour, then clear (below). A brush already so
    // is left alone: a change would make a new one for the same drawing.
    const bool brushReady = c->Brush()->Style() == bsClear && c->Brush()->Color() == Color();
    if (!brushReady)
        c->Brush()->SetColor(Color());
    const bool selected = AState.Contains(gdSelected);
    TFontStyles style = Font()->Style();
    if (selected && calendar_->ShowCurrentDate())
        style.Include(fsBold);
    else
        style.Exclude(fsBold);
    c->Font()->Assign(Font());
    c->Font()->SetStyle(style);
    // The face behind the cell (the last column and row reach the grid's
    // edge), unless the paint laid it under every cell at once.
    if (!facts_) {
        TRect r = ARect;
        if (ACol == ColCount() - 1)
            r.Right = Width();
        if (ARow == 6)
            r.Bottom = Height();
        CopyFace(c->Handle(), r);
    }
    if (!brushReady)
        c->Brush()->SetStyle(bsClear);

    const bool isToday = day > 0 && day == facts.todayDay;
    if (isToday) {
        c->Pen()->SetColor(facts.todayColor);
        c->RoundRect(ARect.Left + 2, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1, 2, 2);
        c->Font()->SetColor(facts.todayColor);
    } else if (calendar_->IsWeekend(ACol, ARow)) {
        // IsWeekend looks at the column alone, so the day names above weekend columns take this
        // colour too.
        c->Font()->SetColor(calendar_->WeekendColor());
    } else {
        c->Font()->SetColor(facts.dayColor);
    }
    // Without a skin the selected cell gets an opaque brush, so the text output below also fills
    // the cell's rectangle.
    if (selected && !facts.skinned) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
    }
    // The handler runs after the font is set up and before the text is drawn, so its font changes
    // take effect. Sender is the grid, not the calendar. A background still at the marker value
    // means no fill.
    if (day > 0 && calendar_->OnGetCellParams) {
        TColor background = TColor(0xFF00FF);
        TDateTime cellDate = 0;
        if (TryEncodeDate(calendar_->Year(), calendar_->Month(), day, cellDate))
            calendar_->OnGetCellParams(this, cellDate, c->Font(), background);
        if (background != TColor(0xFF00FF)) {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(background);
            c->FillRect(ARect);
        }
    }
    // An empty text draws nothing but for an opaque brush's fill.
    if (!s.empty() || c->Brush()->Style() != bsClear) {
        const TSize size = c->TextExtent(s);
        c->TextRect(ARect, ARect.Left + (ARect.Width() - int(size.cx)) / 2,
                    ARect.Top + (ARect.Height() - int(size.cy)) / 2, s);
    }
    // On a skinned calendar the focus frame is left out once the handler has given the cell a
    // background, because the brush is then solid.
    if (facts.skinned && selected && c->Brush()->Style() == bsClear && Focused())
        FocusRect(c, TRect(ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1));
    if (!facts.skinned && selected && Focused())
        c->DrawFocusRect(TRect(ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1));
}

// Blank cells and the header cannot be selected. A read-only calendar refuses the user's moves but
// accepts those made by CalendarUpdate, which sets updating_ around them.
bool TsCalendGrid::SelectCell(int ACol, int ARow)
{
    if (!calendar_)
        return false;
    if (calendar_->ReadOnly() && !calendar_->Updating())
        return false;
    return calendar_->CellDay(ACol, ARow) > 0;
}

void TsCalendGrid::Paint()
{
    if (Destroying(this) || Loading(this))
        return;
    const TRect client = ClientRect();
    if (client.IsEmpty())
        return;
    // The window's DC is fetched before the canvas is turned to the buffer; it is needed again for
    // the final copy.
    HDC target = Canvas()->Handle();
    // The cells are drawn on a picture of the face behind the whole grid (the
    // strip right of the seven columns included), which then goes to the
    // screen at once: one copy of the face instead of one a cell, and no
    // drawing on the window a cell at a time.
    if (!buffer_)
        buffer_ = std::make_unique<TBitmap>(client.Width(), client.Height(), pf24bit);
    else if (buffer_->Width() != client.Width() || buffer_->Height() != client.Height())
        buffer_->SetSize(client.Width(), client.Height());
    HDC picture = buffer_->Canvas()->Handle();
    CopyFace(picture, client);
    {
        // DrawCell draws through Canvas(), so pointing the canvas at the buffer's DC sends its
        // output there without any change to DrawCell.
        TCanvasDCScope onPicture(Canvas(), picture);
        // Filling facts_ also tells DrawCell that the face is already in place. If it copied the
        // face per cell here, it would only repeat the work of CopyFace above.
        facts_ = CellFacts();
        // Clears facts_ even when an OnGetCellParams handler throws; otherwise later cells would
        // be drawn from old facts and without their face.
        struct TFactsGuard {
            std::optional<TCellFacts> &facts;
            ~TFactsGuard() { facts.reset(); }
        } factsGuard{facts_};
        const TGridCoord current{Col(), Row()};
        const bool focused = HandleAllocated() && GetFocus() == WindowHandle();
        for (int row = 0; row < RowCount(); ++row) {
            for (int col = 0; col < ColCount(); ++col) {
                const TRect r = CellRect(col, row);
                if (r.IsEmpty())
                    continue;
                TGridDrawState state;
                // The header row is fixed, so it never gets the selected state, even if the
                // current cell were there.
                if (row < FixedRows() || col < FixedCols())
                    state.Include(gdFixed);
                else if (current == TGridCoord{col, row}) {
                    state.Include(gdSelected);
                    if (focused)
                        state.Include(gdFocused);
                }
                DrawCell(col, row, r, state);
            }
        }
    }
    Canvas()->SetHandle(target);
    // Only the part that needs repainting is copied. If the clip box cannot be read, the whole
    // client area is.
    RECT box{};
    if (GetClipBox(target, &box) == ERROR)
        box = *client.AsRECT();
    BitBlt(target, box.left, box.top, box.right - box.left, box.bottom - box.top, picture, box.left, box.top,
           SRCCOPY);
}

void TsCalendGrid::Click()
{
    Inherited::Click();
    // SetDay ignores the day already set, so a second click on it does not call Change. The
    // calendar's OnClick follows in any case, for blank cells and read-only calendars too, and
    // comes after the date has changed.
    if (calendar_ && !calendar_->ReadOnly()) {
        const int day = calendar_->CellDay(Col(), Row());
        if (day > 0)
            calendar_->SetDay(day);
    }
    if (calendar_ && calendar_->OnClick)
        calendar_->OnClick(calendar_);
}

void TsCalendGrid::KeyDown(Word &Key, TShiftState Shift)
{
    if (!calendar_) {
        Inherited::KeyDown(Key, Shift);
        return;
    }
    // A read-only calendar keeps its date.
    const bool moves = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP ||
                       Key == VK_DOWN || Key == VK_SUBTRACT || Key == VK_ADD;
    // Clearing Key keeps the base grid from moving the selection away from the date.
    if (calendar_->ReadOnly() && moves) {
        Key = 0;
        return;
    }
    const bool plain = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    switch (Key) {
    case VK_PRIOR:
        Shift.Contains(ssCtrl) ? calendar_->PrevYear() : calendar_->PrevMonth();
        Key = 0;
        return;
    case VK_NEXT:
        Shift.Contains(ssCtrl) ? calendar_->NextYear() : calendar_->NextMonth();
        Key = 0;
        return;
    case VK_LEFT:
    case VK_SUBTRACT:
        if (plain) {
            // Within the month SetDay is enough, as only the selection moves. From the 1st, a day
            // is taken from the full date, so 1 March goes to the last day of February and the
            // whole month is renewed.
            if (calendar_->Day() > 1)
                calendar_->SetDay(calendar_->Day() - 1);
            else
                calendar_->SetCalendarDate(calendar_->CalendarDate() - 1);
            Key = 0;
            return;
        }
        break;
    case VK_RIGHT:
    case VK_ADD:
        if (plain) {
            if (calendar_->Day() < calendar_->DaysThisMonth())
                calendar_->SetDay(calendar_->Day() + 1);
            else
                calendar_->SetCalendarDate(calendar_->CalendarDate() + 1);
            Key = 0;
            return;
        }
        break;
    case VK_UP:
    // Ctrl is removed so that Ctrl+Up and Ctrl+Down reach the base grid as plain arrow keys.
    case VK_DOWN: Shift.Exclude(ssCtrl); break;
    default: break;
    }
    Inherited::KeyDown(Key, Shift);
}

void TsCalendGrid::KeyPress(char &Key)
{
    // T jumps to today. The key is consumed on a read-only calendar as well, but the date stays.
    if (calendar_ && (Key == 'T' || Key == 't')) {
        if (!calendar_->ReadOnly())
            calendar_->SetCalendarDate(Date());
        Key = 0;
        return;
    }
    Inherited::KeyPress(Key);
}

void TsCalendGrid::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    // Paint covers the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: Message.Result = 1; return;
    // Mouse movement never reaches the base grid, so it cannot react to the pointer passing over
    // or dragging across cells.
    case WM_MOUSEMOVE:
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: return;
    case SM_VORNICCMD:
        // The calendar painted its face: the cells are drawn over it again.
        if (VornicCommand(Message.WParam) == EK_PARENTUPDATED)
            Invalidate();
        break;
    default: break;
    }
    Inherited::WndProc(Message);
    switch (Message.Msg) {
    case WM_LBUTTONUP: {
        // Let go over a day: the grid's OnDblClick (the popup's accept).
        const TGridCoord cell = MouseCoord(short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam)));
        if (calendar_ && calendar_->CellDay(cell.X, cell.Y) > 0 && OnDblClick)
            OnDblClick(this);
        break;
    }
    case WM_LBUTTONDBLCLK:
        if (calendar_ && calendar_->OnDblClick)
            calendar_->OnDblClick(calendar_);
        break;
    case WM_SIZE:
        // Seven columns, and a header plus six weeks. The division drops the remainder: a width of
        // 172 gives columns of 24 and leaves 4 pixels, which the face laid by Paint covers.
        SetDefaultColWidth(Width() / 7);
        SetDefaultRowHeight(Height() / 7);
        break;
    default: break;
    }
}

// ---- TsMonthCalendar ----------------------------------------------------------------------

TsMonthCalendar::TsMonthCalendar(TComponent *AOwner) : Inherited(AOwner)
{
    SkinData()->ControlCategory = MonthCalendarCategory;
    SetBorderWidth(3);
    SetBevelWidth(1);
    SetCaption(" ");
    SetBounds(Left(), Top(), 178, 139);
    date_ = Date();

    // The title bar, its buttons and the grid are owned by the calendar as components, so the
    // plain pointers are never deleted here.
    title_ = new TsDragBar(this);
    title_->SkinData()->SetSkinSection("DRAGBAR");
    title_->SetColor(clActiveCaption);
    title_->SetParent(this);
    title_->OnDblClick = TNotifyEvent(this, &TsMonthCalendar::TitleDblClick);
    static const char *const captions[4] = {"<<", "<", ">", ">>"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new TsSpinTimerButton(this);
        b->SetCaption(captions[i]);
        b->SetFlat(true);
        b->SkinData()->SetSkinSection("WEBBUTTON");
        b->SetWidth(18);
        b->SetAlign(i < 2 ? alLeft : alRight);
        b->OnClick = TNotifyEvent(this, &TsMonthCalendar::ButtonClick);
        b->SetParent(title_);
        buttons_[i] = b;
    }
    // The inner buttons stand next to the title's text.
    buttons_[1]->SetLeft(40);
    // Controls aligned to the same side are ordered by Left, so ">" at 100 stays inside ">>" at
    // 200.
    buttons_[2]->SetLeft(100);
    buttons_[3]->SetLeft(200);

    grid_ = new TsCalendGrid(this);
    grid_->SetParent(this);
    UpdateCalendar();
}

int TsMonthCalendar::FirstDay() const
{
    // The locale's value is clamped because the column arithmetic relies on 0 to 6.
    if (startOfWeek_ == dowLocaleDefault)
        return std::clamp(FormatSettings.FirstDayOfWeek, 0, 6);
    return int(startOfWeek_);
}

int TsMonthCalendar::DaysThisMonth() const
{
    int y, m, d;
    DecodeDate(date_, y, m, d);
    return DaysPerMonth(y, m);
}

int TsMonthCalendar::CellDay(int ACol, int ARow) const
{
    if (ARow < 1 || ACol < 0 || ACol > 6)
        return 0;
    // Inverse of the cell calculation in CalendarUpdate. With offset -1, column 2 of row 3 gives
    // -1 + 2 + 14 = 15; results outside the month become 0.
    const int n = offset_ + ACol + (ARow - 1) * 7;
    return n >= 1 && n <= DaysThisMonth() ? n : 0;
}

String TsMonthCalendar::GetCellText(int ACol, int ARow) const
{
    // The names are indexed from Sunday while FirstDay counts from Monday, hence the + 1. With
    // weeks from Monday, column 6 gives 7 % 7 = 0, Sunday.
    if (ARow == 0)
        return FormatSettings.ShortDayNames[size_t((FirstDay() + ACol + 1) % 7)];
    const int n = CellDay(ACol, ARow);
    return n ? IntToStr(n) : String();
}

bool TsMonthCalendar::IsWeekend(int ACol, int) const
{
    return weekends_.Contains(TCalDayOfWeek((FirstDay() + ACol) % 7));
}

int TsMonthCalendar::GetDateElement(int Index) const
{
    int y, m, d;
    DecodeDate(date_, y, m, d);
    switch (Index) {
    case 1: return y;
    case 2: return m;
    case 3: return d;
    default: return -1;
    }
}

// Values out of range or equal to the present one are dropped silently, without Change. A new year
// or month pulls the day back to the month's end, so 31 March set to month 4 becomes 30 April.
void TsMonthCalendar::SetDateElement(int Index, int Value)
{
    if (Value < 1)
        return;
    int y, m, d;
    DecodeDate(date_, y, m, d);
    switch (Index) {
    case 1:
        if (Value > 9999 || Value == y)
            return;
        y = Value;
        // 29 February of a year without it: the 28th.
        d = std::min(d, DaysPerMonth(y, m));
        break;
    case 2:
        if (Value > 12 || Value == m)
            return;
        m = Value;
        d = std::min(d, DaysPerMonth(y, m));
        break;
    case 3:
        if (Value > DaysPerMonth(y, m) || Value == d)
            return;
        d = Value;
        break;
    default: return;
    }
    date_ = EncodeDate(y, m, d);
    // A part set by hand ends the following of today: CalendarDate is stored from now on, and
    // Loaded no longer replaces it.
    useCurrentDate_ = false;
    CalendarUpdate(Index == 3);
    Change();
}

void TsMonthCalendar::SetCalendarDate(TDateTime Value)
{
    // The time of day is cut off first, so another time on the same day counts as no change.
    Value = std::trunc(Value);
    if (Value == date_ || !ValidDate(Value))
        return;
    date_ = Value;
    UpdateCalendar();
    Change();
}

void TsMonthCalendar::ChangeMonth(int Delta)
{
    int y, m, d;
    DecodeDate(date_, y, m, d);
    // Months are counted in one number so that Delta can cross years either way. December 2023
    // plus 1 is 2023 * 12 + 11 + 1 = 24288, which splits into year 2024 and month 0 + 1, January.
    int month = y * 12 + (m - 1) + Delta;
    const int ny = month / 12, nm = month % 12 + 1;
    if (ny < 1 || ny > 9999)
        return;
    const TDateTime to = EncodeDate(ny, nm, std::min(d, DaysPerMonth(ny, nm)));
    SetCalendarDate(to);
}

void TsMonthCalendar::NextYear()
{
    // The years next to a leap year have no 29 February, so the day goes to the 28th first. That
    // step is a change of its own, so OnChange fires twice in this case.
    if (Month() == 2 && Day() == 29)
        SetDay(28);
    SetYear(Year() + 1);
}

void TsMonthCalendar::PrevYear()
{
    if (Month() == 2 && Day() == 29)
        SetDay(28);
    SetYear(Year() - 1);
}

// DayOnly skips the title and the full repaint, which is enough while the month stays the same.
// The previous updating_ is put back at the end, so a nested call does not end the outer one's
// protection.
void TsMonthCalendar::CalendarUpdate(bool DayOnly)
{
    const bool old = updating_;
    updating_ = true;
    int y, m, d;
    DecodeDate(date_, y, m, d);
    TDateTime first = 0;
    if (TryEncodeDate(y, m, 1, first)) {
        // offset_ must be current before the selection moves, since SelectCell asks CellDay, which
        // counts from it.
        offset_ = CalendarMonthOffset(DayOfWeek(first), FirstDay());
        // The offset is at most 1 and d at least 1, so the difference is never negative. Day 15
        // with offset -1 gives 16: column 2, row 3.
        if (grid_)
            grid_->MoveColRow((d - offset_) % 7, (d - offset_) / 7 + 1, false, false);
        if (!DayOnly) {
            if (title_)
                title_->SetCaption(FormatSettings.LongMonthNames[size_t(m - 1)] + " " + IntToStr(y));
            if (grid_)
                grid_->Invalidate();
        }
    }
    updating_ = old;
}

void TsMonthCalendar::SetStartOfWeek(TCalDayOfWeek Value)
{
    if (Value == startOfWeek_)
        return;
    startOfWeek_ = Value;
    UpdateCalendar();
}

void TsMonthCalendar::SetWeekends(TDaysOfWeek Value)
{
    if (Value == weekends_)
        return;
    weekends_ = Value;
    UpdateCalendar();
}

void TsMonthCalendar::SetWeekendColor(TColor Value)
{
    if (Value == weekendColor_)
        return;
    weekendColor_ = Value;
    SkinData()->Invalidate();
    // The cells use this colour directly and today's mark is derived from it, so the grid is
    // redrawn as well.
    if (grid_)
        grid_->Invalidate();
}

void TsMonthCalendar::SetUseCurrentDate(bool Value)
{
    // There is no test for an equal value: setting true again picks up the present date. Setting
    // false keeps the date shown. Change is not called either way.
    useCurrentDate_ = Value;
    if (Value) {
        date_ = Date();
        UpdateCalendar();
    }
}

void TsMonthCalendar::SetShowTitle(bool Value)
{
    if (Value == showTitle_)
        return;
    showTitle_ = Value;
    title_->SetVisible(Value);
    // Without a parent the bar takes no room in the layout, but the calendar still owns it and can
    // put it back.
    title_->SetParent(Value ? this : nullptr);
}

void TsMonthCalendar::SetShowCurrentDate(bool Value)
{
    showCurrentDate_ = Value;
    if (grid_)
        grid_->Invalidate();
}

void TsMonthCalendar::Change()
{
    if (OnChange)
        OnChange(this);
}

void TsMonthCalendar::ButtonClick(TObject *Sender)
{
    if (Sender == buttons_[0])
        PrevYear();
    else if (Sender == buttons_[1])
        PrevMonth();
    else if (Sender == buttons_[2])
        NextMonth();
    else if (Sender == buttons_[3])
        NextYear();
}

void TsMonthCalendar::TitleDblClick(TObject *) { SetCalendarDate(Date()); }

void TsMonthCalendar::Loaded()
{
    Inherited::Loaded();
    if (title_->Visible()) {
        // The title bar and its buttons have skin data of their own, so they are handed the
        // calendar's manager.
        title_->SkinData()->SetSkinManager(SkinData()->GetSkinManager());
        for (TsSpinTimerButton *b : buttons_)
            b->SkinData()->SetSkinManager(SkinData()->GetSkinManager());
    }
    // Today replaces a date read during loading. The update below runs in both cases, so title,
    // offset and selection match the properties as loaded.
    if (useCurrentDate_)
        date_ = Date();
    UpdateCalendar();
}

void TsMonthCalendar::WndProc(TMessage &Message)
{
    // The panel handles the message first, so the cells are redrawn over the face in its new
    // state. Skin messages that carry another manager are ignored.
    Inherited::WndProc(Message);
    if (Message.Msg != SM_VORNICCMD || Message.LParam != reinterpret_cast<LPARAM>(SkinData()->GetSkinManager()))
        return;
    const int command = VornicCommand(Message.WParam);
    if (command == EK_REMOVESKIN || command == EK_REFRESH) {
        UpdateCalendar();
        if (grid_)
            grid_->Repaint();
    }
}

// ---- Published properties ------------------------------------------------------------------

namespace {
// The names follow the order of the enum's values, starting at 0; a new value needs its name at
// the same position.
const auto registeredDayOfWeek = RegisterEnum<TCalDayOfWeek>(
    "TCalDayOfWeek",
    {"dowMonday", "dowTuesday", "dowWednesday", "dowThursday", "dowFriday", "dowSaturday", "dowSunday",
     "dowLocaleDefault"});

const auto registeredCalendGrid = RegisterClassInfo<TsCalendGrid, TDrawGrid>("TsCalendGrid");

// Day, Month and Year are not stored because CalendarDate already holds them, and that is stored
// only while UseCurrentDate is off. The defaults given here match the initial values of the
// members; change both together.
const auto registeredMonthCalendar =
    RegisterClassInfo<TsMonthCalendar, TsPanel>("TsMonthCalendar")
        .Float("CalendarDate", &TsMonthCalendar::CalendarDate, &TsMonthCalendar::SetCalendarDate)
        .Stored(&TsMonthCalendar::CalendarDateStored)
        .Int("Day", &TsMonthCalendar::Day, &TsMonthCalendar::SetDay)
        .Stored(false)
        .Range(1, 31)
        .Int("Month", &TsMonthCalendar::Month, &TsMonthCalendar::SetMonth)
        .Stored(false)
        .Range(1, 12)
        .Int("Year", &TsMonthCalendar::Year, &TsMonthCalendar::SetYear)
        .Stored(false)
        .Range(1, 9999)
        .Bool("ReadOnly", &TsMonthCalendar::ReadOnly, &TsMonthCalendar::SetReadOnly, false)
        .Enum("StartOfWeek", &TsMonthCalendar::StartOfWeek, &TsMonthCalendar::SetStartOfWeek, dowLocaleDefault)
        .Bool("ShowCurrentDate", &TsMonthCalendar::ShowCurrentDate, &TsMonthCalendar::SetShowCurrentDate, true)
        .Bool("ShowTitle", &TsMonthCalendar::ShowTitle, &TsMonthCalendar::SetShowTitle, true)
        .Bool("UseCurrentDate", &TsMonthCalendar::UseCurrentDate, &TsMonthCalendar::SetUseCurrentDate, true)
        .Int("WeekendColor", &TsMonthCalendar::WeekendColor, &TsMonthCalendar::SetWeekendColor, clRed)
        .Idents(&ColorIdents)
        .Set("Weekends", &TsMonthCalendar::Weekends, &TsMonthCalendar::SetWeekends, TDaysOfWeek{dowSunday})
        .Event("OnChange", &TsMonthCalendar::OnChange)
        .Event("OnGetCellParams", &TsMonthCalendar::OnGetCellParams);
} // namespace
