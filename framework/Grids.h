// Grids: a grid of cells that the program draws (TDrawGrid). Columns and
// rows, the first FixedCols columns and FixedRows rows fixed (headers that
// are never selected), each cell drawn by DrawCell, one current cell that
// the mouse and the keys move when SelectCell allows it, and the cell under
// a point. The grid does not scroll: the cells that do not fit its client
// area are not shown.
#pragma once
#include <vector>
#include "Controls.h"

struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord &) const = default;
};

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

// Lines between fixed and between other cells; goDrawFocusSelected fills the
// current cell with the highlight colour even while the grid has the focus.
enum TGridOption { goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goDrawFocusSelected };
using TGridOptions = TSet<TGridOption>;

using TDrawCellEvent = TEvent<void(TObject *Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = TEvent<void(TObject *Sender, int ACol, int ARow, bool &CanSelect)>;

// The geometry of a grid's columns (or rows) as pure arithmetic: the extent
// of each, a line after each whose side has lines, the first Fixed ones
// fixed. Positions count from 0 at the client area's edge.
struct TGridAxis {
    std::vector<int> Extents;
    int Fixed = 0;
    int LineWidth = 1;
    bool FixedLines = false;
    bool Lines = false;

    int Count() const { return static_cast<int>(Extents.size()); }
    // The line after cell Index (0 when that side has none).
    int LineAfter(int Index) const { return (Index < Fixed ? FixedLines : Lines) ? LineWidth : 0; }
    // Where cell Index starts.
    int Start(int Index) const;
    // The cell at Position, -1 before the first or after the last (a point
    // on the line after a cell belongs to that cell).
    int CellAt(int Position) const;
};

class TCustomGrid : public TCustomControl {
public:
    DECLARE_CLASSNAME(TCustomGrid)
    explicit TCustomGrid(TComponent *AOwner);

    // ---- shape
    int ColCount() const { return cols_.Count(); }
    void SetColCount(int Value);
    int RowCount() const { return rows_.Count(); }
    void SetRowCount(int Value);
    // At most one less than the count of columns (rows).
    int FixedCols() const { return cols_.Fixed; }
    void SetFixedCols(int Value);
    int FixedRows() const { return rows_.Fixed; }
    void SetFixedRows(int Value);
    // Setting a default gives every column (row) that extent.
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    int GridLineWidth() const { return cols_.LineWidth; }
    void SetGridLineWidth(int Value);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // The cells are filled (the current one highlighted, the fixed ones in
    // FixedColor) before DrawCell, and the focused one framed after it.
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool Value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor Value);

    // ---- the current cell
    int Col() const { return current_.X; }
    void SetCol(int Value) { FocusCell(Value, current_.Y, true); }
    int Row() const { return current_.Y; }
    void SetRow(int Value) { FocusCell(current_.X, Value, true); }

    // ---- cells and points
    // The cell's rectangle in the client area; empty for a cell outside the
    // grid or the client area.
    TRect CellRect(int ACol, int ARow);
    // The cell under a client point, (-1, -1) where there is none.
    TGridCoord MouseCoord(int X, int Y);
    void MouseToCell(int X, int Y, int &ACol, int &ARow);

    // Makes (ACol, ARow) the current cell without asking SelectCell and
    // without a click (the program moves it); a fixed or missing cell is
    // refused. Show and MoveAnchor are kept for callers' sake: the grid
    // does not scroll and selects one cell.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    // Makes (ACol, ARow) the current cell when SelectCell allows it, then
    // Click (the user moved it, by a key or the program through Col and Row).
    void FocusCell(int ACol, int ARow, bool MoveAnchor);

    void Paint() override;
    void CreateParams(TCreateParams &Params) override;
    void KeyDown(Word &Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage &Message) override;

protected:
    virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {}
    virtual bool SelectCell(int ACol, int ARow) { return true; }
    // The current cell moved (before the repaint).
    virtual void CurrentCellMoved() {}

private:
    void Resized(int Cols, int Rows);
    void InvalidateCell(TGridCoord Cell);
    void UpdateLines();
    // The current cell kept inside the non-fixed cells after a change of shape.
    void KeepCurrentInside();
    // Rows that fit below the fixed ones (at least 1): a page for Page Up and
    // Page Down.
    int VisibleRows();

    TGridAxis cols_, rows_;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    TGridOptions options_ = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
    TBorderStyle borderStyle_ = bsSingle;
    bool defaultDrawing_ = true;
    TColor fixedColor_ = clBtnFace;
    TGridCoord current_;
    bool selecting_ = false;
};

class TDrawGrid : public TCustomGrid {
public:
    DECLARE_CLASSNAME(TDrawGrid)
    using TCustomGrid::TCustomGrid;

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;

protected:
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
};
