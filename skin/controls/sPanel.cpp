/*
 * Draws a panel's face into a cached image, copies it to the screen, and builds a drag strip, a
 * corner grip and a colour grid on top of that. PaintFace lays the background into the cache,
 * PaintContent puts the caption and the program's drawing over it, and CopyFace brings the result
 * to a device context. Without a skin, Paint and WndProc give way to OnPaint when it is assigned.
 * The colour grid derives its cells from a list of text lines and the grid settings, so a change
 * to either has to pass through GenerateColors before painting or hit testing. The constants at
 * the end register the classes and their properties by name.
 */
#include "sPanel.h"

#include <algorithm>
#include <limits>
#include "Forms.h"
#include "FormReader.h"
#include "TypInfo.h"
#include "ekUtils.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

namespace {
constexpr int PanelCategory = 51;
constexpr int DragBarCategory = 56;
} // namespace

// With BorderWidth 2 and BevelWidth 1, two drawn bevels give 2 + 1 * 2 = 4; with one of them
// bvNone it is 3.
int PanelTextInset(int BorderWidth, int BevelWidth, TBevelCut Inner, TBevelCut Outer)
{
    return BorderWidth + BevelWidth * ((Inner != bvNone ? 1 : 0) + (Outer != bvNone ? 1 : 0));
}

// ---- TsPanel -------------------------------------------------------------------------------

TsPanel::TsPanel(TComponent *AOwner) : TsPanel(AOwner, PanelCategory) {}

TsPanel::TsPanel(TComponent *AOwner, int Category) : Inherited(AOwner, Category) {}

// The line height is measured on "W" and not on the caption, so the text keeps its place whatever
// it says. In R from 0 to 41 with a height of 13, the line runs from (0 + 41 - 13) / 2 = 14 to 27.
void TsPanel::WriteText(TRect R)
{
    TsCommonData *sd = SkinData();
    TCanvas *canvas = sd->FCacheBmp->Canvas();
    painted_detail::TakeFont(canvas, Font());
    // A clear brush lets the background already in the cache show between the letters.
    canvas->Brush()->SetStyle(bsClear);
    const int th = canvas->TextHeight("W");
    R.Top = (R.Top + R.Bottom - th) / 2;
    R.Bottom = R.Top + th;
    const String caption = Caption();
    // DT_NOPREFIX draws an ampersand in the caption as it is, instead of underlining the next
    // letter.
    WriteTextEx(canvas, caption.c_str(), Enabled(), R, GetStringFlags(this, Alignment()) | DT_NOPREFIX, sd, false);
}

void TsPanel::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    PaintItem(sd, CI, FillsBorder(), 0, TRect(0, 0, Width(), Height()), TPoint(Left(), Top()), sd->FCacheBmp.get(),
              false);
}

// The caption goes first, so whatever OnPaint draws lies over it. Both end up in the cached image,
// not on the screen.
void TsPanel::PaintContent()
{
    TRect r = ClientRect();
    const int inset = PanelTextInset(BorderWidth(), BevelWidth(), BevelInner(), BevelOuter());
    InflateRect(r, -inset, -inset);
    WriteText(r);
    if (OnPaint)
        OnPaint(this, SkinData()->FCacheBmp->Canvas());
}

void TsPanel::Paint()
{
    if (!SkinData()->Skinned() && OnPaint) {
        // A visible panel that is still loading draws nothing at all here, because the return
        // below is taken either way.
        if (!(Loading(this) && Visible()))
            OnPaint(this, Canvas());
        return;
    }
    TPanel::Paint();
}

// csOpaque tells the framework that the control covers its whole area, which holds while a skin
// paints it. Commands other than these two write the style back unchanged.
void TsPanel::SkinChanged(int Command)
{
    TControlStyle style = ControlStyle();
    if (Command == EK_NEWSKIN)
        style.Include(csOpaque);
    else if (Command == EK_REMOVESKIN)
        style.Exclude(csOpaque);
    SetControlStyle(style);
}

void TsPanel::CopyFace(HDC DC, const TFacePaint &Paint)
{
    // A program drawing on the panel's canvas meanwhile draws on this DC.
    TControlState state = ControlState();
    state.Include(csCustomPaint);
    SetControlState(state);
    // The destructor clears the flag on every way out, an exception included. It reads the state
    // afresh instead of putting back a saved copy, so other state bits changed during the paint
    // are kept.
    struct Restore {
        TsPanel *panel;
        ~Restore()
        {
            TControlState s = panel->ControlState();
            s.Exclude(csCustomPaint);
            panel->SetControlState(s);
        }
    } restore{this};
    // Declared after restore, so this scope ends first and csCustomPaint is still set until the
    // canvas is done with DC.
    TCanvasDCScope canvas(Canvas(), DC);
    Inherited::CopyFace(DC, Paint);
}

void TsPanel::WndProc(TMessage &Message)
{
    if (OnPaint && (!ControlIsReady(this) || !SkinData()->Skinned(true))) {
        // The program's own drawing stands for the framework's face.
        switch (Message.Msg) {
        case WM_ERASEBKGND:
            // A nonzero result tells Windows that the background is dealt with, so nothing is
            // erased before OnPaint draws.
            Message.Result = 1;
            return;
        case WM_PRINT:
            // WM_PRINT brings its target in WParam. With a null one nothing is drawn, and the
            // message still ends here.
            if (HDC dc = reinterpret_cast<HDC>(Message.WParam)) {
                TCanvasDCScope canvas(Canvas(), dc);
                OnPaint(this, Canvas());
            }
            return;
        default:
            break;
        }
    }
    Inherited::WndProc(Message);
}

bool TsPanel::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    // Focus messages go straight to TPanel, past Inherited::SkinnedWndProc.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TPanel::WndProc(Message);
        return true;
    case CM_VISIBLECHANGED:
        // Both flags are set before TPanel handles the change, so a paint that it sets off already
        // finds them.
        SkinData()->BGChanged = true;
        SkinData()->FUpdating = false;
        TPanel::WndProc(Message);
        return true;
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

// The caption is part of the cached image, so a new font makes that image out of date. The single
// space that the drag bar, the grip and the colours panel set as caption counts as a caption here.
void TsPanel::SkinnedFollowUp(TMessage &Message)
{
    if (Message.Msg == WM_SETFONT && !Caption().empty()) {
        SkinData()->BGChanged = true;
        Repaint();
        return;
    }
    Inherited::SkinnedFollowUp(Message);
}

// ---- TsDragBar --------------------------------------------------------------------------------

namespace {

// The form at the top of Control's parents (a form inside a form counts the outer one).
TControl *TopForm(TControl *Control)
{
    TControl *top = nullptr;
    // The walk starts at Control itself and later hits replace earlier ones, so the outermost form
    // wins. Null comes back when neither Control nor a parent is a form.
    for (TControl *c = Control; c; c = c->Parent())
        if (dynamic_cast<TCustomForm *>(c))
            top = c;
    return top;
}

} // namespace

TsDragBar::TsDragBar(TComponent *AOwner) : TsPanel(AOwner, DragBarCategory)
{
    SetCaption(" ");
    // This alignment and the colour below are also the defaults in the registration of TsDragBar;
    // change them together.
    SetAlign(alTop);
    SetHeight(20);
    Font()->SetColor(clCaptionText);
    Font()->SetStyle(TFontStyles{fsBold});
    SetColor(clActiveCaption);
    SetCursor(crHandPoint);
}

void TsDragBar::SetDraggedControl(TControl *Value)
{
    ReplaceFreeNotified(this, dragged_, Value);
}

// The dragged control is not owned and may go before the bar does. Clearing the pointer makes
// MouseDown fall back on the top form instead of using a destroyed object.
void TsDragBar::Notification(TComponent *AComponent, TOperation Operation)
{
    TsPanel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dragged_)
        dragged_ = nullptr;
}

void TsDragBar::ReadState(TReader *Reader)
{
    // A bar read from a form description drags the form that holds it,
    // unless the description names another window.
    if (!dragged_)
        if (auto *parent = dynamic_cast<TControl *>(Reader->Parent()))
            SetDraggedControl(TopForm(parent));
    // The description's properties are read after the default is in place, so a DraggedControl
    // given there replaces it.
    TsPanel::ReadState(Reader);
}

void TsDragBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TsPanel::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    // The fallback is looked up at each press, so a bar made in code and later moved to another
    // form drags the new one.
    TControl *target = dragged_ ? dragged_ : TopForm(this);
    // A target without a window of its own, or whose window is not created yet, cannot be moved; a
    // null target fails the same test.
    auto *window = dynamic_cast<TWinControl *>(target);
    if (!window || !window->HandleAllocated())
        return;
    // The system moves the window with the mouse (SC_MOVE from the caption)
    // until the button is released.
    ReleaseCapture();
    // The mouse capture taken by the press has to be released before this, or the system's move
    // loop would not get the mouse. The command is 0xF010 | 2 = 0xF012.
    SendMessageA(window->WindowHandle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void TsDragBar::ApplicationActivated(bool Active)
{
    // The colours of a window's title bar in the two states; a skinned bar
    // takes its text colours from the skin unless it keeps its own font.
    SetColor(Active ? clActiveCaption : clInactiveCaption);
    Font()->SetColor(Active ? clCaptionText : clInactiveCaptionText);
    SkinData()->Invalidate();
}

void TsDragBar::WndProc(TMessage &Message)
{
    // WParam is nonzero when the application becomes active. The message goes on to TsPanel in
    // either case.
    if (Message.Msg == WM_ACTIVATEAPP)
        ApplicationActivated(Message.WParam != 0);
    TsPanel::WndProc(Message);
}

// ---- TsGrip --------------------------------------------------------------------------------------

TRect GripSourceRect(int CacheWidth, int CacheHeight, int Width, int Height, int X, int Y)
{
    // For a 200 x 100 image and a 20 x 20 grip without offset this is (180, 80, 200, 100). With X
    // = 5 it spans 185 to 205 and is cut at 200, which leaves 15 columns.
    TRect r(CacheWidth - Width + X, CacheHeight - Height + Y, CacheWidth + X, CacheHeight + Y);
    // Clipped to the image: an offset that reaches past an edge copies only
    // what lies inside.
    r.Left = std::max<LONG>(r.Left, 0);
    r.Top = std::max<LONG>(r.Top, 0);
    r.Right = std::min<LONG>(r.Right, CacheWidth);
    r.Bottom = std::min<LONG>(r.Bottom, CacheHeight);
    // A corner wholly outside leaves crossed edges: X = 30 in that image gives left 210 and right
    // 200. Such a result becomes the zero rectangle that TsGrip::Paint tests for.
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return TRect(0, 0, 0, 0);
    return r;
}

TsGrip::TsGrip(TComponent *AOwner) : TsPanel(AOwner)
{
    SetCaption(" ");
    SkinData()->SetSkinSection("CHECKBOX");
    SetAlign(alNone);
    SetWidth(20);
    SetHeight(20);
}

void TsGrip::Paint()
{
    if (!ControlIsReady(this))
        return;
    if (linked_ && linkedControl_ && linkedControl_->HandleAllocated()) {
        SkinData()->BGChanged = false;
        // The record is shared, so Ready is cleared before asking; a control that does not answer
        // then leaves it false, and an earlier answer is not mistaken for its own.
        GlobalCacheInfo.Ready = false;
        SendAMessage(linkedControl_->WindowHandle(), EK_GETCACHE, 0);
        const TCacheInfo ci = GlobalCacheInfo;
        if (ci.Ready && ci.Bmp && !ci.Bmp->Empty()) {
            const TRect s = GripSourceRect(ci.Bmp->Width(), ci.Bmp->Height(), Width(), Height(), ci.X, ci.Y);
            // An image that is ready but has nothing under the grip leaves the canvas untouched;
            // the plain panel below is painted when there is no usable image.
            if (!s.IsEmpty()) {
                // The part cut off at the image's top or left edge stays where it was.
                const int dx = s.Left - (ci.Bmp->Width() - Width() + ci.X);
                const int dy = s.Top - (ci.Bmp->Height() - Height() + ci.Y);
                // The target offset makes up for clipping at the left or top and is otherwise 0.
                // For an image 100 wide, a grip 20 wide and X = -90, the source would start at
                // -10; columns 0 to 10 are copied to x = 10.
                BitBlt(Canvas()->Handle(), dx, dy, s.Width(), s.Height(), ci.Bmp->Canvas()->Handle(), s.Left, s.Top,
                       SRCCOPY);
            }
            return;
        }
    }
    TsPanel::Paint();
}

// ---- TsColorsPanel ------------------------------------------------------------------------------

TColor ColorOfLine(const String &Line)
{
    // Without a separator the search gives npos and substr takes the whole line. "FF8000 orange"
    // yields FF8000, which the swap turns into the colour value 0x0080FF.
    const std::size_t end = Line.find_first_of(" \r\n");
    const String word = Line.substr(0, end);
    return TColor(SwapColor(int(ekUtils::HexToInt(word))));
}

TsColorsPanel::TsColorsPanel(TComponent *AOwner) : TsPanel(AOwner), colors_(std::make_unique<TStringList>())
{
    SetCaption(" ");
    // Two rows of 21 with margins of 6 need 2 * 27 + 6 = 60. Five columns end at 6 + 4 * 27 + 21 =
    // 135, inside the width of 140.
    SetHeight(60);
    SetWidth(140);
}

void TsColorsPanel::AfterConstruction()
{
    TsPanel::AfterConstruction();
    GenerateColors();
}

// The cells are made again once the description has been read, which also checks an ItemIndex that
// was stored unchecked while loading.
void TsColorsPanel::Loaded()
{
    TsPanel::Loaded();
    GenerateColors();
}

// The lines are copied into the panel's own list, so the white lines that GenerateColors may add
// do not reach Value.
void TsColorsPanel::SetColors(TStrings *Value)
{
    colors_->Assign(Value);
    GenerateColors();
    SkinData()->Invalidate();
}

// Field is a reference to the setter's own member. A grid that shrinks below the selected cell
// drops the selection without calling OnChange.
void TsColorsPanel::GridChange(int &Field, int Value)
{
    if (Field == Value)
        return;
    Field = Value;
    GenerateColors();
    SkinData()->Invalidate();
}

// Colors() hands out the list itself, so a program can shorten it while the cells stay as they
// were. With 10 cells and 4 lines left, 4 can be selected.
int TsColorsPanel::Selectable() const { return std::min<int>(Count(), int(cells_.size())); }

void TsColorsPanel::GenerateColors()
{
    cells_.clear();
    // A negative count gives an empty grid and 300 columns are laid out as 256; the stored
    // settings keep the value they were given.
    const int rows = std::clamp(rowCount_, 0, MaxColorGridSide), columns = std::clamp(colCount_, 0, MaxColorGridSide);
    // Sizes and margins set from code may be anything: the cells' edges are
    // worked out in 64 bits and held inside what a rectangle can count.
    auto edge = [](long long Value) {
        return int(std::clamp<long long>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    const long long w = itemWidth_, h = itemHeight_, m = itemMargin_;
    int i = 0;
    for (int r = 0; r < rows; ++r) {
        // The index runs on across rows: with five columns, row 1 column 2 is cell 7.
        for (int c = 0; c < columns; ++c, ++i) {
            TsColorCell cell;
            if (i < colors_->Count()) {
                cell.Color = ColorOfLine(colors_->Strings(i));
            } else {
                cell.Color = clWhite;
                // Lines are added until each cell has one; the default 5 x 2 grid turns an empty
                // list into ten white lines. Lines beyond the grid stay in the list.
                colors_->Add("FFFFFF");
            }
            cell.Index = i;
            // With cells of 21 and a margin of 6, column 2 runs from 27 * 2 + 6 = 60 to 81, and
            // row 1 from 33 to 54.
            const long long left = (w + m) * c + m, top = (h + m) * r + m;
            cell.R = TRect(edge(left), edge(top), edge(left + w), edge(top + h));
            cells_.push_back(cell);
        }
    }
    // A selection read before its cells existed, or left without one, goes.
    if (itemIndex_ >= Selectable())
        itemIndex_ = -1;
    // The cells are all new, so the selected one has to be marked again.
    if (itemIndex_ >= 0)
        cells_[std::size_t(itemIndex_)].Selected = true;
}

void TsColorsPanel::SetItemIndex(int Value)
{
    // The cells and colour lines may not be there yet while loading, so the value is kept as it is
    // and GenerateColors checks it later.
    if (Loading(this)) {
        itemIndex_ = Value;
        return;
    }
    // The list may have been shortened since the last selection, so the old index is checked again
    // before it is used.
    if (itemIndex_ > Count() - 1 || itemIndex_ >= Selectable())
        itemIndex_ = -1;
    // An index that names no cell selects none.
    if (Value < -1 || Value >= Selectable())
        Value = -1;
    if (Value == itemIndex_)
        return;
    if (itemIndex_ >= 0)
        cells_[std::size_t(itemIndex_)].Selected = false;
    oldIndex_ = itemIndex_;
    itemIndex_ = Value;
    if (itemIndex_ >= 0)
        cells_[std::size_t(itemIndex_)].Selected = true;
    // The index and the marks are already updated, so a handler reads the new colour from
    // ColorValue. This runs for an index set from code as well as for a click.
    OnChange(this);
    Repaint();
}

TColor TsColorsPanel::ColorValue() const
{
    if (itemIndex_ < 0 || itemIndex_ >= int(cells_.size()))
        return clWhite;
    return cells_[std::size_t(itemIndex_)].Color;
}

// Neighbouring cells overlap once grown. With the default sizes cell 0 covers x from 0 to 33 and
// cell 1 from 27 to 60, so a click at x = 30 picks cell 0.
int TsColorsPanel::GetItemByCoord(TPoint P) const
{
    const int n = Selectable();
    for (int i = 0; i < n; ++i) {
        TRect r = cells_[std::size_t(i)].R;
        InflateRect(r, itemMargin_, itemMargin_);
        if (r.Contains(P))
            return i;
    }
    return -1;
}

// Any mouse button selects, and a press outside the cells clears the selection, since
// GetItemByCoord gives -1 there.
void TsColorsPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TsPanel::MouseDown(Button, Shift, X, Y);
    if (CanFocus())
        SetFocus();
    SetItemIndex(GetItemByCoord(TPoint(X, Y)));
}

void TsColorsPanel::PaintFace(const TCacheInfo &CI)
{
    TsCommonData *sd = SkinData();
    PaintItem(sd, CI, false, 0, TRect(0, 0, Width(), Height()), TPoint(Left(), Top()), sd->FCacheBmp.get(), false);
}

void TsColorsPanel::PaintContent()
{
    // The caption gets the whole client area, without the bevel inset that TsPanel uses, and the
    // cells filled afterwards cover it where they meet.
    WriteText(ClientRect());
    // A program that draws the panel itself draws at every paint (CopyFace).
    if (!OnPaint)
        FillCells(SkinData()->FCacheBmp->Canvas()->Handle());
}

void TsColorsPanel::FillCells(HDC DC)
{
    for (const TsColorCell &cell : cells_)
        FillDC(DC, cell.R, cell.Color);
}

// The selection is drawn on the target and not into the cached face, so SetItemIndex needs a
// repaint but no new face.
void TsColorsPanel::PaintSelection(HDC DC)
{
    if (OnPaint || itemIndex_ < 0 || itemIndex_ >= int(cells_.size()))
        return;
    const TRect cell = cells_[std::size_t(itemIndex_)].R;
    auto frame = [DC](TRect R, TColor Color) {
        HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(Color)));
        const RECT r = R;
        FrameRect(DC, &r, brush);
        DeleteObject(brush);
    };
    // The frames lie outside the cell: for one from 6 to 27, white runs from 5 to 28, black from 4
    // to 29 and the focus rectangle from 2 to 31.
    TRect r = cell;
    InflateRect(r, 1, 1);
    frame(r, clWhite);
    InflateRect(r, 1, 1);
    frame(r, clBlack);
    if (Focused()) {
        InflateRect(r, 2, 2);
        const RECT f = r;
        DrawFocusRect(DC, &f);
    }
}

// OnPaint has to draw into the cache before the copy to be seen in it, and the selection has to
// follow the copy or it would be covered.
void TsColorsPanel::CopyFace(HDC DC, const TFacePaint &Paint)
{
    if (OnPaint)
        OnPaint(this, SkinData()->FCacheBmp->Canvas());
    TsPanel::CopyFace(DC, Paint);
    PaintSelection(DC);
}

void TsColorsPanel::Paint()
{
    TsPanel::Paint();
    if (OnPaint)
        return;
    FillCells(Canvas()->Handle());
    PaintSelection(Canvas()->Handle());
}

void TsColorsPanel::WndProc(TMessage &Message)
{
    TsPanel::WndProc(Message);
    // The focus frame follows the focus.
    if ((Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) && itemIndex_ >= 0)
        Repaint();
}

// ---- Published properties ------------------------------------------------------------------------

namespace {

// The registration constants in this block exist for their initialisers, which run at program
// start.
const auto registeredPanel = RegisterSkinnedClass<TsPanel, TPanel>("TsPanel").Event("OnPaint", &TsPanel::OnPaint);

// An object that is no TControl reaches the DraggedControl setter as null.
const auto registeredDragBar =
    RegisterClassInfo<TsDragBar, TsPanel>("TsDragBar")
        .Enum("Alignment", &TsDragBar::Alignment, &TsDragBar::SetAlignment, taCenter)
        .Enum("Align", &TsDragBar::Align, &TsDragBar::SetAlign, alTop)
        .Int("Color", &TsDragBar::Color, &TsDragBar::SetColor, clActiveCaption)
        .Idents(&ColorIdents)
        .Object("DraggedControl", &TsDragBar::DraggedControl,
                [](TsDragBar &b, TObject *v) { b.SetDraggedControl(dynamic_cast<TControl *>(v)); });

const auto registeredGrip = RegisterClassInfo<TsGrip, TsPanel>("TsGrip");
const auto registeredContainer = RegisterClassInfo<TsContainer, TsPanel>("TsContainer");

// The defaults repeat the member initialisers and the constructor's size, so change them together.
// ItemMargin may be negative, which makes cells overlap and shrinks the area in which
// GetItemByCoord finds them.
const auto registeredColorsPanel =
    RegisterClassInfo<TsColorsPanel, TsPanel>("TsColorsPanel")
        .Int("ColCount", &TsColorsPanel::ColCount, &TsColorsPanel::SetColCount, 5)
        .Range(0, MaxColorGridSide)
        .Object("Colors", &TsColorsPanel::Colors,
                [](TsColorsPanel &p, TObject *v) { p.SetColors(dynamic_cast<TStrings *>(v)); })
        .Int("ItemIndex", &TsColorsPanel::ItemIndex, &TsColorsPanel::SetItemIndex, -1)
        .Int("ItemHeight", &TsColorsPanel::ItemHeight, &TsColorsPanel::SetItemHeight, 21)
        .Range(0, MaxControlExtent)
        .Int("ItemWidth", &TsColorsPanel::ItemWidth, &TsColorsPanel::SetItemWidth, 21)
        .Range(0, MaxControlExtent)
        .Int("ItemMargin", &TsColorsPanel::ItemMargin, &TsColorsPanel::SetItemMargin, 6)
        .Range(-MaxControlExtent, MaxControlExtent)
        .Int("Height", &TsColorsPanel::Height, &TsColorsPanel::SetHeight, 60)
        .Range(-MaxControlExtent, MaxControlExtent)
        .Int("Width", &TsColorsPanel::Width, &TsColorsPanel::SetWidth, 140)
        .Range(-MaxControlExtent, MaxControlExtent)
        .Int("RowCount", &TsColorsPanel::RowCount, &TsColorsPanel::SetRowCount, 2)
        .Range(0, MaxColorGridSide)
        .Event("OnChange", &TsColorsPanel::OnChange);

const auto registeredStdColorsPanel = RegisterClassInfo<TsStdColorsPanel, TsColorsPanel>("TsStdColorsPanel");

} // namespace
