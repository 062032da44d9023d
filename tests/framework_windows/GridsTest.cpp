// The draw grid and the clipboard's text: a grid's cells lie where their
// widths and lines put them, a point finds its cell, the current cell moves
// by real clicks and keys only where SelectCell allows it (never onto a
// fixed cell), each visible cell is drawn once with its state, and the
// default drawing fills the current cell; the clipboard keeps what is put
// there and says whether it holds text.
#include <windows.h>
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include "Clipbrd.h"
#include "Forms.h"
#include "Grids.h"
#include "GuiTest.h"
#include "PngSave.h"

TEST(GridAxis, CellsFollowTheirExtentsAndLines)
{
    TGridAxis a;
    a.Extents = {10, 20, 30};
    a.Fixed = 1;
    a.LineWidth = 2;
    struct Case {
        bool fixedLines, lines;
        int start1, start2, end;
    } cases[] = {
        {false, false, 10, 30, 60},
        {true, false, 12, 32, 62},
        {true, true, 12, 34, 66},
        {false, true, 10, 32, 64},
    };
    for (const Case &c : cases) {
        a.FixedLines = c.fixedLines;
        a.Lines = c.lines;
        EXPECT_EQ(a.Start(0), 0);
        EXPECT_EQ(a.Start(1), c.start1);
        EXPECT_EQ(a.Start(2), c.start2);
        EXPECT_EQ(a.Start(3), c.end);
        // Each cell's first and last pixel (its line included), and the ends.
        EXPECT_EQ(a.CellAt(0), 0);
        EXPECT_EQ(a.CellAt(c.start1 - 1), 0);
        EXPECT_EQ(a.CellAt(c.start1), 1);
        EXPECT_EQ(a.CellAt(c.start2 - 1), 1);
        EXPECT_EQ(a.CellAt(c.start2), 2);
        EXPECT_EQ(a.CellAt(c.end - 1), 2);
        EXPECT_EQ(a.CellAt(c.end), -1);
        EXPECT_EQ(a.CellAt(-1), -1);
    }
}

namespace {

class TGridEvents : public TObject {
public:
    void DrawCell(TObject *, int ACol, int ARow, TRect, TGridDrawState State)
    {
        ++drawn[{ACol, ARow}];
        states[{ACol, ARow}] = State;
    }
    void SelectCell(TObject *, int ACol, int ARow, bool &CanSelect)
    {
        CanSelect = !(ACol == 3 && ARow == 2);
    }
    void Click(TObject *) { ++clicks; }
    std::map<std::pair<int, int>, int> drawn;
    std::map<std::pair<int, int>, TGridDrawState> states;
    int clicks = 0;
};

// A shown form with a 7 x 5 grid of 30 x 20 cells without lines, one fixed
// row.
class GridTest : public testing::Test {
protected:
    void SetUp() override
    {
        form_ = std::make_unique<TForm>(Application, 0);
        form_->SetPosition(poDesigned);
        form_->SetBounds(80, 80, 320, 200);
        grid_ = new TDrawGrid(form_.get());
        grid_->SetBorderStyle(bsNone);
        grid_->SetOptions({});
        grid_->SetColCount(7);
        grid_->SetRowCount(5);
        grid_->SetFixedCols(0);
        grid_->SetDefaultColWidth(30);
        grid_->SetDefaultRowHeight(20);
        grid_->SetBounds(10, 10, 230, 110);
        grid_->OnDrawCell = TDrawCellEvent(&events_, &TGridEvents::DrawCell);
        grid_->OnSelectCell = TSelectCellEvent(&events_, &TGridEvents::SelectCell);
        grid_->OnClick = TNotifyEvent(&events_, &TGridEvents::Click);
        grid_->SetParent(form_.get());
        form_->Show();
        ActivateWindow(form_->Handle());
        PumpFor(50);
    }
    void TearDown() override
    {
        form_.reset();
        PumpFor(10);
    }

    std::unique_ptr<TForm> form_;
    TDrawGrid *grid_ = nullptr;
    TGridEvents events_;
};

} // namespace

TEST_F(GridTest, APointFindsItsCell)
{
    struct Case {
        int x, y, col, row;
    } cases[] = {
        {0, 0, 0, 0},     {29, 19, 0, 0},   {30, 20, 1, 1},   {209, 99, 6, 4},
        {210, 50, -1, -1}, {50, 100, -1, -1}, {-1, 5, -1, -1}, {229, 109, -1, -1},
    };
    for (const Case &c : cases) {
        int col = 9, row = 9;
        grid_->MouseToCell(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    EXPECT_EQ(grid_->CellRect(2, 3), TRect(60, 60, 90, 80));
    EXPECT_TRUE(grid_->CellRect(7, 0).IsEmpty());
    // A cell below the client area is not shown.
    grid_->SetRowCount(8);
    EXPECT_TRUE(grid_->CellRect(0, 6).IsEmpty());
}

TEST_F(GridTest, ClicksAndKeysMoveTheCurrentCellWhereSelectCellAllows)
{
    ASSERT_EQ(grid_->Col(), 0);
    ASSERT_EQ(grid_->Row(), 1);
    // A click on a cell makes it current and clicks once, on release.
    MouseClick(grid_, 2 * 30 + 5, 3 * 20 + 5);
    EXPECT_EQ(grid_->Col(), 2);
    EXPECT_EQ(grid_->Row(), 3);
    EXPECT_EQ(events_.clicks, 1);
    EXPECT_TRUE(grid_->Focused());
    // The fixed row is never current; a refused cell neither.
    MouseClick(grid_, 4 * 30 + 5, 5);
    EXPECT_EQ(grid_->Row(), 3);
    MouseClick(grid_, 3 * 30 + 5, 2 * 20 + 5);
    EXPECT_EQ(grid_->Col(), 2);
    EXPECT_EQ(grid_->Row(), 3);

    struct Step {
        WORD key;
        bool ctrl;
        int col, row;
    } steps[] = {
        {VK_RIGHT, false, 3, 3}, {VK_UP, false, 3, 3}, // (3, 2) is refused
        {VK_LEFT, false, 2, 3},  {VK_UP, false, 2, 2},  {VK_UP, false, 2, 1}, {VK_UP, false, 2, 1},
        {VK_END, false, 6, 1},   {VK_RIGHT, false, 6, 1}, {VK_HOME, false, 0, 1}, {VK_NEXT, false, 0, 4},
        {VK_PRIOR, false, 0, 1}, {VK_END, true, 6, 4},  {VK_HOME, true, 0, 1},
    };
    for (const Step &s : steps) {
        KeyPress(s.key, false, s.ctrl);
        PumpFor(10);
        EXPECT_EQ(grid_->Col(), s.col) << s.key;
        EXPECT_EQ(grid_->Row(), s.row) << s.key;
    }
    // The program's move does not click.
    const int clicks = events_.clicks;
    grid_->MoveColRow(5, 4, false, false);
    EXPECT_EQ(grid_->Col(), 5);
    EXPECT_EQ(events_.clicks, clicks);
    grid_->MoveColRow(5, 0, false, false); // fixed: refused
    EXPECT_EQ(grid_->Row(), 4);
}

TEST_F(GridTest, EachShownCellIsDrawnOnceWithItsState)
{
    grid_->MoveColRow(4, 2, false, false);
    events_.drawn.clear();
    RedrawWindow(grid_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(20);
    EXPECT_EQ(events_.drawn.size(), 7u * 5u);
    for (const auto &[cell, count] : events_.drawn)
        EXPECT_EQ(count, 1) << cell.first << "," << cell.second;
    EXPECT_TRUE((events_.states[{3, 0}].Contains(gdFixed)));
    EXPECT_TRUE((events_.states[{4, 2}].Contains(gdSelected)));
    EXPECT_FALSE((events_.states[{4, 3}].Contains(gdSelected)));
    // Not focused: the default drawing fills the current cell with the
    // highlight colour, the others with the grid's, the fixed row with
    // FixedColor.
    SetFocus(nullptr);
    grid_->SetFixedColor(clRed);
    RedrawWindow(grid_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(20);
    SaveWindowPng(grid_->Handle(), "grid_current_cell");
    EXPECT_EQ(ClientPixel(grid_->Handle(), 4 * 30 + 2, 2 * 20 + 2), ColorToRGB(clHighlight));
    EXPECT_EQ(ClientPixel(grid_->Handle(), 1 * 30 + 2, 2 * 20 + 2), ColorToRGB(clWindow));
    EXPECT_EQ(ClientPixel(grid_->Handle(), 1 * 30 + 2, 2), COLORREF(0x0000FF));
    // Right of the cells: the grid's colour.
    EXPECT_EQ(ClientPixel(grid_->Handle(), 220, 50), ColorToRGB(clWindow));
}

TEST(ClipboardText, KeepsWhatIsPutThere)
{
    PrivateApplication app;
    const String texts[] = {"220", "", "line one\r\nline two", String(100000, 'x')};
    for (const String &t : texts) {
        Clipboard()->SetAsText(t);
        EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
        EXPECT_EQ(Clipboard()->AsText(), t);
    }
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "");
}
