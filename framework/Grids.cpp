// Grids: see the header.
#include "Grids.h"
#include <algorithm>
#include "TypInfo.h"

// ---- Axis geometry ------------------------------------------------------------------

int TGridAxis::Start(int Index) const
{
    // Sums the cells and lines before Index. With cells of 64 and lines of 1, cell 2 starts at
    // 130. An Index of Count() or more gives the end of the last cell with its line, which Paint
    // uses to find the uncovered area; a negative one gives 0.
    int p = 0;
    for (int i = 0; i < Index && i < Count(); ++i)
        p += Extents[size_t(i)] + LineAfter(i);
    return p;
}

// The line after a cell counts as part of it: with cells of 64 and lines of 1, position 64 is
// still cell 0 and 65 is cell 1. The result is -1 before the first cell and past the last.
int TGridAxis::CellAt(int Position) const
{
    if (Position < 0)
        return -1;
    int p = 0;
    for (int i = 0; i < Count(); ++i) {
        p += Extents[size_t(i)] + LineAfter(i);
        if (Position < p)
            return i;
    }
    return -1;
}

// ---- TCustomGrid ----------------------------------------------------------------------

namespace {
// The limit for each axis, used by Resized and by the ranges of the registered properties.
constexpr int MaxCells = 10000;
} // namespace

TCustomGrid::TCustomGrid(TComponent *AOwner) : TCustomControl(AOwner)
{
    // No csClickEvents: a click is a press and release on a cell (MouseUp).
    controlStyle_ = {csCaptureMouse, csOpaque, csDoubleClicks};
    width_ = 320;
    height_ = 120;
    color_ = clWindow;
    parentColor_ = false;
    Brush()->SetColor(clWindow);
    SetTabStop(true);
    // Set before Resized, which trims the fixed counts to the new size and keeps the current cell
    // outside them.
    cols_.Fixed = rows_.Fixed = 1;
    Resized(5, 5);
    current_ = {1, 1};
    UpdateLines();
}

// Copies the line options into the two axes, where Start, CellAt and Paint read them. Must run
// after each change of options_, or geometry and painting keep the old lines. Vertical lines
// follow columns and so belong to cols_.
void TCustomGrid::UpdateLines()
{
    cols_.FixedLines = options_.Contains(goFixedVertLine);
    cols_.Lines = options_.Contains(goVertLine);
    rows_.FixedLines = options_.Contains(goFixedHorzLine);
    rows_.Lines = options_.Contains(goHorzLine);
}

// Both counts are set here. Existing cells keep their sizes and only added ones get the default.
// At least one column and one row always remain that are not fixed: shrinking to a single column
// brings Fixed to 0, and growing again does not restore it.
void TCustomGrid::Resized(int Cols, int Rows)
{
    Cols = std::clamp(Cols, 1, MaxCells);
    Rows = std::clamp(Rows, 1, MaxCells);
    cols_.Extents.resize(size_t(Cols), defaultColWidth_);
    rows_.Extents.resize(size_t(Rows), defaultRowHeight_);
    cols_.Fixed = std::min(cols_.Fixed, Cols - 1);
    rows_.Fixed = std::min(rows_.Fixed, Rows - 1);
    // Must follow the trimming of Fixed: std::clamp needs its lower bound not above its upper one,
    // and Fixed <= count - 1 guarantees that.
    KeepCurrentInside();
    Invalidate();
}

void TCustomGrid::KeepCurrentInside()
{
    current_.X = std::clamp(current_.X, cols_.Fixed, ColCount() - 1);
    current_.Y = std::clamp(current_.Y, rows_.Fixed, RowCount() - 1);
}

void TCustomGrid::SetColCount(int Value) { Resized(Value, RowCount()); }
void TCustomGrid::SetRowCount(int Value) { Resized(ColCount(), Value); }

void TCustomGrid::SetFixedCols(int Value)
{
    // One column fewer than there are, so that a cell remains for current_.
    cols_.Fixed = std::clamp(Value, 0, ColCount() - 1);
    // The current cell starts again at the first cell that is not fixed.
    current_ = {cols_.Fixed, rows_.Fixed};
    Invalidate();
}

void TCustomGrid::SetFixedRows(int Value)
{
    rows_.Fixed = std::clamp(Value, 0, RowCount() - 1);
    current_ = {cols_.Fixed, rows_.Fixed};
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int Value)
{
    defaultColWidth_ = std::clamp(Value, 0, MaxControlExtent);
    // Overwrites every column, including widths set one by one with SetColWidths.
    std::fill(cols_.Extents.begin(), cols_.Extents.end(), defaultColWidth_);
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int Value)
{
    defaultRowHeight_ = std::clamp(Value, 0, MaxControlExtent);
    std::fill(rows_.Extents.begin(), rows_.Extents.end(), defaultRowHeight_);
    Invalidate();
}

int TCustomGrid::ColWidths(int Index) const
{
    // An index outside the grid reads as 0, and SetColWidths ignores it, so callers need no check
    // of their own.
    return Index >= 0 && Index < ColCount() ? cols_.Extents[size_t(Index)] : 0;
}

void TCustomGrid::SetColWidths(int Index, int Value)
{
    if (Index < 0 || Index >= ColCount())
        return;
    cols_.Extents[size_t(Index)] = std::clamp(Value, 0, MaxControlExtent);
    Invalidate();
}

int TCustomGrid::RowHeights(int Index) const
{
    return Index >= 0 && Index < RowCount() ? rows_.Extents[size_t(Index)] : 0;
}

void TCustomGrid::SetRowHeights(int Index, int Value)
{
    if (Index < 0 || Index >= RowCount())
        return;
    rows_.Extents[size_t(Index)] = std::clamp(Value, 0, MaxControlExtent);
    Invalidate();
}

void TCustomGrid::SetGridLineWidth(int Value)
{
    // One width for both axes. With the line options off, the width is kept but no line is
    // counted.
    cols_.LineWidth = rows_.LineWidth = std::clamp(Value, 0, 100);
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions Value)
{
    options_ = Value;
    UpdateLines();
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value)
{
    if (Value == borderStyle_)
        return;
    borderStyle_ = Value;
    // The border is part of the window style that CreateParams sets, so an existing window has to
    // be made again. Without one, the new value is picked up at creation.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomGrid::SetDefaultDrawing(bool Value)
{
    defaultDrawing_ = Value;
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor Value)
{
    fixedColor_ = Value;
    Invalidate();
}

void TCustomGrid::CreateParams(TCreateParams &Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_TABSTOP;
    if (borderStyle_ == bsSingle) {
        // The border takes either the sunken edge or the plain frame, never both.
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

// ---- Cells and points ---------------------------------------------------------------------

TRect TCustomGrid::CellRect(int ACol, int ARow)
{
    // An empty rectangle means that the cell does not exist or starts beyond the client area. A
    // cell that is partly visible gets its full rectangle, which may reach past the edge. The
    // lines after the cell are not included.
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
        return TRect();
    const int x = cols_.Start(ACol), y = rows_.Start(ARow);
    const TRect client = ClientRect();
    if (x >= client.Right || y >= client.Bottom)
        return TRect();
    return TRect(x, y, x + cols_.Extents[size_t(ACol)], y + rows_.Extents[size_t(ARow)]);
}

// Answers with a valid column and row or with -1 for both, never a mixture, so testing one of them
// is enough to know a miss.
TGridCoord TCustomGrid::MouseCoord(int X, int Y)
{
    const TRect client = ClientRect();
    if (X < 0 || Y < 0 || X >= client.Right || Y >= client.Bottom)
        return {-1, -1};
    const int c = cols_.CellAt(X), r = rows_.CellAt(Y);
    if (c < 0 || r < 0)
        return {-1, -1};
    return {c, r};
}

void TCustomGrid::MouseToCell(int X, int Y, int &ACol, int &ARow)
{
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

void TCustomGrid::InvalidateCell(TGridCoord Cell)
{
    if (!HandleAllocated())
        return;
    const TRect r = CellRect(Cell.X, Cell.Y);
    // An empty rectangle is a cell out of sight. FALSE because nothing has to be erased: Paint
    // fills the cell itself.
    if (!r.IsEmpty())
        InvalidateRect(WindowHandle(), r.AsRECT(), FALSE);
}

// Moves the current cell without asking SelectCell; callers do that first. Fixed cells and cells
// outside the grid are ignored, and so is the cell that is already current.
void TCustomGrid::MoveColRow(int ACol, int ARow, bool, bool)
{
    if (ACol < cols_.Fixed || ACol >= ColCount() || ARow < rows_.Fixed || ARow >= RowCount())
        return;
    const TGridCoord old = current_;
    if (old == TGridCoord{ACol, ARow})
        return;
    current_ = {ACol, ARow};
    // Called when current_ already holds the new cell. Afterwards both cells are repainted, the
    // old one to lose its highlight and the new one to gain it.
    CurrentCellMoved();
    InvalidateCell(old);
    InvalidateCell(current_);
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    // Checked before SelectCell, so an OnSelectCell handler is never asked about a fixed or
    // missing cell.
    if (ACol < cols_.Fixed || ACol >= ColCount() || ARow < rows_.Fixed || ARow >= RowCount())
        return;
    if (!SelectCell(ACol, ARow))
        return;
    MoveColRow(ACol, ARow, MoveAnchor, true);
    // A move by key counts as a click at once. The mouse does not come through here: MouseDown
    // moves the cell and MouseUp clicks.
    Click();
}

int TCustomGrid::VisibleRows()
{
    // Counts the whole rows that fit below the fixed ones, starting at the first that is not
    // fixed. With a client height of 120 and rows of 24 plus a line of 1, 95 pixels remain: three
    // rows use 75 and a fourth would need 100.
    const int height = ClientRect().Height() - rows_.Start(rows_.Fixed);
    int n = 0;
    for (int r = rows_.Fixed, used = 0; r < RowCount(); ++r) {
        used += rows_.Extents[size_t(r)] + rows_.LineAfter(r);
        if (used > height)
            break;
        ++n;
    }
    // At least one, so that the page keys still move in a very low window.
    return std::max(n, 1);
}

// ---- Painting -----------------------------------------------------------------------------

void TCustomGrid::Paint()
{
    TCanvas *c = Canvas();
    const TRect client = ClientRect();
    const bool focused = HandleAllocated() && GetFocus() == WindowHandle();
    for (int row = 0; row < RowCount(); ++row) {
        // Starts never decrease from row to row, so the first row beyond the client area ends the
        // loop. The columns work the same way.
        const int y = rows_.Start(row);
        if (y >= client.Bottom)
            break;
        for (int col = 0; col < ColCount(); ++col) {
            const int x = cols_.Start(col);
            if (x >= client.Right)
                break;
            const TRect r(x, y, x + cols_.Extents[size_t(col)], y + rows_.Extents[size_t(row)]);
            TGridDrawState state;
            const bool fixed = col < cols_.Fixed || row < rows_.Fixed;
            if (fixed)
                state.Include(gdFixed);
            else if (current_ == TGridCoord{col, row}) {
                // Reached only for cells that are not fixed, so gdFixed and gdSelected never occur
                // together.
                state.Include(gdSelected);
                if (focused)
                    state.Include(gdFocused);
            }
            // Font and brush are set afresh for each cell, because DrawCell may have changed them
            // while drawing the one before.
            c->Font()->Assign(Font());
            c->Brush()->SetStyle(bsSolid);
            if (fixed) {
                c->Brush()->SetColor(fixedColor_);
            } else if (state.Contains(gdSelected) &&
                       (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected))) {
                // The current cell is highlighted while the grid lacks the focus, or at any time
                // with goDrawFocusSelected. Otherwise the focused cell keeps the normal colour and
                // gets a focus rectangle after DrawCell.
                c->Brush()->SetColor(clHighlight);
                c->Font()->SetColor(clHighlightText);
            } else {
                c->Brush()->SetColor(Color());
            }
            // Without default drawing the cell is not filled, but DrawCell still finds the canvas
            // with the cell's font and brush.
            if (defaultDrawing_)
                c->FillRect(r);
            DrawCell(col, row, r, state);
            if (defaultDrawing_ && state.Contains(gdFocused) && !options_.Contains(goDrawFocusSelected))
                c->DrawFocusRect(r);
            // The lines after the cell, in the shadow colour.
            c->Brush()->SetStyle(bsSolid);
            // Set again because DrawCell may have left another brush. The lines are drawn even
            // without default drawing.
            c->Brush()->SetColor(clBtnShadow);
            // The vertical line also covers the corner where both lines meet, so the horizontal
            // one ends at r.Right and no pixel is filled twice.
            if (const int lw = cols_.LineAfter(col))
                c->FillRect(TRect(r.Right, r.Top, r.Right + lw, r.Bottom + rows_.LineAfter(row)));
            if (const int lh = rows_.LineAfter(row))
                c->FillRect(TRect(r.Left, r.Bottom, r.Right, r.Bottom + lh));
        }
    }
    // What lies right of and below the cells takes the grid's colour.
    if (defaultDrawing_) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        // The right strip takes the full height and the bottom one stops where it begins, so they
        // do not overlap.
        const int right = cols_.Start(ColCount()), bottom = rows_.Start(RowCount());
        if (right < client.Right)
            c->FillRect(TRect(right, 0, client.Right, client.Bottom));
        if (bottom < client.Bottom)
            c->FillRect(TRect(0, bottom, std::min<int>(right, client.Right), client.Bottom));
    }
}

// ---- Keys and mouse ----------------------------------------------------------------------

void TCustomGrid::KeyDown(Word &Key, TShiftState Shift)
{
    // Comes first because Key is passed by reference: a key changed to 0 on the way falls into the
    // default case and does not move the cell.
    TCustomControl::KeyDown(Key, Shift);
    TGridCoord to = current_;
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_UP: --to.Y; break;
    case VK_DOWN: ++to.Y; break;
    case VK_LEFT: --to.X; break;
    case VK_RIGHT: ++to.X; break;
    // May step far outside the grid; the clamp below brings it back to the first or last row.
    case VK_PRIOR: to.Y -= VisibleRows(); break;
    case VK_NEXT: to.Y += VisibleRows(); break;
    case VK_HOME:
        to.X = cols_.Fixed;
        if (ctrl)
            to.Y = rows_.Fixed;
        break;
    case VK_END:
        to.X = ColCount() - 1;
        if (ctrl)
            to.Y = RowCount() - 1;
        break;
    default: return;
    }
    to.X = std::clamp(to.X, cols_.Fixed, ColCount() - 1);
    to.Y = std::clamp(to.Y, rows_.Fixed, RowCount() - 1);
    // At an edge the clamp gives the current cell again. Nothing is then selected, and no click
    // follows.
    if (!(to == current_))
        FocusCell(to.X, to.Y, true);
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        const TGridCoord cell = MouseCoord(X, Y);
        // A miss gives -1, which fails here because the fixed counts are never negative. A press
        // on a fixed cell starts nothing either.
        if (cell.X >= cols_.Fixed && cell.Y >= rows_.Fixed) {
            // Set before SelectCell is asked, so a press on a cell that it refuses still leads to
            // a click when the button is let go.
            selecting_ = true;
            if (SelectCell(cell.X, cell.Y))
                MoveColRow(cell.X, cell.Y, true, true);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A press on a cell is a click when it is let go.
    const bool click = Button == mbLeft && selecting_;
    // Cleared before Click runs, so code called from there finds the press already finished.
    if (Button == mbLeft)
        selecting_ = false;
    if (click)
        Click();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    // Claims the arrow keys, which dialog navigation would otherwise use to move between controls
    // before KeyDown sees them.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    // Reports the background as erased. Erasing it before Paint fills the same area would only
    // make the grid flicker.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::Dispatch(Message);
        // The look of the current cell depends on the focus, so it is repainted once the base
        // class has handled the change.
        InvalidateCell(current_);
        return;
    case WM_CANCELMODE:
        // The system has cancelled the mouse action; a later release must not count as a click.
        selecting_ = false;
        break;
    default: break;
    }
    TCustomControl::Dispatch(Message);
}

// ---- TDrawGrid ------------------------------------------------------------------------------

void TDrawGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    // Paint has already set font and brush and, with default drawing, filled the cell, so a
    // handler only adds its contents.
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TDrawGrid::SelectCell(int ACol, int ARow)
{
    // Without a handler each cell may be selected. A handler refuses by setting the flag to false,
    // and the current cell then stays where it is.
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, can);
    return can;
}

// ---- Published properties ------------------------------------------------------------------

namespace {
// This constant and those below exist for their initializers, which register the types during
// static initialization.
const auto registeredGridOption = RegisterEnum<TGridOption>(
    "TGridOption", {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goDrawFocusSelected"});

// The defaults for the counts repeat the constructor's 5 x 5 cells with one fixed column and row,
// so change both together. The ranges for FixedCols and FixedRows are only outer limits; the
// setters also keep them below the current counts.
const auto registeredCustomGrid =
    RegisterClassInfo<TCustomGrid, TCustomControl>("TCustomGrid")
        .Int("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount, 5)
        .Range(1, MaxCells)
        .Int("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount, 5)
        .Range(1, MaxCells)
        .Int("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols, 1)
        .Range(0, MaxCells)
        .Int("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows, 1)
        .Range(0, MaxCells)
        .Int("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth, 64)
        .Range(0, MaxControlExtent)
        .Int("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight, 24)
        .Range(0, MaxControlExtent)
        .Int("GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth, 1)
        .Range(0, 100)
        .Set("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions,
             TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine})
        .Enum("BorderStyle", &TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle, bsSingle)
        .Bool("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing, true)
        .Int("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor, clBtnFace)
        .Idents(&ColorIdents);

const auto registeredDrawGrid = RegisterClassInfo<TDrawGrid, TCustomGrid>("TDrawGrid")
                                    .Event("OnDrawCell", &TDrawGrid::OnDrawCell)
                                    .Event("OnSelectCell", &TDrawGrid::OnSelectCell);
} // namespace
