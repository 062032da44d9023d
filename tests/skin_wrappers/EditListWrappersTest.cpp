// The edit, combo-box, drop-down list, list-view and tree-view wrappers on
// the system's own windows, with the test skin: what they paint is read back
// through the windows' device contexts, and every window gets its own
// procedure, property and colours back when its wrapper leaves.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BarPaintWatch.h"
#include "ComCtrls.h"
#include "DialogFixture.h"
#include "GuiTest.h"
#include "NativeWindows.h"
#include "PngSave.h"
#include "StdCtrls.h"
#include "WrapperTestSupport.h"
#include "ekSBUtils_Edits.h"
#include "ekSBUtils_Lists.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

using namespace wrappers;

namespace {

// A pixel of a window as its window DC shows it.
COLORREF WindowPixel(HWND Wnd, int X, int Y)
{
    // A window DC starts at the outer corner of the window, borders included, so X and Y here are
    // offsets from that corner and not client coordinates.
    HDC dc = GetWindowDC(Wnd);
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Wnd, dc);
    return c;
}

// Pixels of two pictures of one window that differ.
int Differing(TBitmap *A, TBitmap *B)
{
    HDC a = A->Canvas()->Handle(), b = B->Canvas()->Handle();
    int n = 0;
    // Only the area both pictures share is compared: a row or column that just one of them has
    // adds nothing to the count.
    for (int y = 0; y < std::min(A->Height(), B->Height()); ++y)
        for (int x = 0; x < std::min(A->Width(), B->Width()); ++x)
            n += GetPixel(a, x, y) != GetPixel(b, x, y);
    return n;
}

// Invalidates the window with its frame and children and has it painted before the call returns;
// the pump then lets messages posted by that painting run, so pixels read afterwards are settled.
void Redraw(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
}

// A missing section fails the test but doesn't stop it: EXPECT is used because ASSERT can't appear
// in a function that returns a value, and the index is clamped to 0 so that -1 never reaches the
// array.
const TsGeneralData &SectionOf(TsSkinManager *Manager, const char *Name)
{
    const int i = Manager->GetSkinIndex(Name);
    EXPECT_GE(i, 0) << Name;
    return Manager->GeneralData[std::size_t(std::max(i, 0))];
}

// Notes the timer identifiers that reach a window's own procedure.
class TTimerProbe {
public:
    // The probe sees the messages that get past whatever is subclassed after it, so it has to be
    // installed before the wrapper under test.
    bool Install(HWND Wnd) { return sub.Install(Wnd, TWndMethod(this, &TTimerProbe::Proc)); }
    int Count(UINT_PTR Id) const { return int(std::count(ids.begin(), ids.end(), Id)); }
    TWindowSubclass sub;
    std::vector<UINT_PTR> ids;

private:
    // Notes the identifier of a timer message and hands every message on, so the window behaves as
    // it would without the probe.
    void Proc(TMessage &Message)
    {
        if (Message.Msg == WM_TIMER)
            ids.push_back(UINT_PTR(Message.WParam));
        sub.CallNext(Message);
    }
};

class EditWrappers : public WrapperSuite {};

// Compares border pixels on the screen with the wrapper's cached picture, then asks the wrapper
// for its state by message and checks that freeing it removes the window property.
TEST_F(EditWrappers, TheFrameIsCopiedFromTheSectionsImage)
{
    // Eight lines of text together with WS_VSCROLL and WS_BORDER give the edit both a border and a
    // scroll bar for the wrapper to paint.
    HWND edit = Child("EDIT", WS_BORDER | WS_VSCROLL | ES_MULTILINE, 10, 10, 200, 90,
                      "One\r\nTwo\r\nThree\r\nFour\r\nFive\r\nSix\r\nSeven\r\nEight");
    // No skin state is passed in, yet SkinData is read below: the wrapper has to supply one of its
    // own here. The EditWrappers test after this one passes its own state instead.
    auto w = NewEkWnd<TekEditWnd>(edit, nullptr, manager_, String("EDIT"), true);
    Redraw(edit);
    TBitmap *cache = w->SkinData->FCacheBmp.get();
    ASSERT_TRUE(cache);
    RECT wr;
    GetWindowRect(edit, &wr);
    // The cache is as wide as the whole window, which is what lets one pair of coordinates address
    // both the window DC and the bitmap below.
    ASSERT_EQ(cache->Width(), wr.right - wr.left);
    // A border of at least one pixel is needed for the point at BorderLeft - 1 to lie inside the
    // window; with 0 it would be column -1.
    ASSERT_GT(w->BorderLeft, 0);
    // The border strips of the window show the cached image.
    const int h = cache->Height();
    // The points take in three corners, the innermost column of the left border and one place each
    // on the top and bottom edges. With a height of 90 the rows read are 0, 45 and 89.
    HDC cacheDC = cache->Canvas()->Handle();
    for (POINT p : {POINT{0, 0}, POINT{w->BorderLeft - 1, h / 2}, POINT{50, 0}, POINT{50, h - 1}, POINT{0, h - 1}})
        EXPECT_EQ(WindowPixel(edit, p.x, p.y), GetPixel(cacheDC, p.x, p.y)) << p.x << "," << p.y;
    // The reply is the section index plus one, so a section at index 0 answers 1 and can be told
    // from a reply of zero.
    EXPECT_EQ(SendMessageA(edit, SM_VORNICCMD, VornicWParam(EK_GETSKININDEX), 0), w->SkinData->SkinIndex + 1);
    EXPECT_EQ(SendMessageA(edit, SM_VORNICCMD, VornicWParam(EK_ISSKINNED), 0), 1);
    SaveWindowPng(edit, "wrappers_edit");
    w.reset();
    EXPECT_EQ(PropOf(edit), nullptr);
}

// Here the wrapper works on a framework control, so the colours are checked on the control's own
// properties rather than by messages to the window.
TEST_F(EditWrappers, TheOwnerTakesTheSectionColoursAndGetsItsOwnBack)
{
    auto *edit = new TEdit(form_.get());
    edit->SetParent(form_.get());
    edit->SetBounds(10, 10, 150, 24);
    // clWindow is a symbolic system colour. The check at the end can only tell the symbol from its
    // resolved RGB value if the control starts out with the symbol.
    ASSERT_EQ(edit->Color(), clWindow);
    const TColor font = edit->Font()->Color();
    // Declared outside the inner block so that the skin state outlives the wrapper, which holds a
    // pointer to it.
    auto data = std::make_unique<TsCommonData>(edit, true);
    data->SetSkinSection("EDIT");
    {
        // The block ends the wrapper's life while the edit and its skin state still exist, and the
        // checks after it see what the wrapper's destructor restored.
        auto w = NewEkWnd<TekEditWnd>(edit->Handle(), data.get(), nullptr, String("EDIT"), true);
        w->SetSkinParams();
        const TsGeneralData &s = SectionOf(manager_, "EDIT");
        EXPECT_EQ(edit->Color(), s.Color);
        EXPECT_EQ(edit->Font()->Color(), s.HotFontColor[0]) << "the hot font colour";
    }
    EXPECT_EQ(edit->Color(), clWindow) << "the system colour itself, not its value";
    EXPECT_EQ(edit->Font()->Color(), font);
}

class ComboWrappers : public WrapperSuite {};

// Opens the list for real and follows the one wrapper made for it: same object, same brush on each
// request, both gone once the combo's wrapper is freed.
TEST_F(ComboWrappers, TheFirstListColourRequestWrapsTheDropDownListOnce)
{
    // For a combo box the height given at creation covers the dropped list as well, so 160 leaves
    // room for the items below the field.
    HWND combo = Child("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 180, 160);
    AddComboItems(combo, {"Apple iPod", "Extract audio", "Plain copy"});
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    auto w = NewEkWnd<TekComboBoxWnd>(combo, nullptr, manager_, String("COMBOBOX"), true);
    EXPECT_FALSE(w->DroppedDown());
    // The list window is left alone until the combo is asked for its colours, so no handle is
    // known before the first drop-down.
    EXPECT_EQ(w->ListHandle, nullptr);

    // Dropping the list makes it paint, and to paint it asks its combo for colours with
    // WM_CTLCOLORLISTBOX; that request is the moment the wrapper picks the list up.
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    const HWND list = ComboListOf(combo);
    EXPECT_TRUE(w->DroppedDown()) << "the real state";
    ASSERT_EQ(w->ListHandle, list);
    TekComboListWnd *listWnd = w->ListWnd.get();
    // Later checks compare against this pointer, so a null one must stop the test here: otherwise
    // two nulls would pass as the same wrapper.
    ASSERT_TRUE(listWnd);
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(list), listWnd);

    // Every later request is answered with the same brush and wraps nothing more.
    HDC dc = GetDC(list);
    // The request is sent by hand with a DC of the test, so both the returned brush and the
    // colours set in that DC can be looked at.
    const LRESULT first = SendMessageA(combo, WM_CTLCOLORLISTBOX, WPARAM(dc), LPARAM(list));
    const LRESULT second = SendMessageA(combo, WM_CTLCOLORLISTBOX, WPARAM(dc), LPARAM(list));
    const TsGeneralData &edit = SectionOf(manager_, "EDIT");
    // The text colour is a side effect of the request on the DC and must be read before the DC is
    // released.
    EXPECT_EQ(GetTextColor(dc), COLORREF(ColorToRGB(edit.FontColor[0])));
    ReleaseDC(list, dc);
    ASSERT_NE(first, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(w->ListWnd.get(), listWnd);
    // GetObject fills a LOGBRUSH from the returned handle, which proves that the reply is a live
    // brush and shows its colour.
    LOGBRUSH lb{};
    ASSERT_TRUE(GetObjectA(reinterpret_cast<HGDIOBJ>(first), sizeof(lb), &lb));
    EXPECT_EQ(lb.lbColor, COLORREF(ColorToRGB(edit.Color)));

    // The drop-down list shows a one-pixel black frame.
    Redraw(list);
    EXPECT_EQ(WindowPixel(list, 0, 0), RGB(0, 0, 0));
    SaveWindowPng(list, "wrappers_combo_list");
    SaveWindowPng(combo, "wrappers_combo");
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();
    EXPECT_FALSE(w->DroppedDown());

    // Only the wrapper goes here; both windows still exist, so their properties can be checked for
    // null afterwards. GetObjectType gives 0 for a handle that is no longer a GDI object.
    w.reset();
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(first)), 0u) << "the brush goes with the wrapper";
    EXPECT_EQ(PropOf(list), nullptr);
    EXPECT_EQ(PropOf(combo), nullptr);
}

// Checks that the list wrapper passes on timer messages it didn't start, by counting what arrives
// at the procedure below it.
TEST_F(ComboWrappers, TheListKeepsItsOwnTimers)
{
    HWND combo = Child("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 180, 160);
    AddComboItems(combo, {"one", "two", "three"});
    const HWND list = ComboListOf(combo);
    TTimerProbe probe; // below the wrapper: what the list itself receives
    // Installed before the wrapper, the probe ends up underneath it. Locals are destroyed in
    // reverse order, so the wrapper also comes off before the probe does.
    ASSERT_TRUE(probe.Install(list));
    auto w = NewEkWnd<TekComboBoxWnd>(combo, nullptr, manager_, String("COMBOBOX"), true);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    // Without a list wrapper on top, the timer would reach the probe unhindered and the test would
    // pass without having tested anything.
    ASSERT_TRUE(w->ListWnd);

    // With no callback given, the timer arrives as WM_TIMER through the message queue. Two
    // arrivals are awaited, which shows that it keeps running and isn't swallowed after the first.
    SetTimer(list, 77, 5, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return probe.Count(77) >= 2; }));
    KillTimer(list, 77);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();
}

// Paints the button a second time into a bitmap and compares one pixel of it with the window.
TEST_F(ComboWrappers, TheButtonIsPaintedOverTheWindow)
{
    HWND combo = Child("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 180, 160);
    AddComboItems(combo, {"one"});
    auto w = NewEkWnd<TekComboBoxWnd>(combo, nullptr, manager_, String("COMBOBOX"), true);
    Redraw(combo);
    // The rectangle is in window coordinates, like the pixel reader's, so it can be used for the
    // screen and the bitmap without any offset.
    const TRect r = w->ButtonRect();
    ASSERT_FALSE(r.IsEmpty());
    // What PaintButton composes is what the window shows there.
    RECT wr;
    GetWindowRect(combo, &wr);
    // The bitmap is as large as the whole window because PaintButton draws at the button's place
    // in the window, not at the origin.
    std::unique_ptr<TBitmap> expected(CreateBmp24(wr.right - wr.left, wr.bottom - wr.top));
    w->PaintButton(expected->Canvas()->Handle());
    // The sample lies halfway across the button and three pixels below its top edge.
    const int x = r.Left + r.Width() / 2, y = r.Top + 3;
    EXPECT_EQ(WindowPixel(combo, x, y), GetPixel(expected->Canvas()->Handle(), x, y));
}

// Prints a combo whose selected item has 6005 characters, far more than the field can show, and
// looks for ink in the text field.
TEST_F(ComboWrappers, PrintingDrawsTheSelectedTextHoweverLong)
{
    HWND combo = Child("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 180, 160);
    // Five characters of "Wide " and 6000 more: a text of fixed-buffer size would not reach this
    // length.
    const std::string longText = "Wide " + std::string(6000, 'W');
    AddComboItems(combo, {longText});
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    auto w = NewEkWnd<TekComboBoxWnd>(combo, nullptr, manager_, String("COMBOBOX"), true);
    RECT wr;
    GetWindowRect(combo, &wr);
    std::unique_ptr<TBitmap> printed(CreateBmp24(wr.right - wr.left, wr.bottom - wr.top));
    // Both flags are set because the border and button are part of the picture as well as the
    // field, and the bitmap has the size of the full window.
    SendMessageA(combo, WM_PRINT, WPARAM(printed->Canvas()->Handle()), PRF_CLIENT | PRF_NONCLIENT);
    SaveBitmapPng(printed.get(), "wrappers_combo_printed");
    // The text field shows the text: more than one colour between the border and the button.
    HDC dc = printed->Canvas()->Handle();
    const TRect button = w->ButtonRect();
    std::vector<COLORREF> seen;
    // One row at mid-height is scanned from x = 4 up to two pixels before the button, so neither
    // the border nor the button can supply the second colour.
    for (int x = 4; x < button.Left - 1; ++x)
        seen.push_back(GetPixel(dc, x, (wr.bottom - wr.top) / 2));
    // std::unique drops only neighbouring repeats, so the pixels must be sorted first: white,
    // black, white becomes black, white, white and counts as two colours.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1);
}

// Covers the opposite order of destruction: the windows go first and the wrappers, still held by
// the test, must notice it and be freed without touching them.
TEST_F(ComboWrappers, AComboBoxThatDiesFirstLeavesWrappersThatCanBeFreed)
{
    HWND combo = Child("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 180, 160);
    AddComboItems(combo, {"one", "two"});
    auto w = NewEkWnd<TekComboBoxWnd>(combo, nullptr, manager_, String("COMBOBOX"), true);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    // The list wrapper has to exist before the combo is destroyed, since its own Destroyed flag is
    // read further down.
    ASSERT_TRUE(w->ListWnd);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(combo); // the list goes with it
    // The wrapper objects outlive their windows here, so reading the flags through w is valid;
    // only the window handles they were made for are gone.
    EXPECT_TRUE(w->Destroyed);
    EXPECT_TRUE(w->ListWnd->Destroyed);
    w.reset();
}

// Shared by the list-view tests: it builds a filled list in report view and paints reference
// header items to compare pixels with.
class ListWrappers : public WrapperSuite {
protected:
    // The columns are 120, 120 and 100 wide, 340 in all, and fit a list 380 wide. Tests rely on
    // these widths: column n of the first two starts at n * 120, the third at 240.
    HWND NewList()
    {
        HWND lv = Child(WC_LISTVIEWA, LVS_REPORT, 10, 10, 380, 200);
        AddColumn(lv, 0, "Name", 120);
        AddColumn(lv, 1, "Size", 120);
        AddColumn(lv, 2, "Kind", 100);
        AddListItems(lv, 40);
        return lv;
    }
    // The header item's background as the section paints it in State, at (X, Y) of an item W x H.
    COLORREF Expected(int State, int W, int H, int X, int Y)
    {
        // A skin without a COLHEADER section has its header painted from BUTTON instead. Index and
        // name have to change together, as both go to PaintItem.
        int index = manager_->GetSkinIndex("COLHEADER");
        const char *name = "COLHEADER";
        if (index < 0) {
            index = manager_->GetSkinIndex("BUTTON");
            name = "BUTTON";
        }
        // The item is painted alone at the origin of a bitmap of its own size, so X and Y count
        // from the item's corner and not from the header's.
        std::unique_ptr<TBitmap> b(CreateBmp24(W, H));
        PaintItem(index, name, EmptyCI, true, State, TRect(0, 0, W, H), TPoint(0, 0), b.get(), manager_);
        return GetPixel(b->Canvas()->Handle(), X, Y);
    }
};

// Drives the header with the real pointer and compares one background pixel of a column with the
// reference for state 0 (normal), 1 (hot) or 2 (pressed).
TEST_F(ListWrappers, TheHeaderIsPaintedPerColumnWithHotAndPressedColumns)
{
    HWND lv = NewList();
    auto w = NewEkWnd<TekListViewWnd>(lv, nullptr, manager_, String("EDIT"), true);
    const HWND header = HeaderOf(lv);
    ASSERT_EQ(w->HeaderHandle, header);
    Redraw(lv);

    RECT item;
    // Column 1 is measured and its width is used for column 0 too, which works because both are
    // 120 wide. The third, 100 wide, gets its own numbers below.
    SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    const int iw = item.right - item.left, ih = item.bottom - item.top;
    // With a width of 120 the sample sits at x = 108 in the item, so column 1 is read at 120 + 108
    // = 228 in the header.
    const int px = iw - 12, py = ih / 2; // right of the short titles
    auto at = [&](int Column) { return ClientPixel(header, Column * 120 + px, py); };
    EXPECT_EQ(at(0), Expected(0, iw, ih, px, py));
    EXPECT_EQ(at(1), Expected(0, iw, ih, px, py));

    // The real pointer over the second column makes it hot.
    POINT p{120 + iw / 2, ih / 2};
    // Converts the point in place: from here on p holds screen coordinates, which moving the
    // pointer needs.
    ClientToScreen(header, &p);
    MouseMoveToScreen(p.x, p.y);
    // The move arrives as messages, so the hot column changes only once these have been pumped;
    // painting before that would still show the normal state.
    ASSERT_TRUE(PumpUntil([&] { return w->HotColumn == 1; }));
    Redraw(header);
    EXPECT_EQ(at(1), Expected(1, iw, ih, px, py)) << "hot";
    EXPECT_EQ(at(0), Expected(0, iw, ih, px, py));

    // Pressed with the left button, the third column is drawn pressed.
    POINT q{240 + 50, ih / 2};
    ClientToScreen(header, &q);
    MouseMoveToScreen(q.x, q.y);
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    // SendInput only queues the press with the system. The wait that follows is what makes sure
    // the header has received it before anything is compared.
    SendInput(1, &down, sizeof(down));
    ASSERT_TRUE(PumpUntil([&] { return w->PressedColumn == 2; }));
    Redraw(header);
    // In header coordinates the sample is at 240 + 88 = 328; in the reference item, 100 wide, the
    // same spot is 88.
    EXPECT_EQ(ClientPixel(header, 240 + 100 - 12, py), Expected(2, 100, ih, 100 - 12, py)) << "pressed";
    SaveWindowPng(lv, "wrappers_listview_pressed");
    // The button must be released again through the same route, or the system would go on treating
    // it as held down in later tests.
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &up, sizeof(up));
    ASSERT_TRUE(PumpUntil([&] { return w->PressedColumn == -1; }));

    // A press on a divider leaves every column unpressed.
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, ih / 2));
    EXPECT_EQ(w->PressedColumn, -1);
    // The release ends whatever the press on the divider at x = 120 began in the header, before
    // the test leaves it.
    SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(120, ih / 2));
    // Takes the pointer off the header so that no column stays hot for whatever runs next.
    MouseMoveToScreen(0, 0);
    Pump();
}

// Runs twice: once freeing the wrapper straight away and once after the skin has been removed by
// message, so restoring on the second path must also hold when it has been done before.
TEST_F(ListWrappers, DetachingGivesTheListViewItsColoursAndHeaderBack)
{
    enum How { Freed, SkinRemovedThenFreed };
    for (How how : {Freed, SkinRemovedThenFreed}) {
        HWND lv = NewList();
        // CLR_NONE means a transparent text background and isn't a real colour. A restore that
        // went through RGB values would lose it.
        SendMessageA(lv, LVM_SETTEXTBKCOLOR, 0, LPARAM(CLR_NONE));
        // An unusual colour, unlike a usual default, shows that the list's own value came back and
        // not just some standard one.
        SendMessageA(lv, LVM_SETTEXTCOLOR, 0, LPARAM(RGB(1, 2, 3)));
        const HWND header = HeaderOf(lv);
        // Both procedures are recorded before wrapping; the header is a window of its own and is
        // subclassed apart from the list.
        const WNDPROC headerProc = ProcOf(header), listProc = ProcOf(lv);
        const LRESULT bk = SendMessageA(lv, LVM_GETBKCOLOR, 0, 0);
        auto w = NewEkWnd<TekListViewWnd>(lv, nullptr, manager_, String("EDIT"), true);
        Redraw(lv);
        EXPECT_EQ(COLORREF(SendMessageA(lv, LVM_GETBKCOLOR, 0, 0)),
                  COLORREF(ColorToRGB(SectionOf(manager_, "EDIT").Color)));
        // Confirms that the header really was subclassed, without which finding the old procedure
        // later would prove nothing.
        EXPECT_NE(ProcOf(header), headerProc);
        if (how == SkinRemovedThenFreed)
            SendMessageA(lv, SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(manager_));
        w.reset();
        EXPECT_EQ(SendMessageA(lv, LVM_GETBKCOLOR, 0, 0), bk) << how;
        EXPECT_EQ(COLORREF(SendMessageA(lv, LVM_GETTEXTBKCOLOR, 0, 0)), CLR_NONE) << how;
        EXPECT_EQ(COLORREF(SendMessageA(lv, LVM_GETTEXTCOLOR, 0, 0)), RGB(1, 2, 3)) << how;
        EXPECT_EQ(ProcOf(header), headerProc) << how;
        EXPECT_EQ(ProcOf(lv), listProc) << how;
        EXPECT_EQ(PropOf(lv), nullptr) << how;
        // The next round builds its list at the same place, so this one has to go first.
        DestroyWindow(lv);
    }
}

// The header is a child of the list and dies with it, so the wrapper must drop the header's handle
// as well as mark itself destroyed.
TEST_F(ListWrappers, AListViewThatDiesFirstLeavesAWrapperThatCanBeFreed)
{
    HWND lv = NewList();
    auto w = NewEkWnd<TekListViewWnd>(lv, nullptr, manager_, String("EDIT"), true);
    Redraw(lv);
    DestroyWindow(lv);
    EXPECT_TRUE(w->Destroyed);
    EXPECT_EQ(w->HeaderHandle, nullptr);
    w.reset();
}

// The framework keeps a colour property and the native control keeps a colour value; both are
// checked after the wrapper has gone.
TEST_F(ListWrappers, AFrameworkListViewKeepsItsSystemColour)
{
    auto *list = new TListView(form_.get());
    list->SetParent(form_.get());
    list->SetBounds(10, 10, 200, 120);
    ASSERT_EQ(list->Color(), clWindow);
    auto data = std::make_unique<TsCommonData>(list, true);
    data->SetSkinSection("EDIT");
    {
        auto w = NewEkWnd<TekListViewWnd>(list->Handle(), data.get(), nullptr, String("EDIT"), true);
        w->SetSkinParams();
        EXPECT_EQ(list->Color(), SectionOf(manager_, "EDIT").Color);
    }
    EXPECT_EQ(list->Color(), clWindow);
    EXPECT_EQ(COLORREF(SendMessageA(list->Handle(), LVM_GETBKCOLOR, 0, 0)), COLORREF(ColorToRGB(clWindow)));
}

// The scroll amount is the message's position minus nLastSBPos, counted in items: 3 - 0 scrolls
// three, 3 - 3 scrolls none.
TEST_F(ListWrappers, ThumbTrackingScrollsByTheDifferenceInWholeItems)
{
    HWND lv = NewList();
    auto w = NewEkWnd<TekListViewWnd>(lv, nullptr, manager_, String("EDIT"), true);
    Redraw(lv);
    // A global that the handler subtracts from, so each message below needs it set to a known
    // value first.
    nLastSBPos = 0;
    // The low word carries the scroll code and the high word the position, here item 3.
    SendMessageA(lv, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
    EXPECT_EQ(SendMessageA(lv, LVM_GETTOPINDEX, 0, 0), 3);
    nLastSBPos = 3;
    SendMessageA(lv, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
    EXPECT_EQ(SendMessageA(lv, LVM_GETTOPINDEX, 0, 0), 3) << "the same position scrolls nothing";
    // The variable outlives the test, so it is put back to -1 and not left at a position of this
    // list.
    nLastSBPos = -1;
}

// A framework list view under the list wrapper (as the adapter of a skinned
// form wraps it): items added while the list's drawing is held (a program's
// batch) leave the bars alone; the bars are painted when drawing comes back
// on, as often for a batch of 60 items as for one of 10, and then show the
// whole batch as a full repaint does. Bar paints are counted by the window
// cache each one asks for.
TEST_F(ListWrappers, ABatchOfItemsPaintsTheBarsOnlyWhenItEnds)
{
    auto *list = new TListView(form_.get());
    list->SetParent(form_.get());
    list->SetViewStyle(vsReport);
    list->SetBounds(10, 10, 380, 200);
    list->Columns()->Add()->SetCaption("Name");
    list->Columns()->Items(0)->SetWidth(200);
    WithUpdate(list->Items(), [&] {
        for (int i = 0; i < 30; ++i)
            list->Items()->Add()->SetCaption("Item " + std::to_string(i));
    });
    auto data = std::make_unique<TsCommonData>(list, true);
    data->SetSkinSection("EDIT");
    auto w = NewEkWnd<TekListViewWnd>(list->Handle(), data.get(), nullptr, String("EDIT"), true);
    // The handle is taken once the wrapper is on, and the watch is installed on this same window
    // after it, above the wrapper's procedure.
    const HWND lv = list->Handle();
    Redraw(form_->Handle());
    // Thirty items in a list 200 high should already need a bar. Without one, the first batch
    // would also include the bar's first appearance and its paints couldn't be compared with the
    // second's.
    ASSERT_TRUE(w->VertBar && w->VertBar->Visible) << "a bar shows before the batch";
    TBarPaintWatch watch;
    ASSERT_TRUE(watch.Install(lv));
    std::vector<int> atTheEnd;
    for (const int items : {10, 60}) {
        SCOPED_TRACE(items);
        // Both counters start from zero for each batch, so the numbers stored in atTheEnd belong
        // to one batch alone.
        watch.BarPaintsHeld = watch.BarPaintsLetGo = 0;
        WithUpdate(list->Items(), [&] {
            for (int i = 0; i < items; ++i)
                list->Items()->Add()->SetCaption("Added " + std::to_string(i));
        });
        EXPECT_EQ(watch.BarPaintsHeld, 0) << "bars painted while the batch ran";
        EXPECT_GE(watch.BarPaintsLetGo, 1) << "the bars painted when it ended";
        atTheEnd.push_back(watch.BarPaintsLetGo);
    }
    // Equal counts for 10 and 60 items show that the cost at the end doesn't depend on how many
    // were added.
    EXPECT_EQ(atTheEnd[0], atTheEnd[1]) << "the paints at the end grow with the batch";
    // The watch comes off before the pictures are taken and before the wrapper is freed, in the
    // reverse of the order in which the two were installed.
    watch.Remove();
    // What the window shows once it has painted what the batch left to
    // paint, against a full repaint.
    Pump();
    // Grabbed before the forced repaint; the other way round, both pictures would show the
    // repainted state and never differ.
    const std::unique_ptr<TBitmap> batched = dialogs::Grab(lv);
    Redraw(lv);
    EXPECT_EQ(Differing(batched.get(), dialogs::Grab(lv).get()), 0) << "the bars show the whole batch";
    SaveWindowPng(lv, "wrappers_listview_after_batch");
    w.reset();
}

// A wrapped list view follows a change of its view made at run time by its
// owner, through its style or LVM_SETVIEW: its items lie where an unwrapped
// twin's lie after the same change, and once it has painted, it shows what a
// full repaint of it shows, in each view.
TEST_F(ListWrappers, AChangeOfViewShowsTheItemsAsAFullRepaintDoes)
{
    // Each view carries two codes because the window style and LVM_SETVIEW name the same view by
    // different constants.
    struct TView {
        const char *name;
        DWORD style;
        DWORD view;
    };
    // The lists are created in list view, so even the first entry is a real change. The last
    // returns to report after the icon views, which checks the way back as well.
    const TView views[] = {{"report", LVS_REPORT, LV_VIEW_DETAILS},
                           {"list", LVS_LIST, LV_VIEW_LIST},
                           {"icons", LVS_ICON, LV_VIEW_ICON},
                           {"small icons", LVS_SMALLICON, LV_VIEW_SMALLICON},
                           {"report again", LVS_REPORT, LV_VIEW_DETAILS}};
    for (const bool bySetView : {false, true}) {
        SCOPED_TRACE(bySetView ? "LVM_SETVIEW" : "the style");
        HWND lists[2];
        for (HWND &lv : lists) {
            // The address comparison is true for the first list only, putting it at y = 10 and its
            // twin at 230; with a height of 200 they don't overlap.
            lv = Child(WC_LISTVIEWA, LVS_LIST, 10, &lv == lists ? 10 : 230, 380, 200);
            AddColumn(lv, 0, "Name", 120);
            AddColumn(lv, 1, "Size", 80);
            AddColumn(lv, 2, "Type", 80);
            AddListItems(lv, 60);
            for (int i = 0; i < 60; ++i) {
                // Item 5 gets "15 KB". The string is a non-const local because pszText wants a
                // writable pointer, and it only has to live until the message returns.
                std::string size = std::to_string(i * 3) + " KB";
                LVITEMA sub{};
                sub.iSubItem = 1;
                sub.pszText = size.data();
                SendMessageA(lv, LVM_SETITEMTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(&sub));
            }
        }
        const HWND wrapped = lists[0], twin = lists[1];
        // Only the first list is wrapped. The twin gets the same changes and serves as the measure
        // for where the items belong.
        auto w = NewEkWnd<TekListViewWnd>(wrapped, nullptr, manager_, String("EDIT"), true);
        Redraw(form_->Handle());
        for (const TView &v : views) {
            SCOPED_TRACE(v.name);
            for (HWND lv : lists) {
                // By style, the old view bits are cleared through LVS_TYPEMASK before the new ones
                // go in; merely adding them would mix two views.
                if (bySetView)
                    SendMessageA(lv, LVM_SETVIEW, v.view, 0);
                else
                    SetWindowLongPtrA(lv, GWL_STYLE,
                                      (GetWindowLongPtrA(lv, GWL_STYLE) & ~LONG_PTR(LVS_TYPEMASK)) | v.style);
            }
            Pump();
            // LVM_GETVIEW must report the new view for either way of changing it. If it didn't,
            // comparing item positions would say nothing.
            ASSERT_EQ(DWORD(SendMessageA(wrapped, LVM_GETVIEW, 0, 0)), v.view);
            ASSERT_EQ(SendMessageA(twin, LVM_GETVIEW, 0, 0), SendMessageA(wrapped, LVM_GETVIEW, 0, 0));
            for (int i = 0; i < 60; ++i) {
                // The message reads the kind of rectangle wanted from the left field and then
                // overwrites it, so each item needs freshly set structures.
                RECT a{LVIR_BOUNDS, 0, 0, 0}, b{LVIR_BOUNDS, 0, 0, 0};
                SendMessageA(wrapped, LVM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&a));
                SendMessageA(twin, LVM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&b));
                EXPECT_TRUE(EqualRect(&a, &b)) << "item " << i << " at " << a.left << "," << a.top << " where "
                                               << b.left << "," << b.top;
            }
            // Taken before the full repaint, so it holds what the list painted by itself after the
            // change.
            const std::unique_ptr<TBitmap> shown = dialogs::Grab(wrapped);
            Redraw(wrapped);
            EXPECT_EQ(Differing(shown.get(), dialogs::Grab(wrapped).get()), 0)
                << "the list shows a picture of the view before";
        }
        SaveWindowPng(wrapped, bySetView ? "wrappers_listview_set_view" : "wrappers_listview_view_style");
        w.reset();
        for (HWND lv : lists)
            DestroyWindow(lv);
    }
}

class TreeWrappers : public WrapperSuite {};

// Unlike the list views above, the tree takes the section's hot colours, for its background and
// its text alike.
TEST_F(TreeWrappers, TheTreeTakesTheHotColourAndGetsItsOwnBack)
{
    HWND tv = Child(WC_TREEVIEWA, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 10, 10, 200, 160);
    AddTreeItems(tv, "Root", 3);
    SendMessageA(tv, TVM_SETTEXTCOLOR, 0, LPARAM(RGB(1, 2, 3)));
    // Kept as the raw reply, because the control answers with a special value when no colour of
    // its own was set.
    const LRESULT before = SendMessageA(tv, TVM_GETBKCOLOR, 0, 0);
    const TsGeneralData &edit = SectionOf(manager_, "EDIT");
    const COLORREF hot = COLORREF(ColorToRGB(edit.HotColor));
    {
        auto w = NewEkWnd<TekTreeViewWnd>(tv, nullptr, manager_, String("EDIT"), true);
        Redraw(tv);
        EXPECT_EQ(COLORREF(SendMessageA(tv, TVM_GETBKCOLOR, 0, 0)), hot);
        EXPECT_EQ(COLORREF(SendMessageA(tv, TVM_GETTEXTCOLOR, 0, 0)), COLORREF(ColorToRGB(edit.HotFontColor[0])));
        RECT c;
        GetClientRect(tv, &c);
        // Three pixels in from the client's bottom right corner, where no item reaches, so only
        // the background can show.
        EXPECT_EQ(ClientPixel(tv, c.right - 3, c.bottom - 3), hot) << "below the items";
        SaveWindowPng(tv, "wrappers_treeview");
    }
    EXPECT_EQ(SendMessageA(tv, TVM_GETBKCOLOR, 0, 0), before) << "the system's colour (CLR_DEFAULT)";
    EXPECT_EQ(COLORREF(SendMessageA(tv, TVM_GETTEXTCOLOR, 0, 0)), RGB(1, 2, 3));
}

} // namespace
