/*
 * Paints a group box whose frame starts halfway down its caption, and keeps a radio group's
 * buttons in step with its lines of text. PaintFace measures the caption plate and stores the
 * parent's image details, which PaintContent later hands to WriteText, so the face has to be
 * painted first. In the radio group, changed items and the end of reading meet in UpdateButtons,
 * which settles count, captions and checked button before ArrangeButtons places them. Size, font,
 * direction and skin changes go straight to ArrangeButtons. Buttons enter and leave the shared
 * list buttons_ in their own constructor and destructor, and their position there is the item
 * index.
 */
#include "sGroupBox.h"

#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

// ---- Geometry ---------------------------------------------------------------------------

TRect GroupCaptionRect(int Width, int TextWidth, int TextHeight, TsGroupCaptionLayout Layout, int CaptionYOffset,
                       bool Skinned, int BevelWidth)
{
    TRect r;
    r.Top = 0;
    if (Skinned) {
        r.Bottom = TextHeight + CaptionYOffset;
        // A negative offset moves both edges, so the plate keeps its height: TextHeight 15 and
        // offset -4 give -4 to 11. A positive offset moves the bottom alone: offset 5 gives 0 to
        // 20.
        if (CaptionYOffset < 0)
            r.Top = CaptionYOffset;
    } else {
        r.Bottom = TextHeight;
    }
    // With Width 200 and TextWidth 40 the left edge is 6, 75 or 146, and the plate 48 wide.
    switch (Layout) {
    case clTopLeft: r.Left = 6; break;
    case clTopCenter: r.Left = (Width - TextWidth - 4 - 6) / 2; break;
    case clTopRight: r.Left = Width - TextWidth - 8 - 6; break;
    }
    // Left is limited first because Right is worked out from it. A centred text of 60 in a box of
    // 40 gives Left -15, which becomes 0, and Right 68, which becomes 40.
    r.Left = std::max<LONG>(r.Left, 0);
    r.Right = std::min<LONG>(r.Left + TextWidth + 8, Width);
    // An empty caption at the left still gives a plate 8 wide. With BevelWidth 5 that is under 10,
    // so it grows to 18, from 1 to 19.
    if (r.Width() < 2 * BevelWidth) {
        r.Left -= BevelWidth;
        r.Right += BevelWidth;
    }
    return r;
}

TRect RadioGroupButtonRect(int Index, int Count, int Columns, int Width, int Height, int CaptionHeight)
{
    // At least one column and one row, so the divisions below never divide by zero, even with a
    // Count of 0.
    Columns = std::max(Columns, 1);
    // Rounded up, so that the last column takes the shortfall: 7 buttons in 3 columns make 3 per
    // column, filled 3, 3 and 1.
    const int perColumn = std::max((Count + Columns - 1) / Columns, 1);
    // For those 7 buttons in a group of 310 x 120 with a caption of 15, w is 100 and h is 33.
    // Index 4 is column 1, row 1, which gives left 108 and top 50.
    const int w = (Width - 10) / Columns;
    const int h = (Height - CaptionHeight - 5) / perColumn;
    const int left = (Index / perColumn) * w + 8;
    const int top = (Index % perColumn) * h + CaptionHeight + 2;
    return TRect(left, top, left + w, top + h);
}

// ---- TsGroupBox -------------------------------------------------------------------------

namespace {
constexpr int GroupBoxCategory = 74;
} // namespace

TsGroupBox::TsGroupBox(TComponent *AOwner) : Inherited(AOwner, GroupBoxCategory)
{
    TControlStyle style = ControlStyle();
    // The band around the caption is the parent's picture, so the box must not claim to cover its
    // whole area itself.
    style.Exclude(csOpaque);
    SetControlStyle(style);
}

void TsGroupBox::SetCaptionLayout(TsGroupCaptionLayout Value)
{
    if (Value == captionLayout_)
        return;
    captionLayout_ = Value;
    // PaintContent draws no plate for an empty caption, so the layout then changes nothing on
    // screen.
    if (!Caption().empty())
        SkinData()->Invalidate();
}

// The offset counts without a caption too: AdjustClientRect adds it to the client area's top and
// PaintFace derives the frame's top from it. The cache is therefore dropped whatever the caption
// is.
void TsGroupBox::SetCaptionYOffset(int Value)
{
    if (Value == captionYOffset_)
        return;
    captionYOffset_ = Value;
    // The client area moves with the frame.
    if (!Loading(this))
        Realign();
    SkinData()->Invalidate();
}

void TsGroupBox::SetCaptionSkin(const String &Value)
{
    if (Value == captionSkin_)
        return;
    captionSkin_ = Value;
    SkinData()->Invalidate();
}

// Measures a fixed letter instead of the caption, so the plate's height does not depend on the
// text and an empty caption still has one. The cache bitmap must exist, since its canvas does the
// measuring.
int TsGroupBox::TextHeight()
{
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    painted_detail::TakeFont(canvas, Font());
    return std::max(4, canvas->TextHeight("W")) + 2;
}

TRect TsGroupBox::CaptionRect()
{
    TCanvas *canvas = SkinData()->FCacheBmp->Canvas();
    // The font has to be on the canvas before the call below, because C++ does not fix whether
    // ekTextWidth or TextHeight() is evaluated first.
    painted_detail::TakeFont(canvas, Font());
    const String caption = Caption();
    return GroupCaptionRect(Width(), ekTextWidth(canvas, caption), TextHeight(), captionLayout_, captionYOffset_,
                            SkinData()->Skinned(), BevelWidth());
}

void TsGroupBox::AdjustClientRect(TRect &Rect)
{
    if (Destroying(this))
        return;
    Inherited::AdjustClientRect(Rect);
    Rect.Top += captionYOffset_;
}

void TsGroupBox::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    const TRect cr = CaptionRect();
    // PaintContent receives no arguments, so the parent's image details are kept here for it.
    lastParentCache_ = CI;
    // The caption band shows the parent's background.
    if (CI.Ready && CI.Bmp)
        BitBlt(cache->Canvas()->Handle(), 0, 0, Width(), cr.Height(), CI.Bmp->Canvas()->Handle(), Left() + CI.X,
               Top() + CI.Y, SRCCOPY);
    else if (Parent())
        FillDC(cache->Canvas()->Handle(), TRect(0, 0, Width(), cr.Bottom), Parent()->Color());
    // A plate 15 high puts the frame's top at 7. With a negative offset the frame starts at the
    // box's own top edge, and the plate reaches above it.
    const int f = captionYOffset_ < 0 ? 0 : cr.Height() / 2;
    PaintItem(sd, CI, false, 0, TRect(0, f, Width(), Height()), TPoint(Left(), Top() + f), cache, false);
}

void TsGroupBox::PaintContent()
{
    if (!Caption().empty())
        WriteText(CaptionRect(), lastParentCache_);
}

void TsGroupBox::CacheBuilt()
{
    // The top corners lie under the caption band, which shows the parent.
    UpdateCorners(SkinData(), 0, TsCorners{scLeftBottom, scRightBottom});
}

// The plate's background depends on the section. A section named by CaptionSkin is laid over the
// face already in the cache, while the standard one is laid over the parent's image, or over the
// parent's plain colour when there is no such image.
void TsGroupBox::WriteText(const TRect &R, const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    TBitmap *cache = sd->FCacheBmp.get();
    if (!m || !cache)
        return;
    const bool own = !captionSkin_.empty();
    const String section = own ? captionSkin_ : String("CHECKBOX");
    const int index = m->GetSkinIndex(section);
    // State 1 is the focused look, which is why SkinnedWndProc drops the cache on both focus
    // messages.
    const int state = Focused() ? 1 : 0;
    // A plate that starts above the box (a negative CaptionYOffset) is laid
    // out whole and painted where it lies inside the box.
    if (own) {
        // The plate lies over the group box's own face.
        const TCacheInfo self{cache, 0, 0, CI.Ready};
        PaintItem(index, section, self, true, state, R, TPoint(0, 0), cache, m);
    } else if (!CI.Ready && Parent()) {
        FillDC(cache->Canvas()->Handle(), R, Parent()->Color());
    } else {
        // The point is the plate's place in the parent, so the piece of background taken from CI
        // matches what surrounds the box.
        PaintItem(index, section, CI, true, state, R, TPoint(Left() + R.Left, Top() + R.Top), cache, m);
    }
    TCanvas *canvas = cache->Canvas();
    painted_detail::TakeFont(canvas, Font());
    // A clear brush keeps the text from filling a box over the plate just painted.
    canvas->Brush()->SetStyle(bsClear);
    TRect text = R;
    const String caption = Caption();
    WriteTextEx(canvas, caption.c_str(), true, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, sd, false);
}

// The new font goes to the cache canvas, but nothing is measured here: CaptionRect works out the
// plate afresh at the next paint.
void TsGroupBox::CMFontChanged(TMessage &Message)
{
    Inherited::CMFontChanged(Message);
    painted_detail::TakeFont(SkinData()->FCacheBmp->Canvas(), Font());
    if (!Caption().empty())
        SkinData()->Invalidate();
}

// True means the message is finished with. The focus messages return it because they have already
// been passed on here, and a second pass would deliver them twice.
bool TsGroupBox::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The plate shows the focus: hot while the box has it.
        PassOn(Message);
        SkinData()->Invalidate();
        return true;
    case WM_MOVE:
        // A background already marked stale stays so, and RepaintIfMoved is then not even asked.
        SkinData()->BGChanged = SkinData()->BGChanged || SkinData()->RepaintIfMoved();
        return false;
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

// ---- TsGroupButton ----------------------------------------------------------------------

TsGroupButton::TsGroupButton(TsRadioGroup *Group) : TsRadioButton(Group), group_(Group)
{
    TsCommonData *sd = SkinData();
    sd->SetSkinManager(Group->SkinData()->SkinManager());
    sd->SetSkinSection("RADIOBUTTON");
    SetShowFocus(true);
    // The button adds itself at the end of the list, so its item index is the count before it.
    // SetButtonCount relies on this to end its loop.
    Group->buttons_.push_back(this);
    // Hidden until ArrangeButtons has given it a place, so it does not show up at its initial
    // position.
    SetVisible(false);
    SetEnabled(Group->Enabled());
    SetParentShowHint(false);
    OnClick = TNotifyEvent(Group, &TsRadioGroup::ButtonClick);
    SetParent(Group);
    SetTabStop(false);
    sd->SetCustomFont(Group->SkinData()->CustomFont());
    SetAnimatEvents(Group->AnimatEvents());
    // The group lays its buttons out: they keep the size it gives them.
    SetAutoSize(false);
}

// A button takes itself off the group's list, whoever deletes it, so buttons_ keeps no dangling
// pointer. The group must still be alive at this point.
TsGroupButton::~TsGroupButton()
{
    auto &list = group_->buttons_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// While a click is being handled, a further command to the same button is dropped. An exception
// ends here and goes to Application, so inClick_ is cleared after a failed click too and the
// button keeps working.
void TsGroupButton::CNCommand(TMessage &Message)
{
    if (inClick_)
        return;
    inClick_ = true;
    try {
        const int code = HIWORD(Message.WParam);
        if ((code == BN_CLICKED || code == BN_DOUBLECLICKED) && group_->CanModify())
            TsRadioButton::CNCommand(Message);
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
    inClick_ = false;
}

void TsGroupButton::Complete()
{
    if (group_->CanModify())
        TsRadioButton::Complete();
}

// Key is passed by reference, so the group sees what the button left of it. Space and backspace
// are cleared at the end if the group refuses changes.
void TsGroupButton::KeyPress(char &Key)
{
    TsRadioButton::KeyPress(Key);
    group_->KeyPress(Key);
    if ((Key == '\b' || Key == ' ') && !group_->CanModify())
        Key = 0;
}

void TsGroupButton::KeyDown(Word &Key, TShiftState Shift)
{
    TsRadioButton::KeyDown(Key, Shift);
    group_->KeyDown(Key, Shift);
}

// ---- TsRadioGroup -----------------------------------------------------------------------

TsRadioGroup::TsRadioGroup(TComponent *AOwner) : Inherited(AOwner), items_(std::make_unique<TStringList>())
{
    // The style set is replaced, not amended, so a flag left out here, such as csOpaque, is off.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    items_->OnChange = TNotifyEvent(this, &TsRadioGroup::ItemsChange);
}

TsRadioGroup::~TsRadioGroup()
{
    // Cut off first, so that no change to the list calls into a group being destroyed.
    items_->OnChange = TNotifyEvent();
    // The buttons go while buttons_ still exists, because each one erases itself from it. That
    // erasure also ends the loop.
    while (!buttons_.empty())
        delete buttons_.back();
}

void TsRadioGroup::SetItemIndex(int Value)
{
    // While reading, the buttons do not exist yet, so the raw value is stored and UpdateButtons
    // checks it later.
    if (reading_) {
        itemIndex_ = Value;
        return;
    }
    // With 3 buttons a value of 7 becomes 2, and with no buttons any value becomes -1. The
    // comparison below then works on the corrected value.
    Value = std::max(Value, -1);
    if (Value >= ButtonCount())
        Value = ButtonCount() - 1;
    if (Value == itemIndex_)
        return;
    if (itemIndex_ >= 0 && itemIndex_ < ButtonCount())
        buttons_[std::size_t(itemIndex_)]->SetChecked(false);
    itemIndex_ = Value;
    if (itemIndex_ >= 0)
        buttons_[std::size_t(itemIndex_)]->SetChecked(true);
}

void TsRadioGroup::SetColumns(int Value)
{
    // Limited before the comparison, so setting 40 twice stores 16 once and arranges the buttons
    // once.
    Value = std::clamp(Value, 1, 16);
    if (Value == columns_)
        return;
    columns_ = Value;
    ArrangeButtons();
    Invalidate();
}

void TsRadioGroup::Loaded()
{
    Inherited::Loaded();
    ArrangeButtons();
}

void TsRadioGroup::ReadState(TReader *Reader)
{
    // While this is set, item changes build nothing and ArrangeButtons returns at once. It has to
    // be cleared before UpdateButtons, or the buttons would stay hidden and unplaced, and also on
    // an exception.
    reading_ = true;
    try {
        Inherited::ReadState(Reader);
    } catch (...) {
        reading_ = false;
        throw;
    }
    reading_ = false;
    UpdateButtons();
}

void TsRadioGroup::SetButtonCount(int Count)
{
    // The new pointer is not lost: the constructor puts it into buttons_, which raises
    // ButtonCount().
    while (ButtonCount() < Count)
        new TsGroupButton(this);
    while (ButtonCount() > Count) {
        TsGroupButton *last = buttons_.back();
        // The focus leaves a button that goes with the group, not with the
        // form: its frame must not stay behind.
        if (last->HandleAllocated() && GetFocus() == last->WindowHandle() && HandleAllocated() &&
            !Destroying(this)) {
            if (TCustomForm *form = GetParentForm(this); form && CanFocus())
                form->SetActiveControl(this);
            else
                ::SetFocus(WindowHandle());
        }
        if (last->Visible() && HandleAllocated() && !Destroying(this))
            InvalidateRect(WindowHandle(), nullptr, TRUE);
        delete last;
    }
}

void TsRadioGroup::ArrangeButtons()
{
    if (buttons_.empty() || reading_)
        return;
    const int count = ButtonCount();
    const int h = CaptionRect().Height();
    // The places are worked out once, so that the batch and the one-by-one fallback use the same
    // rectangles.
    std::vector<TRect> places;
    for (int i = 0; i < count; ++i) {
        TsGroupButton *b = buttons_[std::size_t(i)];
        b->SkinData()->SetSkinManager(SkinData()->SkinManager());
        b->SetBiDiMode(BiDiMode());
        // Mirroring keeps the margin: in a client width of 310, a button at 8 and 100 wide moves
        // by 194 to 202, ending 8 short of the right edge.
        TRect r = RadioGroupButtonRect(i, count, columns_, Width(), Height(), h);
        // Right-to-left columns run from the right edge.
        if (b->UseRightToLeftAlignment())
            OffsetRect(r.AsRECT(), ClientWidth() - r.Width() - 2 * r.Left, 0);
        places.push_back(r);
    }
    // The windows move in one batch, so the group is not drawn in between.
    bool moved = false;
    if (HDWP batch = BeginDeferWindowPos(count)) {
        for (int i = 0; i < count && batch; ++i) {
            TsGroupButton *b = buttons_[std::size_t(i)];
            const TRect &r = places[std::size_t(i)];
            if (b->HandleAllocated())
                batch = DeferWindowPos(batch, b->WindowHandle(), nullptr, r.Left, r.Top, r.Width(), r.Height(),
                                       SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // A failed step drops the batch: every button is placed one by one.
        moved = batch && EndDeferWindowPos(batch);
    }
    // Buttons without a window cannot join the batch and get their bounds here. New buttons become
    // visible only now that they are in place.
    for (int i = 0; i < count; ++i) {
        TsGroupButton *b = buttons_[std::size_t(i)];
        const TRect &r = places[std::size_t(i)];
        if (!moved || !b->HandleAllocated())
            b->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        b->SetVisible(true);
    }
}

// The order matters: the count is settled first, so that captions and index refer to existing
// buttons.
void TsRadioGroup::UpdateButtons()
{
    SetButtonCount(items_->Count());
    for (int i = 0; i < ButtonCount(); ++i)
        buttons_[std::size_t(i)]->SetCaption(items_->Strings(i));
    // A streamed index that names no button is refused.
    if (itemIndex_ >= ButtonCount())
        itemIndex_ = -1;
    if (itemIndex_ >= 0) {
        // Checking a button can raise its click. The flag makes ButtonClick ignore it, so
        // restoring the index does not count as a choice by the user.
        updating_ = true;
        try {
            buttons_[std::size_t(itemIndex_)]->SetChecked(true);
        } catch (...) {
            updating_ = false;
            throw;
        }
        updating_ = false;
    }
    ArrangeButtons();
    Invalidate();
}

void TsRadioGroup::ItemsChange(TObject *)
{
    if (!reading_) {
        // Pulled back to the last line before UpdateButtons, which would otherwise reset it to -1:
        // with index 2 of 3 lines, removing one leaves 1.
        if (itemIndex_ >= items_->Count())
            itemIndex_ = items_->Count() - 1;
        UpdateButtons();
    }
    // Each button looks its section up again.
    for (TsGroupButton *b : buttons_)
        b->SkinData()->Loaded();
}

void TsRadioGroup::ButtonClick(TObject *Sender)
{
    if (updating_)
        return;
    auto it = std::find(buttons_.begin(), buttons_.end(), Sender);
    if (it == buttons_.end())
        return;
    // Stored before Changed and Click, so their handlers already read the new ItemIndex.
    itemIndex_ = int(it - buttons_.begin());
    Changed();
    Click();
}

bool TsRadioGroup::SkinCommand(TMessage &Message)
{
    // Done ahead of the inherited handling, so the buttons already carry the group's manager when
    // the message goes further. News from another manager moves nothing.
    if (VornicCommand(Message.WParam) == EK_REFRESH &&
        Message.LParam == reinterpret_cast<LPARAM>(SkinData()->GetSkinManager()))
        ArrangeButtons();
    return Inherited::SkinCommand(Message);
}

void TsRadioGroup::SkinnedFollowUp(TMessage &Message) { Inherited::SkinnedFollowUp(Message); }

void TsRadioGroup::CMEnabledChanged(TMessage &Message)
{
    Inherited::CMEnabledChanged(Message);
    for (TsGroupButton *b : buttons_) {
        b->SetEnabled(Enabled());
        b->SkinData()->BGChanged = true;
    }
}

void TsRadioGroup::CMFontChanged(TMessage &Message)
{
    Inherited::CMFontChanged(Message);
    // The caption's height decides where the rows start: in a group 120 high with 3 rows, going
    // from 15 to 20 lowers the first row from 17 to 22 and cuts the row height from 33 to 31.
    ArrangeButtons();
}

void TsRadioGroup::WMSize(TMessage &Message)
{
    Inherited::WMSize(Message);
    ArrangeButtons();
}

void TsRadioGroup::CMBiDiModeChanged(TMessage &Message)
{
    // The buttons take the group's new mode, and their columns its side.
    Inherited::CMBiDiModeChanged(Message);
    ArrangeButtons();
}

// ---- Published properties ------------------------------------------------------------------

namespace {

// The list holds names without numbers, so they must stay in the order of the enum's declaration.
const auto registeredCaptionLayout =
    RegisterEnum<TsGroupCaptionLayout>("TsGroupCaptionLayout", {"clTopLeft", "clTopCenter", "clTopRight"});

const auto registeredGroupBox =
    RegisterSkinnedClass<TsGroupBox, TGroupBox>("TsGroupBox")
        .Enum("CaptionLayout", &TsGroupBox::CaptionLayout, &TsGroupBox::SetCaptionLayout, clTopLeft)
        .Int("CaptionYOffset", &TsGroupBox::CaptionYOffset, &TsGroupBox::SetCaptionYOffset, 0)
        .Range(-MaxBitmapDimension, MaxBitmapDimension)
        .String("CaptionSkin", &TsGroupBox::CaptionSkin, &TsGroupBox::SetCaptionSkin);

const auto registeredGroupButton = RegisterClassInfo<TsGroupButton, TsRadioButton>("TsGroupButton");

// ItemIndex is listed ahead of Items. An index that is read before the lines exist is held back by
// reading_ until UpdateButtons can check it.
const auto registeredRadioGroup =
    RegisterClassInfo<TsRadioGroup, TsGroupBox>("TsRadioGroup")
        .Set("AnimatEvents", &TsRadioGroup::AnimatEvents, &TsRadioGroup::SetAnimatEvents, TekAnimatEvents{aeGlobalDef})
        .Int("Columns", &TsRadioGroup::Columns, &TsRadioGroup::SetColumns, 1)
        .Int("ItemIndex", &TsRadioGroup::ItemIndex, &TsRadioGroup::SetItemIndex, -1)
        .Object("Items", &TsRadioGroup::Items,
                [](TsRadioGroup &g, TObject *v) { g.SetItems(dynamic_cast<TStrings *>(v)); });

} // namespace
