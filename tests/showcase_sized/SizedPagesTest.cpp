// Every page of the showcase, made in this process as showcase.exe makes it
// (the page the application's main form, a skin manager, the page prepared),
// sized on every road a window is sized by: by a program smaller, to a size
// its constraints clamp and larger, by a step of a border drag, maximised,
// restored and restored from its minimised strip. After each the window shows
// on the screen what a full repaint of it draws (frame, face and every window
// in it), pixel for pixel, a blinking caret aside: a size change puts the
// controls' prints on the screen in one copy, and nothing paints them again
// afterwards. So too a form that scrolls, whose skinned bars are a part of
// its look. And each page's look painted off screen from its controls'
// prints (the picture such a road puts on), which is what the repaint draws
// too, also on the forms page with an MDI window maximised. A light skin and
// a dark one; a window that differs is saved as it showed, as its repaint
// drew it and with the differing pixels marked.
//
// And the roads where more than the system changes the size: a form's own
// OnResize giving its window another size than the one it was given (keeping
// its proportions, keeping to a width), and every road a window is minimised
// by (the window menu of the main form, of an MDI form and of an MDI window,
// the window command of an MDI form, the application's Minimize, a program's
// WindowState), each restored again: after each the window's shape is the
// shape of its size, and the screen shows within it what a full repaint
// draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "GuiTest.h"
#include "ShippedSkinManager.h"
#include "PngWrite.h"
#include "ShowcasePages.h"
#include "WindowShot.h"
#include "sButton.h"
#include "sDrawingHold.h"
#include "sEdit.h"
#include "sPanel.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"
#include "sSkinProvider.h"
#include "sVclUtils_Painting.h"

namespace {

// Where this thread's caret stands in the window coordinates of Top (a
// pixel around it too); empty when there is none. Its blink turns it on and
// off between two looks.
RECT CaretPlace(HWND Top)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || !info.hwndCaret)
        return RECT{};
    RECT r = info.rcCaret, top{};
    MapWindowPoints(info.hwndCaret, nullptr, reinterpret_cast<POINT *>(&r), 2);
    GetWindowRect(Top, &top);
    OffsetRect(&r, -top.left, -top.top);
    InflateRect(&r, 1, 1);
    return r;
}

// The pixels where two shots of a window differ, inside its shape and
// outside Caret; the first few named in Where.
long Differences(const Shot &A, const Shot &B, const RECT &Caret, std::string &Where)
{
    if (A.W != B.W || A.H != B.H) {
        Where = " sizes " + std::to_string(A.W) + "x" + std::to_string(A.H) + " and " + std::to_string(B.W) + "x" +
                std::to_string(B.H);
        return long(std::max(A.Rgb.size(), B.Rgb.size()) / 3);
    }
    long n = 0;
    for (int y = 0; y < A.H; ++y)
        for (int x = 0; x < A.W; ++x) {
            if (!A.Shown(x, y) || PtInRect(&Caret, POINT{x, y}))
                continue;
            const std::uint8_t *a = A.At(x, y), *b = B.At(x, y);
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
                continue;
            if (++n <= 6)
                Where += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(a[0]) + " " +
                         std::to_string(a[1]) + " " + std::to_string(a[2]) + " / " + std::to_string(b[0]) + " " +
                         std::to_string(b[1]) + " " + std::to_string(b[2]);
        }
    return n;
}

// Saves a shot as test-output/<Name>.png, and a copy where it differs from
// Other in magenta as <Name>_marked.png.
void SaveMarked(const Shot &S, const Shot &Other, const std::string &Name)
{
    Save(S, Name);
    if (Other.Rgb.size() != S.Rgb.size())
        return;
    Shot marked;
    marked.W = S.W;
    marked.H = S.H;
    marked.Rgb = S.Rgb;
    for (std::size_t i = 0; i + 2 < marked.Rgb.size(); i += 3)
        if (marked.Rgb[i] != Other.Rgb[i] || marked.Rgb[i + 1] != Other.Rgb[i + 1] ||
            marked.Rgb[i + 2] != Other.Rgb[i + 2]) {
            marked.Rgb[i] = 255;
            marked.Rgb[i + 1] = 0;
            marked.Rgb[i + 2] = 255;
        }
    Save(marked, Name + "_marked");
}

// Handles messages until no window of this thread waits to be painted and
// nothing sent or posted waits, then a moment more for what a timer brings
// (a state a control finishes a little later), and until painted again.
void Settle()
{
    const auto idle = [] { return HIWORD(GetQueueStatus(QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0; };
    PumpUntil(idle, 5000);
    PumpFor(60);
    PumpUntil(idle, 5000);
}

// One road of a size change, taken on the shown form.
struct TSizeRoad {
    const char *Name;
    std::function<void(TCustomForm *)> Take;
};

void SizeTo(TCustomForm *Form, int W, int H)
{
    SetWindowPos(Form->Handle(), nullptr, 0, 0, W, H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The roads in the order they are taken: each starts where the one before
// left the window.
const TSizeRoad SizeRoads[] = {
    {"smaller",
     [](TCustomForm *F) {
         // Half way down to its smallest size.
         SizeTo(F, (F->Width() + F->Constraints()->MinWidth()) / 2, (F->Height() + F->Constraints()->MinHeight()) / 2);
     }},
    {"clamped", [](TCustomForm *F) { SizeTo(F, F->Constraints()->MinWidth() / 2, F->Constraints()->MinHeight() / 2); }},
    {"larger", [](TCustomForm *F) { SizeTo(F, 1000, 780); }},
    {"dragged",
     [](TCustomForm *F) {
         // One step of a drag of the bottom-right corner, inward.
         const HWND wnd = F->Handle();
         RECT r{};
         GetWindowRect(wnd, &r);
         SendMessageA(wnd, WM_ENTERSIZEMOVE, 0, 0);
         RECT to{r.left, r.top, r.right - 70, r.bottom - 50};
         SendMessageA(wnd, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&to));
         SizeTo(F, to.right - to.left, to.bottom - to.top);
         SendMessageA(wnd, WM_EXITSIZEMOVE, 0, 0);
     }},
    {"maximised", [](TCustomForm *F) { SendMessageA(F->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
    {"restored", [](TCustomForm *F) { SendMessageA(F->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0); }},
    {"restored_from_the_strip",
     [](TCustomForm *F) {
         SendMessageA(F->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
         Settle();
         SendMessageA(F->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
     }},
};

// A window made and shown in the skin Skin, the application its own; gone
// again with the object.
class TShownForm {
public:
    // Make makes the form (owned by the application) and readies it.
    TShownForm(const std::string &Skin, const std::function<TCustomForm *()> &Make)
    {
        // Made after the application, whose main window it hooks.
        manager_ = LoadShippedSkin(Skin);
        if (!manager_->SkinData->Active)
            return;
        form_ = Make();
        form_->Show();
        ActivateWindow(form_->Handle());
        Settle();
    }
    // The form goes first, then the manager that skins it, then the
    // application.
    ~TShownForm()
    {
        if (form_) {
            form_->Hide();
            delete form_;
        }
        manager_.reset();
        PumpFor(20);
    }
    TShownForm(const TShownForm &) = delete;
    TShownForm &operator=(const TShownForm &) = delete;
    TCustomForm *Form() const { return form_; }

private:
    PrivateApplication app_;
    std::unique_ptr<TsSkinManager> manager_;
    TCustomForm *form_ = nullptr;
};

// A showcase page made as showcase.exe makes it.
TCustomForm *MakePage(const TShowcasePage &Page)
{
    TCustomForm *form = nullptr;
    Application->CreateForm(Page.FormClass, form);
    form->SetCaption("Showcase: " + Page.Name);
    if (auto *showcase = dynamic_cast<TShowcaseForm *>(form)) {
        showcase->Prepare();
        showcase->SkinChanged();
    }
    return form;
}

// A form that scrolls (its window's bars given ranges beyond its size by the
// program), skinned by a provider of its own, with a panel and an edit.
TCustomForm *MakeScrollingForm()
{
    auto *form = new TForm(Application, 0);
    form->AfterConstruction();
    form->SetPosition(poDesigned);
    form->SetBounds(60, 60, 560, 420);
    form->Constraints()->SetMinWidth(320);
    form->Constraints()->SetMinHeight(240);
    form->SetCaption("A form that scrolls");
    form->SetAutoScroll(true);
    (new TsSkinProvider(form))->AfterConstruction();
    auto *panel = new TsPanel(form);
    panel->AfterConstruction();
    panel->SetBounds(16, 16, 240, 120);
    panel->SetCaption("A panel");
    panel->SetParent(form);
    auto *edit = new TsEdit(form);
    edit->AfterConstruction();
    edit->SetBounds(16, 150, 200, 21);
    edit->SetText("An edit");
    edit->SetParent(form);
    return form;
}

// Takes Form on every size road; after each, its window on the screen is
// what a full repaint of it draws. Name names its pictures.
void ExpectEveryRoadShowsItsRepaint(TCustomForm *Form, const std::string &Name)
{
    const HWND wnd = Form->Handle();
    // In the screen's top-left corner, so that the largest size stays on it.
    SetWindowPos(wnd, nullptr, 8, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    for (const TSizeRoad &road : SizeRoads) {
        SCOPED_TRACE(road.Name);
        road.Take(Form);
        Settle();
        const Shot sized = Capture(wnd);
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Settle();
        const Shot full = Capture(wnd);
        std::string where;
        const long n = Differences(sized, full, CaretPlace(wnd), where);
        EXPECT_EQ(n, 0) << "pixels of the window differ from its full repaint:" << where;
        if (n) {
            SaveMarked(sized, full, "sized_" + Name + "_" + road.Name);
            Save(full, "sized_" + Name + "_" + road.Name + "_repainted");
        } else if (std::string(road.Name) == "larger") {
            // For a person to look at: the window grown, as the screen shows it.
            Save(sized, "sized_" + Name);
        }
    }
}

// The whole look of Form painted off screen from its controls' prints, as
// a size change, a skin switch or an MDI window's restore paints it before
// it goes on the screen in one copy: with the form's drawing held.
Shot PrintedLook(TCustomForm *Form)
{
    Shot s;
    std::unique_ptr<TBitmap> look;
    {
        TDrawingHold held(Form->Handle());
        look = PaintLook(Form);
    }
    if (!look)
        return s;
    s.W = look->Width();
    s.H = look->Height();
    HDC dc = look->Canvas()->Handle();
    s.Rgb = ReadRgb(dc, dc, s.W, s.H);
    s.Region = WindowRegion(Form->Handle());
    return s;
}

// Form's look painted from its prints is what a full repaint of its window
// draws; Name names its pictures.
void ExpectThePrintShowsTheRepaint(TCustomForm *Form, const std::string &Name)
{
    const HWND wnd = Form->Handle();
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    const Shot full = Capture(wnd);
    const Shot printed = PrintedLook(Form);
    Settle();
    std::string where;
    const long n = Differences(printed, full, CaretPlace(wnd), where);
    EXPECT_EQ(n, 0) << "pixels of the printed look differ from the full repaint:" << where;
    if (n) {
        SaveMarked(printed, full, "printed_" + Name);
        Save(full, "printed_" + Name + "_repainted");
    }
}

class SizedWindows : public testing::TestWithParam<const char *> {
protected:
    // Nothing shows a hot state.
    void SetUp() override { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }
};

} // namespace

TEST_P(SizedWindows, EveryShowcasePageShowsWhatAFullRepaintDraws)
{
    const std::string skin = GetParam();
    ASSERT_FALSE(ShowcasePages().empty());
    for (const TShowcasePage &page : ShowcasePages()) {
        SCOPED_TRACE(page.Name);
        TShownForm shown(skin, [&] { return MakePage(page); });
        ASSERT_NE(shown.Form(), nullptr) << "the skin " << skin << " did not load";
        ExpectEveryRoadShowsItsRepaint(shown.Form(), page.Name + "_" + skin);
    }
}

// The look put on the screen in one copy is painted from the controls'
// prints: on every page it is what a full repaint draws, and on the forms
// page also with an MDI window maximised (the windows' grids and memo are
// printed through the MDI client's print).
TEST_P(SizedWindows, EveryShowcasePagePrintsWhatAFullRepaintDraws)
{
    const std::string skin = GetParam();
    for (const TShowcasePage &page : ShowcasePages()) {
        SCOPED_TRACE(page.Name);
        TShownForm shown(skin, [&] { return MakePage(page); });
        ASSERT_NE(shown.Form(), nullptr) << "the skin " << skin << " did not load";
        TCustomForm *form = shown.Form();
        SetWindowPos(form->Handle(), nullptr, 8, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
        ExpectThePrintShowsTheRepaint(form, page.Name + "_" + skin);
        if (form->FormStyle() == fsMDIForm && form->MDIChildCount() > 0) {
            SCOPED_TRACE("a window maximised");
            SendMessageA(form->MDIChildren(0)->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            Settle();
            ExpectThePrintShowsTheRepaint(form, page.Name + "_maximised_" + skin);
        }
    }
}

// The form's skinned bars are a part of its look: they are on the screen
// after each size change.
TEST_P(SizedWindows, AFormThatScrollsShowsWhatAFullRepaintDraws)
{
    const std::string skin = GetParam();
    TShownForm shown(skin, MakeScrollingForm);
    ASSERT_NE(shown.Form(), nullptr) << "the skin " << skin << " did not load";
    const HWND wnd = shown.Form()->Handle();
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 1600, 300, 40, 0};
        SetScrollInfo(wnd, bar, &si, TRUE);
    }
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Settle();
    ASSERT_EQ(GetWindowLongPtrA(wnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
    ExpectEveryRoadShowsItsRepaint(shown.Form(), "scrolling_form_" + skin);
}

namespace {

// The window as the screen shows it, with its shape (a shape shows only on
// the screen, not on the window's own picture).
Shot OnScreen(HWND Wnd)
{
    Shot s;
    s.Rgb = ScreenPixels(Wnd, s.W, s.H);
    s.Region = WindowRegion(Wnd);
    return s;
}

// Wnd's shape is the shape of its size as its skin gives it.
void ExpectShapedForItsSize(HWND Wnd)
{
    TsSkinProvider *provider = GetSkinProvider(FindControl(Wnd));
    ASSERT_NE(provider, nullptr);
    RECT r{};
    GetWindowRect(Wnd, &r);
    const HRGN shape = WindowRegion(Wnd);
    const HRGN wanted = ProviderRegionHook ? ProviderRegionHook(provider) : nullptr;
    ASSERT_NE(wanted, nullptr);
    RECT box{}, wantedBox{};
    if (shape)
        GetRgnBox(shape, &box);
    GetRgnBox(wanted, &wantedBox);
    EXPECT_TRUE(shape && EqualRgn(shape, wanted))
        << "the window of " << r.right - r.left << "x" << r.bottom - r.top << " has the shape of (" << box.left
        << "," << box.top << ")-(" << box.right << "," << box.bottom << "), its size's is (" << wantedBox.left << ","
        << wantedBox.top << ")-(" << wantedBox.right << "," << wantedBox.bottom << ")";
    if (shape)
        DeleteObject(shape);
    DeleteObject(wanted);
}

// After a road Wnd (Form's window, or one of its MDI windows) has taken: its
// shape is the shape of its size as its skin gives it, and within it the
// screen shows what a full repaint of it draws. Name names its pictures.
void ExpectShapedAndWhole(HWND Wnd, const std::string &Name)
{
    Settle();
    ASSERT_NO_FATAL_FAILURE(ExpectShapedForItsSize(Wnd));
    const Shot shown = OnScreen(Wnd);
    RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    const Shot full = OnScreen(Wnd);
    std::string where;
    const long n = Differences(shown, full, CaretPlace(Wnd), where);
    EXPECT_EQ(n, 0) << "pixels on the screen differ from a full repaint of the window:" << where;
    if (n) {
        SaveMarked(shown, full, "road_" + Name);
        Save(full, "road_" + Name + "_repainted");
    }
}

// A skinned form that keeps its window to a rule in its own OnResize: it
// gives the window another size while the window tells it of one.
class TRuledForm : public TForm {
public:
    TRuledForm(TComponent *AOwner, std::function<TSize(TSize)> Rule) : TForm(AOwner, 0), rule_(std::move(Rule))
    {
        OnResize = TNotifyEvent(this, &TRuledForm::FormResize);
    }

private:
    void FormResize(TObject *)
    {
        const TSize want = rule_(TSize{Width(), Height()});
        if (want.cx != Width() || want.cy != Height())
            SetBounds(Left(), Top(), want.cx, want.cy);
    }
    std::function<TSize(TSize)> rule_;
};

TCustomForm *MakeRuledForm(std::function<TSize(TSize)> Rule)
{
    auto *form = new TRuledForm(Application, std::move(Rule));
    form->AfterConstruction();
    form->SetPosition(poDesigned);
    form->SetBounds(60, 60, 400, 300);
    form->SetCaption("A form with rules for its size");
    (new TsSkinProvider(form))->AfterConstruction();
    auto *panel = new TsPanel(form);
    panel->AfterConstruction();
    panel->SetAlign(alClient);
    panel->SetCaption("A panel");
    panel->SetParent(form);
    return form;
}

// The window command Command sent to Wnd as its caption buttons send it.
void Command(HWND Wnd, WPARAM Command) { SendMessageA(Wnd, WM_SYSCOMMAND, Command, 0); }

// Clicks the item Minimize of the skinned window menu of Form's window Wnd.
void MinimiseByWindowMenu(HWND Wnd)
{
    TsSkinProvider *provider = GetSkinProvider(FindControl(Wnd));
    ASSERT_TRUE(provider && provider->SystemMenu && provider->SystemMenu->ItemMinimize);
    provider->SystemMenu->ItemMinimize->Click();
}

// A minimise road: Minimise takes the window down to its strip, Restore
// brings it back.
struct TMinimiseRoad {
    const char *Name;
    std::function<void(HWND)> Minimise, Restore;
};

const TMinimiseRoad MinimiseRoads[] = {
    {"window_menu", MinimiseByWindowMenu, [](HWND W) { Command(W, SC_RESTORE); }},
    {"window_command", [](HWND W) { Command(W, SC_MINIMIZE); }, [](HWND W) { Command(W, SC_RESTORE); }},
    {"application", [](HWND) { Application->Minimize(); }, [](HWND) { Application->Restore(); }},
    {"window_state",
     [](HWND W) { dynamic_cast<TCustomForm *>(FindControl(W))->SetWindowState(wsMinimized); },
     [](HWND W) { dynamic_cast<TCustomForm *>(FindControl(W))->SetWindowState(wsNormal); }},
};

// Takes Wnd down by Road and back, looking at it after each.
void ExpectMinimisedAndRestoredWhole(HWND Wnd, const TMinimiseRoad &Road, const std::string &Name)
{
    SCOPED_TRACE(Road.Name);
    Road.Minimise(Wnd);
    // The road has taken the window to its strip, shaped as the strip,
    // before anything else runs.
    ASSERT_TRUE(IsIconic(Wnd)) << "not minimised";
    {
        SCOPED_TRACE("as the road returns");
        ExpectShapedForItsSize(Wnd);
    }
    Settle();
    ExpectShapedAndWhole(Wnd, Name + "_" + Road.Name + "_minimised");
    Road.Restore(Wnd);
    Settle();
    ASSERT_FALSE(IsIconic(Wnd)) << "not restored";
    ExpectShapedAndWhole(Wnd, Name + "_" + Road.Name + "_restored");
}

} // namespace

// The form's OnResize gives its window another size inside the size change
// the window tells it of: larger (keeping the window's proportions) and
// smaller (keeping to a width). The window was given a larger size each time.
TEST_P(SizedWindows, ASizeTheFormGivesItselfWhileSizedTakesItsShape)
{
    const std::string skin = GetParam();
    const struct {
        const char *Name;
        std::function<TSize(TSize)> Rule;
    } rules[] = {{"proportions", [](TSize S) { return TSize{S.cx, S.cx * 3 / 4}; }},
                 {"width_cap", [](TSize S) { return TSize{std::min<int>(S.cx, 520), S.cy}; }}};
    for (const auto &rule : rules) {
        SCOPED_TRACE(rule.Name);
        TShownForm shown(skin, [&] { return MakeRuledForm(rule.Rule); });
        ASSERT_NE(shown.Form(), nullptr) << "the skin " << skin << " did not load";
        TCustomForm *form = shown.Form();
        const HWND wnd = form->Handle();
        SetWindowPos(wnd, nullptr, 8, 8, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        ExpectShapedAndWhole(wnd, std::string(rule.Name) + "_start_" + skin);
        SizeTo(form, 640, 380);
        Settle();
        const TSize want = rule.Rule(TSize{640, 380});
        EXPECT_EQ(form->Width(), want.cx);
        EXPECT_EQ(form->Height(), want.cy);
        ExpectShapedAndWhole(wnd, std::string(rule.Name) + "_" + skin);
    }
}

// The basics page as the application's main form and the forms page (an
// MDI form, the main form too), each minimised on every road and restored,
// and one of the MDI windows by its window menu.
TEST_P(SizedWindows, AWindowMinimisedOnEveryRoadAndRestoredTakesItsShape)
{
    const std::string skin = GetParam();
    for (const char *name : {"basics", "forms"}) {
        SCOPED_TRACE(name);
        const TShowcasePage *page = FindShowcasePage(name);
        ASSERT_NE(page, nullptr);
        TShownForm shown(skin, [&] { return MakePage(*page); });
        ASSERT_NE(shown.Form(), nullptr) << "the skin " << skin << " did not load";
        TCustomForm *form = shown.Form();
        ASSERT_EQ(Application->MainForm(), form);
        const HWND wnd = form->Handle();
        SetWindowPos(wnd, nullptr, 8, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (const TMinimiseRoad &road : MinimiseRoads)
            ASSERT_NO_FATAL_FAILURE(ExpectMinimisedAndRestoredWhole(wnd, road, std::string(name) + "_" + skin));
        if (form->FormStyle() != fsMDIForm)
            continue;
        ASSERT_GT(form->MDIChildCount(), 0);
        const HWND child = form->MDIChildren(0)->Handle();
        ASSERT_NO_FATAL_FAILURE(
            ExpectMinimisedAndRestoredWhole(child, MinimiseRoads[0], std::string(name) + "_window_" + skin));
    }
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, SizedWindows, testing::Values("Porcelain", "Ironstone"),
                         [](const testing::TestParamInfo<const char *> &Skin) { return std::string(Skin.param); });

