// The skinned list view with a skin whose column header paints each state
// in one plain colour (0 red, 1 green, 2 blue) inside a dark frame, and whose
// "EDIT" section has a colour of its own: the body's colour, every header
// column and the strip after the last one are read back pixel by pixel.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BarPaintWatch.h"
#include "FormReader.h"
#include "ImgList.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "SkinFixture.h"
#include "StateTestSupport.h"
#include "TestSkin.h"
#include "TypInfo.h"
#include "WindowPixels.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Lists.h"
#include "sListView.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils_Painting.h"

namespace {

constexpr TColor HeaderState[3] = {0x0000FF, 0x00FF00, 0xFF0000};
constexpr TColor BodyColor = 0xF0E0D0;
constexpr int ItemW = 32, ItemH = 24, ItemTop = 150;

TestSkin::Picture ListMaster()
{
    TestSkin::Picture p = TestSkin::Master();
    const std::uint32_t colors[3] = {0x0000FF, 0x00FF00, 0xFF0000}; // 0x00BBGGRR
    for (int s = 0; s < 3; ++s) {
        const int x0 = s * ItemW;
        p.Fill(x0, ItemTop, x0 + ItemW, ItemTop + ItemH, 0x202020);
        p.Fill(x0 + 1, ItemTop + 1, x0 + ItemW - 1, ItemTop + ItemH - 1, colors[s]);
    }
    return p;
}

TestSkin::Options ListOptions()
{
    TestSkin::Options o = TestSkin::Sound();
    o.Find("EDIT")->Set("COLOR", std::to_string(BodyColor));
    o.Find("EDIT")->Set("FONTCOLOR", "8388608");
    o.Sections.push_back({"COLHEADER",
                          {
                              {"COLOR", "12632256"},
                              {"FONTCOLOR", "16777215"},
                              {"TCLEFT", "-1"}, {"TCTOP", "-1"}, {"TCRIGHT", "-1"}, {"TCBOTTOM", "-1"},
                              {"HOTFONTCOLOR", "0"},
                              {"HOTTCLEFT", "-1"}, {"HOTTCTOP", "-1"}, {"HOTTCRIGHT", "-1"}, {"HOTTCBOTTOM", "-1"},
                              {"BORDERSMASK", "^0000^0150^0096^0174^0004^0004^0004^0004^3^0^0^0"},
                          }});
    return o;
}

std::unique_ptr<TsSkinManager> LoadListSkin()
{
    const TestSkin::Picture master = ListMaster();
    return SkinFixture::LoadFolder(ListOptions(), "listview", "Lists", &master);
}

void Redraw(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(20);
}

TRect ItemRect(HWND Header, int Index)
{
    RECT r{};
    SendMessageA(Header, HDM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r));
    return TRect(r);
}

// A point of a header as the screen sees it, in the two words of an LPARAM.
LPARAM ScreenPoint(HWND Header, int X, int Y)
{
    POINT p{X, Y};
    ClientToScreen(Header, &p);
    return MAKELPARAM(p.x, p.y);
}

// A form whose list view's custom-draw handler is read from its description.
class TDrawProbeForm : public TForm {
public:
    DECLARE_CLASSNAME(TDrawProbeForm)
    TDrawProbeForm(TComponent *AOwner, int Dummy) : TForm(AOwner, Dummy) {}
    TsListView *List = nullptr;
    // The list's colour each time the handler saw a pre-paint.
    std::vector<TColor> seen;
    void ListDraw(TCustomListView *Sender, const TRect &, TCustomDrawStage Stage, bool &)
    {
        if (Stage == cdPrePaint)
            seen.push_back(Sender->Color());
    }
};

const auto registeredProbeForm = RegisterClassInfo<TDrawProbeForm, TForm>("TDrawProbeForm")
                                     .Field("List", &TDrawProbeForm::List)
                                     .Method("ListDraw", &TDrawProbeForm::ListDraw);

class ListViews : public testing::Test {
protected:
    static void SetUpTestSuite() { manager_ = LoadListSkin().release(); }
    static void TearDownTestSuite()
    {
        delete manager_;
        manager_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(DefaultManager, manager_);
        ASSERT_TRUE(manager_->SkinData && manager_->SkinData->Active);
        Application->OnException = TExceptionEvent(&catcher_, &state::TExceptionCatcher::Caught);
        form_ = state::NewForm();
        form_->SetBounds(100, 100, 360, 220);
        form_->SetColor(clWhite);
        form_->Show();
        ActivateWindow(form_->Handle());
        MouseMoveToScreen(5, 5);
    }
    void TearDown() override
    {
        form_.reset();
        PumpFor(10);
        nLastSBPos = -1;
        EXPECT_EQ(catcher_.count, 0) << catcher_.message;
    }

    // A shown report-view list on the form with Columns columns 80 wide
    // (captions "A", "B", ...) and Items items.
    TsListView *AddList(int Columns, int Items, int ColumnWidth = 80)
    {
        auto *lv = new TsListView(form_.get());
        lv->AfterConstruction();
        lv->SetViewStyle(vsReport);
        lv->SetBounds(10, 10, 320, 160);
        for (int i = 0; i < Columns; ++i) {
            TListColumn *c = lv->Columns()->Add();
            c->SetCaption(String(1, char('A' + i)));
            c->SetWidth(ColumnWidth);
        }
        for (int i = 0; i < Items; ++i)
            lv->Items()->Add()->SetCaption("Item " + std::to_string(i));
        lv->SetParent(form_.get());
        Redraw(form_->Handle());
        return lv;
    }
    // The colour inside column Index of the header, right of its title.
    static COLORREF ColumnPixel(HWND Header, int Index)
    {
        const TRect r = ItemRect(Header, Index);
        return ClientPixel(Header, r.Right - 6, r.Height() / 2);
    }

    static inline TsSkinManager *manager_ = nullptr;
    PrivateApplication app_;
    state::TExceptionCatcher catcher_;
    std::unique_ptr<TForm> form_;
};

TEST_F(ListViews, TheBodyTakesTheSectionColourAndEachColumnItsState)
{
    TsListView *lv = AddList(3, 4);
    const HWND header = lv->SkinnedHeader();
    ASSERT_TRUE(header);
    ASSERT_EQ(header, lv->HeaderHandle());
    EXPECT_EQ(lv->Color(), BodyColor);
    EXPECT_EQ(COLORREF(SendMessageA(lv->Handle(), LVM_GETBKCOLOR, 0, 0)), COLORREF(BodyColor));
    // The body below the items is the section's colour.
    EXPECT_EQ(ClientPixel(lv->Handle(), 200, 130), COLORREF(BodyColor));
    ASSERT_TRUE(lv->ScrollWnd()) << "the frame and bars have their wrapper";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ColumnPixel(header, i), COLORREF(HeaderState[0])) << i;
    SaveWindowPng(form_->Handle(), "listview_normal");

    // The mouse over the second column makes it hot.
    const TRect second = ItemRect(header, 1);
    SendMessageA(header, WM_NCHITTEST, 0, ScreenPoint(header, second.Left + 20, second.Height() / 2));
    EXPECT_EQ(lv->HotColumn(), 1);
    EXPECT_EQ(ColumnPixel(header, 1), COLORREF(HeaderState[1]));
    EXPECT_EQ(ColumnPixel(header, 0), COLORREF(HeaderState[0]));
    SaveWindowPng(form_->Handle(), "listview_hot");

    // Held down, the third column is pressed and the hot one shows normal.
    const TRect third = ItemRect(header, 2);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(third.Left + 30, third.Height() / 2));
    EXPECT_EQ(lv->PressedColumn(), 2);
    Redraw(header);
    EXPECT_EQ(ColumnPixel(header, 2), COLORREF(HeaderState[2]));
    EXPECT_EQ(ColumnPixel(header, 1), COLORREF(HeaderState[0])) << "pressed wins over hot";
    SaveWindowPng(form_->Handle(), "listview_pressed");

    // Released, nothing is pressed any more.
    SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(third.Left + 30, third.Height() / 2));
    EXPECT_EQ(lv->PressedColumn(), -1);
    Redraw(header);
    EXPECT_EQ(ColumnPixel(header, 2), COLORREF(HeaderState[0]));

    // The mouse in the body, or gone from the header anywhere else, takes
    // the hot look away.
    SendMessageA(lv->Handle(), WM_NCHITTEST, 0, MAKELPARAM(300, 300));
    EXPECT_EQ(lv->HotColumn(), -2);
    EXPECT_EQ(ColumnPixel(header, 1), COLORREF(HeaderState[0]));
    SendMessageA(header, WM_NCHITTEST, 0, ScreenPoint(header, second.Left + 20, second.Height() / 2));
    ASSERT_EQ(lv->HotColumn(), 1);
    SendMessageA(header, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(lv->HotColumn(), -2);
    EXPECT_EQ(ColumnPixel(header, 1), COLORREF(HeaderState[0]));
}

// The pointer goes from a hot column into a menu that opened over the header,
// crosses the header while the menu holds the mouse, and the menu closes
// with the pointer elsewhere: the header never hears the mouse leave, yet
// no column stays hot.
TEST_F(ListViews, NoColumnStaysHotWhenThePointerLeavesThroughAMenu)
{
    TsListView *lv = AddList(3, 4);
    const HWND header = lv->SkinnedHeader();
    ASSERT_TRUE(header);
    const TRect second = ItemRect(header, 1), third = ItemRect(header, 2);
    POINT over{second.Left + 20, second.Height() / 2};
    ClientToScreen(header, &over);
    MouseMoveToScreen(over.x, over.y);
    PumpUntil([&] { return lv->HotColumn() == 1; }, 1000);
    ASSERT_EQ(lv->HotColumn(), 1);

    HMENU menu = CreatePopupMenu();
    for (const char *item : {"Add folder", "Remove all", "Properties"})
        AppendMenuA(menu, MF_STRING, 1, item);
    static POINT path[3];
    static int step;
    path[0] = POINT{over.x + 30, over.y + 30}; // into the menu
    POINT across{third.Left + 20, third.Height() / 2};
    ClientToScreen(header, &across);
    path[1] = across;                       // over the header, the menu holding the mouse
    path[2] = POINT{over.x + 40, over.y + 40}; // back into the menu
    step = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 60, [](HWND, UINT, UINT_PTR, DWORD) {
        if (step < 3)
            SetCursorPos(path[step].x, path[step].y);
        else if (step == 4)
            EndMenu();
        ++step;
    });
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, over.x + 5, over.y + 5, 0, form_->Handle(), nullptr);
    KillTimer(nullptr, timer);
    DestroyMenu(menu);
    // The menu is gone and the pointer rests on the form, away from the list.
    RECT formRect{};
    GetWindowRect(form_->Handle(), &formRect);
    SetCursorPos(formRect.right - 10, formRect.bottom - 10);
    PumpFor(150);
    EXPECT_EQ(lv->HotColumn(), -2);
    Redraw(header);
    EXPECT_EQ(ColumnPixel(header, 1), COLORREF(HeaderState[0]));
    EXPECT_EQ(ColumnPixel(header, 2), COLORREF(HeaderState[0]));
    SaveWindowPng(form_->Handle(), "listview_after_menu");
}

TEST_F(ListViews, APressOnADividerPressesNothing)
{
    TsListView *lv = AddList(3, 2);
    const HWND header = lv->SkinnedHeader();
    ASSERT_TRUE(header);
    const TRect first = ItemRect(header, 0);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.Right - 1, first.Height() / 2));
    EXPECT_EQ(lv->PressedColumn(), -1);
    Redraw(header);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ColumnPixel(header, i), COLORREF(HeaderState[0])) << i;
    SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(first.Right - 1, first.Height() / 2));
    EXPECT_EQ(lv->PressedColumn(), -1);
}

TEST_F(ListViews, ColumnClickAndHighlightHeadersDecideWhichStatesShow)
{
    struct Case {
        bool columnClick, highlight;
        bool hotShown, pressedShown;
    };
    for (const Case c : {Case{true, true, true, true}, Case{true, false, false, true}, Case{false, true, false, false},
                         Case{false, false, false, false}}) {
        TsListView *lv = AddList(3, 2);
        lv->SetColumnClick(c.columnClick);
        lv->SetHighlightHeaders(c.highlight);
        Redraw(form_->Handle());
        const HWND header = lv->SkinnedHeader();
        ASSERT_TRUE(header) << c.columnClick << c.highlight;
        const TRect first = ItemRect(header, 0), second = ItemRect(header, 1);
        SendMessageA(header, WM_NCHITTEST, 0, ScreenPoint(header, first.Left + 20, first.Height() / 2));
        EXPECT_EQ(ColumnPixel(header, 0), COLORREF(HeaderState[c.hotShown ? 1 : 0])) << c.columnClick << c.highlight;
        SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.Left + 20, second.Height() / 2));
        Redraw(header);
        EXPECT_EQ(ColumnPixel(header, 1), COLORREF(HeaderState[c.pressedShown ? 2 : 0]))
            << c.columnClick << c.highlight;
        SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(second.Left + 20, second.Height() / 2));
        if (!c.columnClick)
            SaveWindowPng(form_->Handle(), "listview_no_column_click");
        delete lv;
        PumpFor(10);
    }
}

TEST_F(ListViews, TheStripAfterTheLastColumnIsAlwaysPlain)
{
    for (int columns : {2, 0}) {
        TsListView *lv = AddList(columns, 2);
        const HWND header = lv->SkinnedHeader();
        ASSERT_TRUE(header) << columns;
        RECT c{};
        GetClientRect(header, &c);
        const int left = columns ? ItemRect(header, columns - 1).Right : 0;
        ASSERT_LT(left + 20, c.right);
        // Hot and pressed columns elsewhere leave the strip in state 0.
        if (columns) {
            SendMessageA(header, WM_NCHITTEST, 0, ScreenPoint(header, 20, c.bottom / 2));
            SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, c.bottom / 2));
            Redraw(header);
        }
        // The strip's background in state 0 and no title across it: every
        // pixel of its middle row inside the frame is the state's colour.
        for (int x = left + 6; x < c.right - 6; x += 3)
            ASSERT_EQ(ClientPixel(header, x, c.bottom / 2), COLORREF(HeaderState[0])) << columns << " x " << x;
        SaveWindowPng(form_->Handle(), columns ? "listview_strip" : "listview_no_columns");
        if (columns)
            SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(100, c.bottom / 2));
        delete lv;
        PumpFor(10);
    }
}

// The pixels of one header item's inner area (inside its frame) for which Match holds.
template <class F> int CountInItem(HWND Header, int Index, F Match)
{
    const TRect r = ItemRect(Header, Index);
    int n = 0;
    for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
        for (int x = r.Left + 2; x < r.Right - 2; ++x)
            n += Match(ClientPixel(Header, x, y)) ? 1 : 0;
    return n;
}

TEST_F(ListViews, ColumnImagesAndSortArrowsAreDrawnInTheirColumns)
{
    std::unique_ptr<TBitmap> yellow(CreateBmp24(16, 16));
    FillColor(yellow.get(), clYellow);
    auto *images = new TImageList(form_.get());
    images->SetSize(16, 16);
    images->Add(yellow.get(), nullptr);
    auto *lv = new TsListView(form_.get());
    lv->AfterConstruction();
    lv->SetViewStyle(vsReport);
    lv->SetSmallImages(images);
    lv->SetBounds(10, 10, 320, 160);
    for (int i = 0; i < 3; ++i) {
        TListColumn *c = lv->Columns()->Add();
        c->SetCaption(String(1, char('A' + i)));
        c->SetWidth(90);
    }
    lv->Columns()->Items(0)->SetImageIndex(0);
    lv->SetParent(form_.get());
    const HWND header = lv->SkinnedHeader();
    ASSERT_TRUE(header);
    // A column without an image has no image in the header's item either.
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    SendMessageA(header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.fmt & HDF_IMAGE, 0);
    // The second column sorted upwards.
    item.fmt |= HDF_SORTUP;
    SendMessageA(header, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    Redraw(form_->Handle());

    auto isYellow = [](COLORREF c) { return c == RGB(255, 255, 0); };
    auto isArrow = [](COLORREF c) { return c == RGB(32, 32, 32); };
    EXPECT_GT(CountInItem(header, 0, isYellow), 100) << "the image of the first column";
    EXPECT_EQ(CountInItem(header, 1, isYellow), 0);
    EXPECT_EQ(CountInItem(header, 2, isYellow), 0);
    EXPECT_GT(CountInItem(header, 1, isArrow), 0) << "the sort arrow of the second column";
    EXPECT_EQ(CountInItem(header, 2, isArrow), 0);
    SaveWindowPng(form_->Handle(), "listview_images_arrows");
}

TEST_F(ListViews, ThumbTrackingScrollsByWholeItems)
{
    TsListView *lv = AddList(5, 40, 120);
    const HWND h = lv->Handle();
    nLastSBPos = 0;
    SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
    EXPECT_EQ(SendMessageA(h, LVM_GETTOPINDEX, 0, 0), 3);
    nLastSBPos = 3;
    SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
    EXPECT_EQ(SendMessageA(h, LVM_GETTOPINDEX, 0, 0), 3) << "the same position scrolls nothing";
    SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1), 0);
    EXPECT_EQ(SendMessageA(h, LVM_GETTOPINDEX, 0, 0), 1) << "back by two items";

    // Sideways the list moves by pixels and its header moves with it.
    nLastSBPos = 0;
    SendMessageA(h, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
    POINT origin{};
    SendMessageA(h, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    EXPECT_EQ(GetScrollPos(h, SB_HORZ), 50) << origin.x;
    nLastSBPos = -1;
    Redraw(form_->Handle());
    const HWND header = lv->SkinnedHeader();
    EXPECT_EQ(ColumnPixel(header, 0), COLORREF(HeaderState[0]));
    SaveWindowPng(form_->Handle(), "listview_scrolled");
}

// Items added while the list's drawing is held (the program's batch, as the
// converter's Add folder makes one) leave the skinned bars alone: a bar is
// painted once drawing comes back on, not at every item, and then shows the
// whole batch as a full repaint does. Bar paints are counted by the window
// cache each one asks for.
TEST_F(ListViews, ABatchOfItemsPaintsTheBarsOnceWhenItEnds)
{
    TsListView *lv = AddList(2, 30);
    ASSERT_NE(lv->ScrollWnd(), nullptr);
    ASSERT_TRUE(lv->ScrollWnd()->VertBar && lv->ScrollWnd()->VertBar->Visible) << "a bar shows before the batch";
    TBarPaintWatch watch;
    ASSERT_TRUE(watch.Install(lv->Handle()));
    WithUpdate(lv->Items(), [&] {
        for (int i = 0; i < 60; ++i)
            lv->Items()->Add()->SetCaption("Added " + std::to_string(i));
    });
    EXPECT_EQ(watch.BarPaintsHeld, 0) << "no bar painted while the batch ran";
    EXPECT_EQ(watch.PaintsHeld, 0);
    EXPECT_GE(watch.BarPaintsLetGo, 1) << "the bars painted when it ended";
    EXPECT_LE(watch.BarPaintsLetGo, 2);
    PumpFor(30);
    const std::unique_ptr<TBitmap> batched = WindowBmp(lv->Handle());
    Redraw(lv->Handle());
    const std::unique_ptr<TBitmap> whole = WindowBmp(lv->Handle());
    int differing = 0;
    for (int y = 0; y < whole->Height(); ++y)
        for (int x = 0; x < whole->Width(); ++x)
            differing += PixelColor(batched.get(), x, y) != PixelColor(whole.get(), x, y);
    EXPECT_EQ(differing, 0) << "the bars show the whole batch";
    SaveWindowPng(lv->Handle(), "listview_after_batch");
}

// A report list standing past its form's right edge, the skinned one and a
// framework list under the list wrapper: the form's look painted off screen
// (as a size change puts it on) shows the list, its header up to the cut,
// as a full repaint of the form shows it.
TEST_F(ListViews, ACutListsHeaderInItsFormsLookIsWhatAFullRepaintShows)
{
    form_->SetWidth(300);
    const int shownWidth = form_->ClientWidth() - 120;
    auto fill = [](TCustomListView *Lv) {
        for (const char *caption : {"A", "B", "C"}) {
            TListColumn *c = Lv->Columns()->Add();
            c->SetCaption(caption);
            c->SetWidth(110);
        }
        for (int i = 0; i < 30; ++i)
            Lv->Items()->Add()->SetCaption("Item " + std::to_string(i));
    };
    auto *skinned = new TsListView(form_.get());
    skinned->AfterConstruction();
    skinned->SetViewStyle(vsReport);
    skinned->SetBounds(120, 10, 320, 80);
    fill(skinned);
    skinned->SetParent(form_.get());
    auto *plain = new TListView(form_.get());
    plain->SetViewStyle(vsReport);
    plain->SetBounds(120, 100, 320, 80);
    fill(plain);
    plain->SetParent(form_.get());
    auto data = std::make_unique<TsCommonData>(plain, true);
    data->SetSkinSection("EDIT");
    auto wrapper = NewEkWnd<TekListViewWnd>(plain->Handle(), data.get(), nullptr, String("EDIT"), true);
    ASSERT_TRUE(wrapper->HeaderHandle);
    Redraw(form_->Handle());

    const std::unique_ptr<TBitmap> repainted = WindowBmp(form_->Handle());
    const std::unique_ptr<TBitmap> look = PaintLook(form_.get());
    ASSERT_TRUE(look);
    SaveBitmapPng(look.get(), "listview_cut_look");
    SaveBitmapPng(repainted.get(), "listview_cut_repainted");
    for (TCustomListView *lv : {static_cast<TCustomListView *>(skinned), static_cast<TCustomListView *>(plain)}) {
        SCOPED_TRACE(lv == plain ? "the wrapped framework list" : "the skinned list");
        ASSERT_GT(lv->Width(), shownWidth) << "the form does not cut the list";
        // The list's part that shows, in window coordinates of the form.
        RECT form{}, list{}, client{};
        GetWindowRect(form_->Handle(), &form);
        GetWindowRect(lv->Handle(), &list);
        GetClientRect(form_->Handle(), &client);
        POINT origin{0, 0};
        ClientToScreen(form_->Handle(), &origin);
        const TRect shown(list.left - form.left, list.top - form.top, origin.x - form.left + client.right,
                          list.bottom - form.top);
        int differing = 0, headerDiffering = 0;
        std::string first;
        RECT header{};
        GetWindowRect(FindWindowExA(lv->Handle(), nullptr, WC_HEADERA, nullptr), &header);
        const int headerBottom = header.bottom - form.top;
        ASSERT_GT(headerBottom, shown.Top);
        for (int y = shown.Top; y < shown.Bottom; ++y)
            for (int x = shown.Left; x < shown.Right; ++x) {
                const TColor a = PixelColor(look.get(), x, y), b = PixelColor(repainted.get(), x, y);
                if (a == b)
                    continue;
                ++differing;
                headerDiffering += y < headerBottom;
                if (first.empty())
                    first = "(" + std::to_string(x - shown.Left) + ", " + std::to_string(y - shown.Top) + ")";
            }
        EXPECT_EQ(headerDiffering, 0) << "the header's strip at the cut, first at " << first;
        EXPECT_EQ(differing, 0) << "first at " << first;
    }
    wrapper.reset();
}

TEST_F(ListViews, AListMadeAtRunTimeLeavesLoadingOnceItsWindowExists)
{
    auto *lv = new TsListView(form_.get());
    lv->AfterConstruction();
    lv->SetViewStyle(vsReport);
    lv->Columns()->Add()->SetCaption("Name");
    EXPECT_TRUE(lv->LoadingFlag()) << "no window yet";
    lv->SetBounds(10, 10, 200, 120);
    lv->SetParent(form_.get());
    ASSERT_TRUE(lv->HandleAllocated());
    EXPECT_FALSE(lv->LoadingFlag());
    // A refresh gives it the section's colours and its scroll-bar wrapper.
    lv->SetColor(clRed);
    SendMessageA(lv->Handle(), SM_VORNICCMD, VornicWParam(EK_REFRESH), reinterpret_cast<LPARAM>(manager_));
    EXPECT_EQ(lv->Color(), BodyColor);
    EXPECT_TRUE(lv->ScrollWnd());

    // Taking the skin away gives the system's colours back.
    SendMessageA(lv->Handle(), SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(manager_));
    EXPECT_EQ(lv->Color(), clWindow);
    EXPECT_FALSE(lv->ScrollWnd());
    SendMessageA(lv->Handle(), SM_VORNICCMD, VornicWParam(EK_NEWSKIN), reinterpret_cast<LPARAM>(manager_));
    SendMessageA(lv->Handle(), SM_VORNICCMD, VornicWParam(EK_REFRESH), reinterpret_cast<LPARAM>(manager_));
    EXPECT_EQ(lv->Color(), BodyColor);
}

TEST_F(ListViews, AHandlerReadFromAFormRunsAfterTheLibrarysOwn)
{
    auto form = std::make_unique<TDrawProbeForm>(nullptr, 0);
    ReadComponentText(form.get(), "object DrawForm: TDrawProbeForm\n"
                                  "  Left = 120\n"
                                  "  Top = 120\n"
                                  "  Width = 300\n"
                                  "  Height = 200\n"
                                  "  object List: TsListView\n"
                                  "    Left = 8\n"
                                  "    Top = 8\n"
                                  "    Width = 260\n"
                                  "    Height = 140\n"
                                  "    Columns = <\n"
                                  "      item\n"
                                  "        Caption = 'Filename'\n"
                                  "        Width = 120\n"
                                  "      end>\n"
                                  "    ViewStyle = vsReport\n"
                                  "    OnAdvancedCustomDraw = ListDraw\n"
                                  "    SkinData.SkinSection = 'EDIT'\n"
                                  "  end\n"
                                  "end\n");
    ASSERT_TRUE(form->List);
    EXPECT_FALSE(form->List->LoadingFlag());
    EXPECT_EQ(form->List->Color(), BodyColor) << "loading takes the section's colour";
    form->Show();
    Redraw(form->Handle());
    // The program's colour is put back by the library before the program's
    // handler sees the pre-paint.
    form->List->SetColor(clRed);
    form->seen.clear();
    Redraw(form->List->Handle());
    ASSERT_FALSE(form->seen.empty()) << "the handler read from the form runs";
    EXPECT_EQ(form->seen.front(), BodyColor) << "the library's handler ran first";
    EXPECT_EQ(form->List->Color(), BodyColor);
}

// Also while the form's drawing is held (the header is then not on screen
// and paints nothing on its own window): a DC given to paint into is painted.
TEST_F(ListViews, TheHeaderIsPaintedBeforeTheListHasPaintedOnce)
{
    TsListView *lv = AddList(2, 2);
    const HWND header = lv->SkinnedHeader();
    ASSERT_TRUE(header);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the form's drawing held" : "on screen");
        if (held)
            SendMessageA(form_->Handle(), WM_SETREDRAW, FALSE, 0);
        ASSERT_EQ(IsWindowVisible(header) != FALSE, !held);
        // As before the list's first paint: no image under the header yet.
        lv->SkinData()->FCacheBmp->SetSize(0, 0);
        lv->SkinData()->BGChanged = true;
        RECT c{};
        GetClientRect(header, &c);
        std::unique_ptr<TBitmap> b(CreateBmp24(c.right, c.bottom));
        FillColor(b.get(), clBlack);
        SendMessageA(header, WM_PRINT, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), PRF_CLIENT);
        if (held)
            SendMessageA(form_->Handle(), WM_SETREDRAW, TRUE, 0);
        const TRect first = ItemRect(header, 0);
        EXPECT_EQ(PixelColor(b.get(), first.Right - 6, c.bottom / 2), HeaderState[0]);
        EXPECT_EQ(PixelColor(b.get(), c.right - 10, c.bottom / 2), HeaderState[0]) << "the strip";
        SaveBitmapPng(b.get(), held ? "listview_header_printed_held" : "listview_header_printed");
    }
}

} // namespace

// The widths of a list view's columns are summed in 64 bits: very many wide
// columns saturate at the bounds of controls instead of overflowing.
TEST(ListViewColumns, TheirWidthsSumWithoutOverflow)
{
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(list, nullptr);
    constexpr int Columns = 2300, Wide = 999999;
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = Wide;
    for (int i = 0; i < Columns; ++i)
        SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(i), reinterpret_cast<LPARAM>(&column));
    ASSERT_EQ(int(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0)), Wide);
    EXPECT_EQ(ListViewColumnsWidth(list, 3), 3 * Wide);
    EXPECT_EQ(ListViewColumnsWidth(list, Columns), MaxControlExtent);
    DestroyWindow(list);
}
