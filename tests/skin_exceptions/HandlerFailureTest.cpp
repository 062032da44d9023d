// A program's handler that throws, on each road where the library holds a
// skinned form's drawing, shape or show around the program's own code, and a
// paint or a print that cannot make its picture: the program goes on, the
// failure reaches the application's handler once (its error box; none where
// nothing failed for the program), the form under the box is drawn before
// the box shows, and the form is on the screen afterwards, whole-shaped,
// drawing and answering a click.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ExceptionScene.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "PngWrite.h"
#include "PngSave.h"
#include "StdCtrls.h"
#include "WindowShot.h"
#include "sEdit.h"
#include "sGraphUtils.h"
#include "sPanel.h"
#include "sScrollBox.h"
#include "sVclUtils_Painting.h"

using namespace exceptions;

namespace {

// A form whose own window procedure fails on a message: before its handling
// (Before) or after it (After), once.
class TFailingForm : public TForm {
public:
    using TForm::TForm;
    std::function<bool(const TMessage &)> Before, After;
    String Failure = "the program's window procedure failed";

    void WndProc(TMessage &Message) override
    {
        if (Before && Before(Message)) {
            Before = nullptr;
            throw Exception(Failure);
        }
        TForm::WndProc(Message);
        if (After && After(Message)) {
            After = nullptr;
            throw Exception(Failure);
        }
    }
};

// The program's handlers that fail, each once when armed.
class TFailingHandlers : public TObject {
public:
    void Notify(TObject *)
    {
        if (std::exchange(armed, false))
            throw Exception("the program's handler failed");
    }
    void FreeOnClose(TObject *, TCloseAction &Action) { Action = caFree; }
    // A paint handler of the program while the system runs out of room for
    // bitmaps (its objects used up by another part of the program): the
    // bitmaps the framework keeps spare go, and no new one can be made.
    void RunOut(TObject *, TCanvas *)
    {
        if (!std::exchange(runningOut, false))
            return;
        FreeSpareDibSections();
        noRoom = true;
    }
    // Prints the panel into a bitmap of its whole size; a failure on the way
    // makes room again (the program lets go of what it held) and goes on.
    void Print(TObject *)
    {
        std::unique_ptr<TBitmap> picture(CreateBmp24(printed->Width(), printed->Height()));
        try {
            SkinPaintTo(picture.get(), printed);
        } catch (...) {
            noRoom = false;
            throw;
        }
        noRoom = false;
    }

    bool armed = false, runningOut = false;
    static inline bool noRoom = false;
    TControl *printed = nullptr;
};

// The system's room for bitmaps, as the program's handlers leave it.
struct TRoomForBitmaps {
    TRoomForBitmaps()
    {
        NoRoomForBitmaps = [] { return TFailingHandlers::noRoom; };
    }
    ~TRoomForBitmaps()
    {
        NoRoomForBitmaps = nullptr;
        TFailingHandlers::noRoom = false;
    }
    TRoomForBitmaps(const TRoomForBitmaps &) = delete;
    TRoomForBitmaps &operator=(const TRoomForBitmaps &) = delete;
};

struct TFailureCase {
    const char *Name;
    // Reports of the failure the application's handler shows.
    int Reports;
    // Sets the scene up (the form checked and its button are made by the test).
    std::function<void(TScene &, TFailingHandlers &)> Arrange;
    // What the user or the program does, on which the handler fails.
    std::function<void(TScene &, TFailingHandlers &)> Fail;
    // What the program does afterwards (nothing when empty).
    std::function<void(TScene &)> After;
};

TFailingForm *FailingForm(TScene &S) { return static_cast<TFailingForm *>(S.Checked); }

// A case's name as a test's name and a file's.
std::string CaseName(const TFailureCase &C)
{
    std::string name = C.Name;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

const TFailureCase FailureCases[] = {
    {"OnAfterScroll", 1,
     [](TScene &S, TFailingHandlers &H) {
         auto *box = S.Add<TsScrollBox>(S.Checked, 10, 40, 200, 100);
         auto *tall = S.Add<TsPanel>(box, 0, 0, 150, 600);
         tall->SetCaption("Inside");
         box->OnAfterScroll = TNotifyEvent(&H, &TFailingHandlers::Notify);
         S.Extra = box;
     },
     [](TScene &S, TFailingHandlers &H) {
         H.armed = true;
         SendMessageA(static_cast<TWinControl *>(S.Extra)->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
     },
     nullptr},
    {"OnResize", 1,
     [](TScene &S, TFailingHandlers &H) { S.Checked->OnResize = TNotifyEvent(&H, &TFailingHandlers::Notify); },
     [](TScene &S, TFailingHandlers &H) {
         H.armed = true;
         SetWindowPos(S.Checked->Handle(), nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
     },
     nullptr},
    {"WndProc on SC_MINIMIZE", 1,
     [](TScene &S, TFailingHandlers &) { FailingForm(S)->Failure = "the tray icon cannot be made"; },
     [](TScene &S, TFailingHandlers &) {
         FailingForm(S)->Before = [](const TMessage &M) {
             return M.Msg == WM_SYSCOMMAND && (M.WParam & 0xFFF0) == SC_MINIMIZE;
         };
         SendMessageA(S.Checked->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
     },
     nullptr},
    {"WM_WINDOWPOSCHANGED during a held show", 1,
     [](TScene &S, TFailingHandlers &) { FailingForm(S)->Failure = "the window's place cannot be stored"; },
     [](TScene &S, TFailingHandlers &) {
         S.Checked->Hide();
         Settle();
         FailingForm(S)->After = [](const TMessage &M) {
             return M.Msg == WM_WINDOWPOSCHANGED &&
                    (reinterpret_cast<const WINDOWPOS *>(M.LParam)->flags & SWP_SHOWWINDOW);
         };
         S.Checked->Show();
     },
     nullptr},
    {"OnDestroy of a caFree form", 1,
     [](TScene &S, TFailingHandlers &H) {
         // The form checked is the one released; the first one stays under
         // the box.
         S.Under = S.Checked;
         S.Checked = S.MakeForm(new TFailingForm(Application, 0), 480, 120, "Released");
         S.Checked->OnClose = TCloseEvent(&H, &TFailingHandlers::FreeOnClose);
         S.Checked->OnDestroy = TNotifyEvent(&H, &TFailingHandlers::Notify);
     },
     [](TScene &S, TFailingHandlers &H) {
         H.armed = true;
         S.Checked->Close();
     },
     // The form outlived its release: the program shows it again.
     [](TScene &S) {
         EXPECT_FALSE(S.Checked->Visible()) << "the form counts as shown still";
         S.Checked->Show();
     }},
    {"a paint whose picture cannot be made", 0,
     [](TScene &S, TFailingHandlers &) {
         // Taller than any one bitmap may be.
         auto *edit = S.Add<TsEdit>(S.Checked, 10, 40, 200, MaxBitmapDimension + 7000);
         edit->SetText("An edit taller than a picture");
         S.Extra = edit;
     },
     [](TScene &S, TFailingHandlers &) {
         const HWND edit = static_cast<TWinControl *>(S.Extra)->Handle();
         SetFocus(edit);
         for (int i = 0; i < 2; ++i) {
             InvalidateRect(edit, nullptr, FALSE);
             UpdateWindow(edit);
         }
         // Its print, of the whole client area, paints the print directly.
         std::unique_ptr<TBitmap> print(CreateBmp24(220, 300));
         FillColor(print.get(), clFuchsia);
         SendMessageA(edit, WM_PRINT, reinterpret_cast<WPARAM>(print->Canvas()->Handle()),
                      PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
         const COLORREF inside = GetPixel(print->Canvas()->Handle(), 40, 150);
         EXPECT_NE(inside, COLORREF(RGB(255, 0, 255))) << "the print's client area was not painted";
         SaveBitmapPng(print.get(), "skin_exceptions_tall_edit_print");
     },
     nullptr},
    {"a print under a failing allocation", 1,
     [](TScene &S, TFailingHandlers &H) {
         // A panel the form cuts (its print is built larger than what
         // shows), holding one in the part cut away, whose paint handler
         // runs while the system runs out of room.
         auto *wide = S.Add<TsPanel>(S.Checked, 10, 150, 800, 60);
         auto *inner = S.Add<TsPanel>(wide, 500, 10, 200, 40);
         inner->OnPaint = TPaintEvent(&H, &TFailingHandlers::RunOut);
         auto *print = S.Add<TButton>(S.Checked, 140, 8, 100, 26);
         print->SetCaption("Print");
         print->OnClick = TNotifyEvent(&H, &TFailingHandlers::Print);
         H.printed = wide;
         S.Extra = print;
     },
     [](TScene &S, TFailingHandlers &H) {
         const TRoomForBitmaps seam;
         H.runningOut = true;
         SendMessageA(static_cast<TWinControl *>(S.Extra)->Handle(), BM_CLICK, 0, 0);
         EXPECT_FALSE(H.runningOut) << "the panel inside was not painted for the print";
     },
     nullptr},
};

class HandlerFailure : public testing::TestWithParam<TFailureCase> {
protected:
    static void SetUpTestSuite() { skin_ = LoadGlacier().release(); }
    static void TearDownTestSuite()
    {
        delete skin_;
        skin_ = nullptr;
    }
    static inline TsSkinManager *skin_ = nullptr;
};

TEST_P(HandlerFailure, TheProgramGoesOnAndTheFormIsWholeOnTheScreen)
{
    const TFailureCase &c = GetParam();
    TFailingHandlers handlers;
    TScene scene;
    scene.Checked = scene.MakeForm(new TFailingForm(Application, 0), 100, 100, "Handlers that fail");
    c.Arrange(scene, handlers);
    if (!scene.Under)
        scene.Under = scene.Checked;
    Settle();

    // The error box: counted, and the screen read as it shows.
    int reports = 0;
    std::vector<std::uint8_t> underTheBox;
    const TMessageBoxHook savedBoxes = MessageBoxHook;
    MessageBoxHook = [&](HWND, const String &, const String &, UINT) {
        if (++reports == 1) {
            int w = 0, h = 0;
            underTheBox = ScreenPixels(scene.Under->Handle(), w, h);
        }
        return IDOK;
    };
    c.Fail(scene, handlers);
    Settle();
    MessageBoxHook = savedBoxes;
    EXPECT_EQ(reports, c.Reports) << "the failure did not reach the application's handler once";
    if (reports > 0) {
        EXPECT_EQ(DifferingPixels(underTheBox, RepaintedPixels(scene.Under->Handle())), 0)
            << "the box showed over a form not drawn";
    }
    if (c.After) {
        c.After(scene);
        Settle();
    }
    ExpectWholeOnTheScreen(scene, "failure_" + CaseName(c));
}

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerFailure, testing::ValuesIn(FailureCases),
                         [](const testing::TestParamInfo<TFailureCase> &I) { return CaseName(I.param); });

} // namespace
