// The grid and virtual-tree wrappers against small controls of the tests that
// publish the properties such controls of other families publish: colours
// set and given back by name, the scroll bars and windows that removing the
// skin rebuilds, the thumb of a data grid, the header events of a virtual
// tree (installed only where free, removed only where the wrapper's own), its
// header painted per column with hot and pressed items, and its printed image.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DialogFixture.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "TypInfo.h"
#include "ekSBUtils_Grids.h"
#include "sCommonData.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

using namespace dialogs;

// ---------------------------------------------------------------------------
// Controls of the tests
// ---------------------------------------------------------------------------

namespace gridtest {

// Stands for the framework's grid: setting its scroll bars remakes its window
// with them, and every value set is noted.
class TCustomGrid : public TCustomControl {
public:
    DECLARE_CLASSNAME(TCustomGrid)
    explicit TCustomGrid(TComponent *AOwner) : TCustomControl(AOwner) { SetBounds(10, 10, 220, 140); }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value)
    {
        // The value is noted before the window is remade and even when it equals the current one,
        // so the history holds each call in order.
        history.push_back(Value);
        scrollBars_ = Value;
        // Without a window there is nothing to remake: the new value is simply picked up by
        // CreateParams when the window is first made.
        if (HandleAllocated())
            RecreateWnd();
    }
    std::vector<TScrollStyle> history;
    // Counts creations, including those by RecreateWnd, as both go through CreateWnd.
    int windowsMade = 0;

protected:
    // Turns the scroll style into window style bits, with ssBoth setting both. This runs for each
    // new window, which is how a changed value takes effect.
    void CreateParams(TCreateParams &Params) override
    {
        TCustomControl::CreateParams(Params);
        // The sunken edge gives the window a non-client border for the wrapper to paint over.
        Params.ExStyle |= WS_EX_CLIENTEDGE;
        if (scrollBars_ == ssVertical || scrollBars_ == ssBoth)
            Params.Style |= WS_VSCROLL;
        if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
            Params.Style |= WS_HSCROLL;
    }
    void CreateWnd() override
    {
        TCustomControl::CreateWnd();
        ++windowsMade;
        // Range 0 to 100 with a page of 10 lets the position go up to 100 - 10 + 1 = 91, so the
        // positions 40, 56 and 70 used in the thumb test aren't cut off.
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
        SetScrollInfo(WindowHandle(), SB_VERT, &si, FALSE);
    }
    // Fills the client with the grid's colour and nothing else, so the print test knows what
    // colour to expect for the cells.
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }

private:
    TScrollStyle scrollBars_ = ssBoth;
};

// A grid with every colour property the grid wrapper knows.
class TTestGrid : public TCustomGrid {
public:
    DECLARE_CLASSNAME(TTestGrid)
    explicit TTestGrid(TComponent *AOwner) : TCustomGrid(AOwner), titleFont(std::make_unique<TFont>()) {}
    // The five starting colours are all different, so a value restored to the wrong property would
    // show up.
    TColor fixedColor = clBtnFace, footerColor = clInfoBk, footerCellColor = clWindow, titleColor = clNavy,
           indicatorColor = clRed;
    std::unique_ptr<TFont> titleFont;
    // Stays null throughout. What the thumb test contrasts is a grid that publishes this property
    // with TPlainGrid, which doesn't.
    TComponent *dataSource = nullptr;
    TFont *TitleFont() const { return titleFont.get(); }
    // Copies into the font the grid owns and doesn't take the pointer, so the caller keeps its
    // font.
    void SetTitleFont(TFont *F) { titleFont->Assign(F); }
};

// A grid that publishes only some of them.
class TPlainGrid : public TCustomGrid {
public:
    DECLARE_CLASSNAME(TPlainGrid)
    using TCustomGrid::TCustomGrid;
    TColor fixedColor = clBtnFace;
};

// A grid of the "Eh" kind: publishes OptionsEh (and is not a framework grid,
// so only the making of its window anew is seen).
class TTestEhGrid : public TCustomControl {
public:
    DECLARE_CLASSNAME(TTestEhGrid)
    explicit TTestEhGrid(TComponent *AOwner) : TCustomControl(AOwner) { SetBounds(10, 10, 220, 140); }
    int optionsEh = 0;
    // The only trace a remade window leaves on this grid, as it has no scroll-bar property that
    // notes its values.
    int windowsMade = 0;

protected:
    void CreateWnd() override
    {
        TCustomControl::CreateWnd();
        ++windowsMade;
    }
};

// An advanced grid with per-column fonts and colours.
class TAdvColumn : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TAdvColumn)
    explicit TAdvColumn(TCollection *C) : TCollectionItem(C), headerFont(std::make_unique<TFont>()), font(std::make_unique<TFont>()) {}
    std::unique_ptr<TFont> headerFont, font;
    TColor color = clWindow;
    TFont *HeaderFont() const { return headerFont.get(); }
    TFont *Font() const { return font.get(); }
};
// Holds a collection of TAdvColumn items next to a font for the fixed cells; the wrapper has to
// reach the columns through the published Columns property.
class TDBAdvGrid : public TCustomGrid {
public:
    DECLARE_CLASSNAME(TDBAdvGrid)
    explicit TDBAdvGrid(TComponent *AOwner)
        : TCustomGrid(AOwner), fixedFont(std::make_unique<TFont>()),
          columns(std::make_unique<TCollection>(CollectionItemClass<TAdvColumn>()))
    {
    }
    std::unique_ptr<TFont> fixedFont;
    // Built with TAdvColumn as its item class, so Add makes items of that type and the tests can
    // cast them with static_cast.
    std::unique_ptr<TCollection> columns;
    TFont *FixedFont() const { return fixedFont.get(); }
    TCollection *Columns() const { return columns.get(); }
};

// ---- A virtual tree --------------------------------------------------------------

enum THeaderOption { hoAutoResize, hoColumnResize, hoDrag, hoOwnerDraw, hoShowSortGlyphs, hoVisible };
using THeaderOptions = TSet<THeaderOption>;

// Three text colours in an object of their own, so the wrapper reaches them by following the
// tree's VETColors property first.
class TTestVETColors : public TPersistent {
public:
    DECLARE_CLASSNAME(TTestVETColors)
    TColor compressed = clBlue, file = clWindowText, folder = clMaroon;
};

// Only hoVisible is set at the start. Owner drawing is off, so finding hoOwnerDraw later shows
// that the wrapper or a test put it in.
class TTestHeader : public TPersistent {
public:
    DECLARE_CLASSNAME(TTestHeader)
    THeaderOptions options{hoVisible};
    int height = 22;
    int sortDirection = 0;
};

// At 70 pixels each, the tree's three columns start at 0, 70 and 140 and end at 210; the pixel
// positions in the header test rest on these numbers.
class TTreeColumn : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TTreeColumn)
    using TCollectionItem::TCollectionItem;
    String text;
    int width = 70;
};

// Keeps its header in the non-client area above the client, as such trees
// do, and asks its header events for every item when they are set.
class TTestVirtualTree : public TCustomControl {
public:
    DECLARE_CLASSNAME(TTestVirtualTree)
    explicit TTestVirtualTree(TComponent *AOwner)
        : TCustomControl(AOwner), colors(std::make_unique<TTestVETColors>()), header(std::make_unique<TTestHeader>()),
          columns(std::make_unique<TCollection>(CollectionItemClass<TTreeColumn>()))
    {
        // 300 wide against 210 for the columns leaves a strip of header at the right that belongs
        // to no column.
        SetBounds(10, 10, 300, 140);
        for (const char *t : {"Name", "Size", "Date"})
            static_cast<TTreeColumn *>(columns->Add())->text = t;
    }
    std::unique_ptr<TTestVETColors> colors;
    std::unique_ptr<TTestHeader> header;
    std::unique_ptr<TCollection> columns;
    // Both events are empty at first. A test that wants an application handler must set it before
    // wrapping the tree.
    TAdvancedHeaderPaintEvent OnAdvancedHeaderDraw;
    THeaderPaintQueryElementsEvent OnHeaderDrawQueryElements;
    // Column indexes, with -1 for none. Tests set them directly, so the states don't depend on the
    // pointer.
    int hotColumn = -1, downColumn = -1, sortColumn = -1;
    int advancedCalls = 0;

    TTestVETColors *VETColors() const { return colors.get(); }
    TTestHeader *Header() const { return header.get(); }
    // A hidden header counts as 0 high. The client's position and the painting both ask here, so
    // they agree about where the header ends.
    int HeaderHeight() const { return header->options.Contains(hoVisible) ? header->height : 0; }

    // The header at Origin of DC.
    void PaintHeader(HDC DC, TPoint Origin)
    {
        // A temporary canvas is bound to the DC for the length of the function, since the header
        // events draw on a canvas and not on a DC.
        TCanvas canvas;
        TCanvasDCScope scope(&canvas, DC);
        const int h = HeaderHeight();
        int x = Origin.X;
        RECT client{};
        GetClientRect(WindowHandle(), &client);
        // Runs one step past the last column: that extra turn has a null column and stands for the
        // rest of the header up to the client's right edge.
        for (int i = 0; i <= columns->Count(); ++i) {
            auto *column = i < columns->Count() ? static_cast<TTreeColumn *>(columns->Items(i)) : nullptr;
            // With a 2-pixel edge, a client 296 wide and three columns of 70, x is 212 after the
            // last one and the rest is 2 + 296 - 212 = 86 wide. The clamp gives 0 when the columns
            // reach past the client.
            const int w = column ? column->width : std::max<int>(0, Origin.X + client.right - x);
            THeaderPaintInfo info;
            info.Canvas = &canvas;
            info.Column = column;
            info.PaintRect = TRect(x, Origin.Y, x + w, Origin.Y + h);
            // For a column 70 wide the text box spans 4 to 54 and the sort arrow begins at 56, so
            // text and arrow don't meet.
            info.TextRect = TRect(x + 4, Origin.Y + 3, x + w - 16, Origin.Y + h - 3);
            info.IsHot = i == hotColumn;
            info.IsDown = i == downColumn;
            info.SortArrowShown = i == sortColumn;
            info.SortArrowPos = TPoint(x + w - 14, Origin.Y + 4);
            // Starts empty, so without a query handler no element is handed to the owner and the
            // tree draws the item by itself.
            THeaderPaintElements elements;
            if (OnHeaderDrawQueryElements.Assigned())
                OnHeaderDrawQueryElements(header.get(), info, elements);
            // Both the option and the handler are needed; a handler alone, without hoOwnerDraw, is
            // never called.
            const bool owner = header->options.Contains(hoOwnerDraw) && OnAdvancedHeaderDraw.Assigned();
            if (owner && elements.Contains(hpeBackground)) {
                ++advancedCalls;
                // The background is asked for in a call of its own, ahead of text and arrow, which
                // would otherwise be painted over.
                OnAdvancedHeaderDraw(header.get(), info, THeaderPaintElements{hpeBackground});
            } else {
                FillDC(DC, info.PaintRect, clBtnFace);
            }
            // Set intersection: of the elements requested, only text and sort arrow go into the
            // second call. The background has been dealt with already.
            const THeaderPaintElements fore = elements * THeaderPaintElements{hpeText, hpeSortGlyph};
            if (column && owner && !fore.Empty()) {
                // With background and text both requested, one column adds two to the counter.
                ++advancedCalls;
                OnAdvancedHeaderDraw(header.get(), info, fore);
            } else if (column) {
                // Plain drawing of the title for a column without owner-drawn text. The strip
                // after the last column has no title, which is why a column is required.
                TRect r = info.TextRect;
                SetBkMode(DC, TRANSPARENT);
                DrawTextA(DC, column->text.c_str(), -1, r.AsRECT(), DT_SINGLELINE);
            }
            x += w;
        }
    }

protected:
    // Moves the client down to make room for the header, paints that header in the non-client area
    // and answers print requests itself.
    void WndProc(TMessage &Message) override
    {
        switch (Message.Msg) {
        case WM_NCCALCSIZE:
            // The inherited handling first takes the border off; the header's height is then added
            // to the top of the result. Both forms of the message are covered, as LParam points to
            // a different structure for each.
            TCustomControl::WndProc(Message);
            if (Message.WParam)
                reinterpret_cast<NCCALCSIZE_PARAMS *>(Message.LParam)->rgrc[0].top += HeaderHeight();
            else
                reinterpret_cast<RECT *>(Message.LParam)->top += HeaderHeight();
            return;
        case WM_NCPAINT: {
            // The inherited painting comes first, so that the header lands on top of the frame and
            // isn't covered by it.
            TCustomControl::WndProc(Message);
            HDC dc = GetWindowDC(WindowHandle());
            // A window DC counts from the outer corner, so the header starts one edge in from the
            // left and from the top.
            PaintHeader(dc, TPoint(EdgeWidth(), EdgeWidth()));
            ReleaseDC(WindowHandle(), dc);
            return;
        }
        case WM_PRINT:
            // The header goes into the DC given, where the window shows it.
            PaintHeader(reinterpret_cast<HDC>(Message.WParam), TPoint(EdgeWidth(), EdgeWidth()));
            // The inherited handler isn't called: the print holds the header alone, and border and
            // client content have to come from elsewhere.
            Message.Result = 0;
            return;
        case WM_PRINTCLIENT:
            // A marker at the client's top-left.
            FillDC(reinterpret_cast<HDC>(Message.WParam), TRect(0, 0, 6, 6), clRed);
            return;
        default:
            TCustomControl::WndProc(Message);
        }
    }
    void CreateParams(TCreateParams &Params) override
    {
        TCustomControl::CreateParams(Params);
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }

private:
    // The horizontal edge size is used for both directions, as a client edge is equally thick on
    // all sides.
    int EdgeWidth() const { return GetSystemMetrics(SM_CXEDGE); }
};

// These namespace-level constants exist for their initialisers, which register the classes before
// the tests run. They run in the order written, so a parent class is registered before those
// derived from it.
const auto registeredCustomGrid = RegisterClassInfo<TCustomGrid, TCustomControl>("TCustomGrid")
    .Enum("ScrollBars", &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars, ssBoth);
// The strings are the names under which the wrapper looks for a property; they needn't match the
// members, as IndicatorIconColor and indicatorColor show.
const auto registeredTestGrid = RegisterClassInfo<TTestGrid, TCustomGrid>("TTestGrid")
    .Int("FixedColor", &TTestGrid::fixedColor, &TTestGrid::fixedColor)
    .Object("TitleFont", &TTestGrid::TitleFont, &TTestGrid::SetTitleFont)
    .Int("FooterColor", &TTestGrid::footerColor, &TTestGrid::footerColor)
    .Int("FooterCellColor", &TTestGrid::footerCellColor, &TTestGrid::footerCellColor)
    .Int("TitleColor", &TTestGrid::titleColor, &TTestGrid::titleColor)
    .Int("IndicatorIconColor", &TTestGrid::indicatorColor, &TTestGrid::indicatorColor)
    .Object("DataSource", &TTestGrid::dataSource, &TTestGrid::dataSource);
// Publishes FixedColor alone beyond what it inherits, which lets a test check that the wrapper
// copes with missing properties.
const auto registeredPlainGrid = RegisterClassInfo<TPlainGrid, TCustomGrid>("TPlainGrid")
    .Int("FixedColor", &TPlainGrid::fixedColor, &TPlainGrid::fixedColor);
const auto registeredEhGrid = RegisterClassInfo<TTestEhGrid, TCustomControl>("TTestEhGrid")
    .Int("OptionsEh", &TTestEhGrid::optionsEh, &TTestEhGrid::optionsEh);
// A null setter makes the font property read-only: the font object can't be replaced, though its
// colour can still be changed through the pointer.
const auto registeredAdvColumn = RegisterClassInfo<TAdvColumn, TCollectionItem>("TAdvColumn")
    .Object("HeaderFont", &TAdvColumn::HeaderFont, nullptr)
    .Object("Font", &TAdvColumn::Font, nullptr)
    .Int("Color", &TAdvColumn::color, &TAdvColumn::color);
const auto registeredAdvGrid = RegisterClassInfo<TDBAdvGrid, TCustomGrid>("TDBAdvGrid")
    .Object("FixedFont", &TDBAdvGrid::FixedFont, nullptr)
    .Object("Columns", &TDBAdvGrid::Columns, nullptr);
// The names must stand in the order of the enumerators, because position is all that ties a name
// to its value here.
const auto enumHeaderOption = RegisterEnum<THeaderOption>(
    "THeaderOption", {"hoAutoResize", "hoColumnResize", "hoDrag", "hoOwnerDraw", "hoShowSortGlyphs", "hoVisible"});
const auto registeredColors = RegisterClassInfo<TTestVETColors, TPersistent>("TTestVETColors")
    .Int("CompressedTextColor", &TTestVETColors::compressed, &TTestVETColors::compressed)
    .Int("FileTextColor", &TTestVETColors::file, &TTestVETColors::file)
    .Int("FolderTextColor", &TTestVETColors::folder, &TTestVETColors::folder);
const auto registeredHeader = RegisterClassInfo<TTestHeader, TPersistent>("TTestHeader")
    .Set("Options", &TTestHeader::options, &TTestHeader::options, THeaderOptions{hoVisible})
    .Int("Height", &TTestHeader::height, &TTestHeader::height)
    .Int("SortDirection", &TTestHeader::sortDirection, &TTestHeader::sortDirection);
const auto registeredTreeColumn = RegisterClassInfo<TTreeColumn, TCollectionItem>("TTreeColumn")
    .String("Text", &TTreeColumn::text, &TTreeColumn::text);
// The two events are published by name like the other properties, so the wrapper can find them
// without knowing this class.
const auto registeredTree = RegisterClassInfo<TTestVirtualTree, TCustomControl>("TTestVirtualTree")
    .Object("VETColors", &TTestVirtualTree::VETColors, nullptr)
    .Object("Header", &TTestVirtualTree::Header, nullptr)
    .Event("OnAdvancedHeaderDraw", &TTestVirtualTree::OnAdvancedHeaderDraw)
    .Event("OnHeaderDrawQueryElements", &TTestVirtualTree::OnHeaderDrawQueryElements);

} // namespace gridtest

using namespace gridtest;

namespace {

// An application handler of the tree's header event.
struct TAppHandlers : TObject {
    // Paints nothing. It is there to occupy the event, so that a test can see whether the wrapper
    // leaves a foreign handler in place.
    void Draw(TPersistent *, THeaderPaintInfo &, const THeaderPaintElements &) { ++calls; }
    int calls = 0;
};

// Each test gets a fresh form, while the skin is loaded once for the whole suite. Controls are
// made by Make and wrapped by Wrap, in that order.
class GridWrappers : public GeneratedSkinTest {
protected:
    static void SetUpTestSuite() { LoadSkin("Glacier"); }
    static void TearDownTestSuite() { FreeSkin(); }
    void SetUp() override
    {
        ASSERT_TRUE(skin_ && skin_->Active());
        form_ = std::make_unique<TForm>(nullptr, 0);
        form_->SetBounds(60, 60, 360, 260);
        // Keeps the form at the bounds just set instead of letting the framework choose a place.
        form_->SetPosition(poDesigned);
        form_->Show();
    }
    // The controls go with the form here, while the skin states in data_ live on until the fixture
    // itself is destroyed. Wrappers are locals of the tests and are gone by now.
    void TearDown() override { form_.reset(); }

    // A control of class T on the form, with a skin state in section EDIT.
    template <class T> T *Make()
    {
        auto *c = new T(form_.get());
        c->SetParent(form_.get());
        // Forces the window into existence, since wrapping needs a handle and the window counts
        // are taken relative to this first window.
        c->HandleNeeded();
        // States are stored in the order of the Make calls: the first control's is DataOf(0), the
        // second's DataOf(1). Swapping two Make calls swaps their states.
        data_.push_back(std::make_unique<TsCommonData>(c, true));
        data_.back()->SetSkinManager(skin_);
        data_.back()->SetSkinSection("EDIT");
        return c;
    }
    TsCommonData *DataOf(size_t I) { return data_[I].get(); }
    template <class W> std::unique_ptr<W> Wrap(TWinControl *C, TsCommonData *D)
    {
        return NewEkWnd<W>(C->Handle(), D, skin_, String("EDIT"), true);
    }
    // Removes the skin by message and leaves the wrapper object alive, so what was restored can be
    // told apart from what the destructor does.
    LRESULT RemoveSkin(HWND Wnd)
    {
        return SendMessageA(Wnd, SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(skin_));
    }
    const TsGeneralData &Edit() const { return skin_->GeneralData[skin_->GetSkinIndex("EDIT")]; }

    std::unique_ptr<TForm> form_;
    std::vector<std::unique_ptr<TsCommonData>> data_;
};

} // namespace

// Sets the skin's colours on a fully equipped grid and removes the skin by message, then does the
// same on a sparse grid by freeing the wrapper.
TEST_F(GridWrappers, SkinColoursGoInByNameAndTheGridsOwnComeBackAsTheyWere)
{
    TTestGrid *grid = Make<TTestGrid>();
    // A symbolic system colour, so that the check after removal can tell whether the symbol itself
    // returned.
    grid->titleFont->SetColor(clWindowText);
    auto wnd = Wrap<TekGridWnd>(grid, DataOf(0));
    wnd->SetSkinParams();
    // The footer and title colours are compared with this entry, whereas the fixed cells are
    // compared with the manager's GetGlobalColor.
    const TColor global = skin_->GeneralData[skin_->GlobalInfoIndex].Color;
    EXPECT_EQ(grid->fixedColor, skin_->GetGlobalColor());
    EXPECT_EQ(grid->titleFont->Color(), skin_->GetGlobalFontColor());
    EXPECT_EQ(grid->footerColor, global);
    EXPECT_EQ(grid->footerCellColor, global);
    EXPECT_EQ(grid->titleColor, global);
    EXPECT_EQ(grid->indicatorColor, Edit().FontColor[0]);

    RemoveSkin(grid->Handle());
    // System colours come back as system colours.
    EXPECT_EQ(grid->fixedColor, clBtnFace);
    EXPECT_EQ(grid->titleFont->Color(), clWindowText);
    EXPECT_EQ(grid->footerColor, clInfoBk);
    EXPECT_EQ(grid->footerCellColor, clWindow);
    EXPECT_EQ(grid->titleColor, clNavy);
    EXPECT_EQ(grid->indicatorColor, clRed);

    // A grid publishing only some of them gets those and nothing fails.
    TPlainGrid *plain = Make<TPlainGrid>();
    auto plainWnd = Wrap<TekGridWnd>(plain, DataOf(1));
    plainWnd->SetSkinParams();
    EXPECT_EQ(plain->fixedColor, skin_->GetGlobalColor());
    plainWnd.reset();
    EXPECT_EQ(plain->fixedColor, clBtnFace) << "freeing the wrapper gives the colours back too";
}

// The colours here sit two levels down, in the fonts of collection items, so the wrapper has to
// walk the columns one by one.
TEST_F(GridWrappers, AdvancedGridColumnsTakeTheSectionColours)
{
    TDBAdvGrid *grid = Make<TDBAdvGrid>();
    // Grid-level colours that differ from what the columns start with; the checks at the end
    // depend on that difference.
    grid->fixedFont->SetColor(clGrayText);
    grid->SetColor(clCream);
    for (int i = 0; i < 2; ++i)
        grid->columns->Add();
    auto wnd = Wrap<TekGridWnd>(grid, DataOf(0));
    wnd->SetSkinParams();
    EXPECT_EQ(grid->fixedFont->Color(), skin_->GetGlobalFontColor());
    for (int i = 0; i < 2; ++i) {
        auto *c = static_cast<TAdvColumn *>(grid->columns->Items(i));
        EXPECT_EQ(c->headerFont->Color(), skin_->GetGlobalFontColor());
        EXPECT_EQ(c->font->Color(), Edit().HotFontColor[0]);
        EXPECT_EQ(c->color, Edit().Color);
    }
    RemoveSkin(grid->Handle());
    EXPECT_EQ(grid->fixedFont->Color(), clGrayText);
    // After removal the column takes its values from the grid: the header font gets the fixed
    // font's clGrayText and the colour the grid's clCream, not the clWindow the column was created
    // with.
    auto *c = static_cast<TAdvColumn *>(grid->columns->Items(1));
    EXPECT_EQ(c->headerFont->Color(), clGrayText);
    EXPECT_EQ(c->color, clCream);
}

// Two kinds of grid, two ways back to native scroll bars: one has its ScrollBars property switched
// off and on, the other gets a new window.
TEST_F(GridWrappers, RemovingTheSkinRebuildsScrollBarsOrRemakesTheWindow)
{
    TTestGrid *grid = Make<TTestGrid>();
    auto wnd = Wrap<TekGridWnd>(grid, DataOf(0));
    // Drops anything noted while the grid was made and wrapped, so the history holds only what
    // removing the skin causes.
    grid->history.clear();
    RemoveSkin(grid->Handle());
    // Setting ssNone and then ssBoth remakes the window twice, and the second one has its native
    // bars again. The order matters: reversed, the grid would end without bars.
    EXPECT_EQ(grid->history, (std::vector<TScrollStyle>{ssNone, ssBoth}));
    EXPECT_TRUE(GetWindowLongPtrA(grid->Handle(), GWL_STYLE) & WS_VSCROLL);

    TTestEhGrid *eh = Make<TTestEhGrid>();
    auto ehWnd = Wrap<TekGridEhWnd>(eh, DataOf(1));
    // Read just before the removal, so exactly one more window is expected, however many were made
    // earlier.
    const int made = eh->windowsMade;
    RemoveSkin(eh->Handle());
    // Gives posted messages a chance to run before the windows are counted.
    PumpFor(10);
    EXPECT_EQ(eh->windowsMade, made + 1);
    EXPECT_TRUE(ehWnd->Destroyed) << "the old window went and took the wrapper off";
}

// The position is read back from the native scroll bar, since this grid does nothing with scroll
// messages itself and any change must come from the wrapper.
TEST_F(GridWrappers, DataGridThumbFollowsTheTrackPosition)
{
    TTestGrid *grid = Make<TTestGrid>();
    auto wnd = Wrap<TekGridWnd>(grid, DataOf(0));
    ASSERT_TRUE(wnd->VertBar);
    // The track position is set in the wrapper's own bar as well as in the message, matching what
    // a drag of the thumb leaves there.
    wnd->VertBar->ScrollInfo.nTrackPos = 40;
    SendMessageA(grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0);
    SCROLLINFO si{sizeof(si), SIF_POS};
    GetScrollInfo(grid->Handle(), SB_VERT, &si);
    EXPECT_EQ(si.nPos, 40);
    wnd->VertBar->ScrollInfo.nTrackPos = 55;
    // Letting go of the thumb ends one past the track position, 55 giving 56, whereas tracking at
    // 40 gave exactly 40.
    SendMessageA(grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 55), 0);
    GetScrollInfo(grid->Handle(), SB_VERT, &si);
    EXPECT_EQ(si.nPos, 56);

    // Without a DataSource the grid's position is its own.
    TPlainGrid *plain = Make<TPlainGrid>();
    auto plainWnd = Wrap<TekGridWnd>(plain, DataOf(1));
    plainWnd->VertBar->ScrollInfo.nTrackPos = 70;
    SendMessageA(plain->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 70), 0);
    GetScrollInfo(plain->Handle(), SB_VERT, &si);
    // The message asked for 70, but the native position is still the 0 that CreateWnd set.
    EXPECT_EQ(si.nPos, 0);
}

// Compares a tree with free events to one whose header event belongs to the application, both
// while skinned and after the skin has been removed.
TEST_F(GridWrappers, VirtualTreeHeaderEventsAreInstalledWhereFreeAndOnlyTheWrappersRemoved)
{
    TTestVirtualTree *free = Make<TTestVirtualTree>();
    TTestVirtualTree *owned = Make<TTestVirtualTree>();
    TAppHandlers app;
    // Set before the tree is wrapped, because the wrapper looks at whether the event is taken when
    // it installs its own.
    owned->OnAdvancedHeaderDraw = TAdvancedHeaderPaintEvent(&app, &TAppHandlers::Draw);
    owned->header->options.Include(hoOwnerDraw);

    auto w1 = Wrap<TekVirtualTreeViewWnd>(free, DataOf(0));
    auto w2 = Wrap<TekVirtualTreeViewWnd>(owned, DataOf(1));
    w1->SetSkinParams();
    w2->SetSkinParams();
    // Events compare by object and method together, so this matches only the handler of this very
    // wrapper and not that of w2.
    const TAdvancedHeaderPaintEvent mine(w1.get(), &TekVirtualTreeViewWnd::AdvancedHeaderDraw);
    EXPECT_TRUE(free->OnAdvancedHeaderDraw == mine);
    EXPECT_TRUE(free->OnHeaderDrawQueryElements.Assigned());
    EXPECT_TRUE(free->header->options.Contains(hoOwnerDraw));
    EXPECT_TRUE(owned->OnAdvancedHeaderDraw == TAdvancedHeaderPaintEvent(&app, &TAppHandlers::Draw));
    for (TColor c : {free->colors->compressed, free->colors->file, free->colors->folder})
        EXPECT_EQ(c, Edit().HotFontColor[0]);

    RemoveSkin(free->Handle());
    RemoveSkin(owned->Handle());
    EXPECT_FALSE(free->OnAdvancedHeaderDraw.Assigned());
    EXPECT_FALSE(free->OnHeaderDrawQueryElements.Assigned());
    // The option was off before the wrapper came, so it must be off again. On the other tree it
    // was on from the start and has to stay.
    EXPECT_FALSE(free->header->options.Contains(hoOwnerDraw));
    EXPECT_EQ(free->colors->compressed, clBlue);
    EXPECT_EQ(free->colors->file, clWindowText);
    EXPECT_EQ(free->colors->folder, clMaroon);
    // The application's own handler and owner drawing stay.
    EXPECT_TRUE(owned->OnAdvancedHeaderDraw == TAdvancedHeaderPaintEvent(&app, &TAppHandlers::Draw));
    EXPECT_TRUE(owned->header->options.Contains(hoOwnerDraw));
}

// Gives each of the three columns a different state, then checks their faces, the strip to their
// right and the ink of each title.
TEST_F(GridWrappers, VirtualTreeHeaderPaintedPerColumnWithHotAndPressedItems)
{
    TTestVirtualTree *tree = Make<TTestVirtualTree>();
    tree->hotColumn = 1;
    tree->downColumn = 2;
    tree->sortColumn = 0;
    auto wnd = Wrap<TekVirtualTreeViewWnd>(tree, DataOf(0));
    // RDW_FRAME is essential: the header is in the non-client area and is painted on WM_NCPAINT,
    // which a plain invalidation of the client wouldn't bring.
    RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ERASE);
    PumpFor(20);
    SaveWindowPng(form_->Handle(), "grids_virtual_tree");
    // Shows that the wrapper's handler took part. Otherwise the tree's own drawing could be what
    // the pixels below come from.
    EXPECT_GT(tree->advancedCalls, 0);

    auto got = Grab(tree->Handle());
    const int edge = wnd->BorderLeft;
    const int y = edge + 11; // the middle row of the header
    // Each column is 70 wide. Taking 26 from these positions gives a point 4 pixels into the
    // column, so col1 is sampled at edge + 74. The last one, edge + 240, lies beyond the columns'
    // end at edge + 210.
    const int col0 = edge + 30, col1 = edge + 70 + 30, col2 = edge + 140 + 30, rest = edge + 240;
    // Three states, three faces; left of the text, where only the face shows.
    const TColor f0 = At(got.get(), col0 - 26, y), f1 = At(got.get(), col1 - 26, y), f2 = At(got.get(), col2 - 26, y);
    EXPECT_NE(f0, f1);
    EXPECT_NE(f1, f2);
    EXPECT_NE(f0, f2);
    // Right of the columns: the tree's own section colour.
    EXPECT_EQ(At(got.get(), rest, y), ColorToRGB(Edit().Color));
    // Each title in the header section's font colour.
    const int colHeader = skin_->GetSkinIndex("COLHEADER");
    const TColor text = ColorToRGB(skin_->GeneralData[colHeader].FontColor[0]);
    // The area searched is 22 rows high and 56 pixels wide, which ends where the sort arrow begins
    // (70 - 14), so an arrow can't be counted as text.
    for (int left : {edge, edge + 70, edge + 140}) {
        int ink = 0;
        for (int yy = edge; yy < edge + 22; ++yy)
            for (int xx = left; xx < left + 56; ++xx)
                ink += At(got.get(), xx, yy) == text;
        EXPECT_GT(ink, 5) << "column at " << left;
    }
}

// Calls the wrapper's drawing handler directly with different element sets and compares the rows
// that contain ink.
TEST_F(GridWrappers, AHeaderTitleAskedForAsTextAndAsDropMarkIsWrittenOnce)
{
    TTestVirtualTree *tree = Make<TTestVirtualTree>();
    auto wnd = Wrap<TekVirtualTreeViewWnd>(tree, DataOf(0));
    // A title box taller than the text: the two ways of writing it would put
    // it at two heights.
    auto draw = [&](const THeaderPaintElements &Elements) {
        // Every call draws on a new white bitmap, so ink from one element set can't leak into the
        // next picture.
        std::unique_ptr<TBitmap> bmp(CreateBmp24(80, 40));
        TCanvas *canvas = bmp->Canvas();
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(TRect(0, 0, 80, 40));
        THeaderPaintInfo info;
        info.Canvas = canvas;
        info.Column = tree->columns->Items(0);
        info.PaintRect = TRect(0, 0, 80, 40);
        // The box is 36 pixels high, from 2 to 38, which leaves room for text centred in it and
        // text at its top to be clearly apart.
        info.TextRect = TRect(4, 2, 70, 38);
        wnd->AdvancedHeaderDraw(tree->header.get(), info, Elements);
        return bmp;
    };
    // Lists each row that has at least one pixel other than white. The inner loop stops at the
    // first, so a row appears once.
    auto inkRows = [](TBitmap *Bmp) {
        std::vector<int> rows;
        for (int y = 0; y < Bmp->Height(); ++y)
            for (int x = 0; x < Bmp->Width(); ++x)
                if (At(Bmp, x, y) != TColor(0xFFFFFF)) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    auto both = draw(THeaderPaintElements{hpeText, hpeDropMark});
    auto mark = draw(THeaderPaintElements{hpeDropMark});
    auto text = draw(THeaderPaintElements{hpeText});
    const std::vector<int> bothRows = inkRows(both.get()), markRows = inkRows(mark.get());
    ASSERT_FALSE(bothRows.empty());
    // If the title were written by both ways, the rows of the text-only picture would be added and
    // the lists would differ. The check for emptiness before this keeps two blank pictures from
    // passing.
    EXPECT_EQ(bothRows, markRows);
    // Asked as text alone it stands at the top of its box.
    const std::vector<int> textRows = inkRows(text.get());
    ASSERT_FALSE(textRows.empty());
    EXPECT_LT(textRows.front(), bothRows.front());
}

// Looks for the red square that the tree prints at its client's origin, and so finds out where the
// wrapper places the client in a printed image.
TEST_F(GridWrappers, PrintedTreeShowsItsContentBelowTheHeader)
{
    TTestVirtualTree *tree = Make<TTestVirtualTree>();
    auto wnd = Wrap<TekVirtualTreeViewWnd>(tree, DataOf(0));
    PumpFor(10);
    auto markerAt = [&] {
        std::unique_ptr<TBitmap> bmp(CreateBmp24(tree->Width(), tree->Height()));
        SendMessageA(tree->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()),
                     PRF_NONCLIENT | PRF_CLIENT);
        // Scanning row by row from the top finds the square's top left corner first. TColor keeps
        // red in its lowest byte, hence 0x0000FF.
        for (int y = 0; y < bmp->Height(); ++y)
            for (int x = 0; x < bmp->Width(); ++x)
                if (At(bmp.get(), x, y) == TColor(0x0000FF))
                    return TPoint(x, y);
        // Stands for no marker found; it can't equal an expected position, as those are not
        // negative.
        return TPoint(-1, -1);
    };
    const int edge = wnd->BorderLeft;
    // The content starts one border in from the left, and one border plus the header's 22 pixels
    // from the top.
    EXPECT_EQ(markerAt(), TPoint(edge, edge + 22));
    // Changes only the option; nothing asks the window to work out its client again, so the
    // position in the next print has to follow the header's options as they are at that moment.
    tree->header->options.Exclude(hoVisible);
    EXPECT_EQ(markerAt(), TPoint(edge, edge));
}

// Prints a grid over a green bitmap and checks cells, border and scroll bar in turn.
TEST_F(GridWrappers, PrintedGridShowsItsCellsInsideTheSkinnedBorder)
{
    TTestGrid *grid = Make<TTestGrid>();
    auto wnd = Wrap<TekGridWnd>(grid, DataOf(0));
    PumpFor(10);
    std::unique_ptr<TBitmap> bmp(CreateBmp24(grid->Width(), grid->Height()));
    // The green appears in neither the cells nor the expected bar, so a place the print didn't
    // reach can be recognised.
    FillWith(bmp.get(), [](int, int) { return TColor(0x00FF00); });
    SendMessageA(grid->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()),
                 PRF_NONCLIENT | PRF_CLIENT);
    SaveBitmapPng(bmp.get(), "grids_printed_grid");
    const int edge = wnd->BorderLeft;
    // Without a border the edge points below would lie on the cells and say nothing about the
    // skinned frame.
    ASSERT_GT(edge, 0);
    const TColor cells = ColorToRGB(grid->Color());
    EXPECT_EQ(At(bmp.get(), edge + 5, edge + 5), cells);
    // A second point far from the corner shows that the cells are filled across the client and not
    // only near its origin.
    EXPECT_EQ(At(bmp.get(), edge + 100, edge + 60), cells);
    // The border all round is the skinned image's: the window prints
    // nothing of its own over the wrapper's print.
    TBitmap *cache = DataOf(0)->FCacheBmp.get();
    // One point on each of the four sides: right, bottom, left and top. The cache has the window's
    // coordinates, so the same point is read in both bitmaps.
    for (const TPoint p : {TPoint(grid->Width() - 1, grid->Height() / 2), TPoint(100, grid->Height() - 1),
                           TPoint(0, grid->Height() / 2), TPoint(100, 0)})
        EXPECT_EQ(At(bmp.get(), p.X, p.Y), At(cache, p.X, p.Y)) << p.X << ',' << p.Y;
    // The vertical bar is painted too, not left as it was.
    const int bar = grid->Width() - edge - 3;
    EXPECT_NE(At(bmp.get(), bar, grid->Height() / 2), TColor(0x00FF00));
    // Being different from the green alone would also hold if the cells had been painted across
    // the bar's place, so the cell colour is ruled out as well.
    EXPECT_NE(At(bmp.get(), bar, grid->Height() / 2), cells);
}
