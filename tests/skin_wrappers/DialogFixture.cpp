// The stand-in skinned dialog of the small-wrapper tests.
#include "DialogFixture.h"
#include <commctrl.h>
#include <cstdlib>
#include <vector>
#include "BuildFiles.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ekUtils.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sStyleSimply.h"

namespace dialogs {

namespace {

// Lives at file level because DialogProc is a plain callback with no fixture to ask. It is set for
// the length of a suite and null outside it.
TBitmap *parentImage = nullptr;

// Returning TRUE marks a message as handled, and its actual result then travels in DWLP_MSGRESULT.
// FALSE leaves the message to the default dialog handling.
INT_PTR CALLBACK DialogProc(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case SM_VORNICCMD:
        switch (VornicCommand(WParam)) {
        case EK_GETCACHE:
            // The answer goes back through a global, not through the message result, so the sender
            // has to read it before another query overwrites it.
            GlobalCacheInfo = MakeCacheInfo(parentImage, 0, 0);
            return TRUE;
        case EK_ISUPDATING:
            SetWindowLongPtrA(Dialog, DWLP_MSGRESULT, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_ERASEBKGND:
        if (parentImage)
            BitBlt(reinterpret_cast<HDC>(WParam), 0, 0, parentImage->Width(), parentImage->Height(),
                   parentImage->Canvas()->Handle(), 0, 0, SRCCOPY);
        // Reports the background as erased, so that no default brush is painted over the pattern.
        SetWindowLongPtrA(Dialog, DWLP_MSGRESULT, 1);
        return TRUE;
    default:
        (void)LParam;
        return FALSE;
    }
}

} // namespace

std::unique_ptr<TsSkinManager> LoadGeneratedSkin(const std::string &Name)
{
    // Answers message boxes with OK at once, since a real one would hold up the run. The hook
    // stays in place after this function returns.
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    auto m = std::make_unique<TsSkinManager>(nullptr);
    m->AfterConstruction();
    m->SetSkinDirectory(WinePath(LUMETRA_SKINS_DIR) + "\\folders");
    m->SetSkinName(Name);
    return m;
}

std::unique_ptr<TBitmap> Grab(HWND Wnd)
{
    RECT r{};
    // The rectangle is in screen coordinates, so just its differences are used; the window DC
    // counts from the window's own corner.
    GetWindowRect(Wnd, &r);
    std::unique_ptr<TBitmap> bmp(CreateBmp24(r.right - r.left, r.bottom - r.top));
    HDC dc = GetWindowDC(Wnd);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(Wnd, dc);
    return bmp;
}

TColor At(TBitmap *Bmp, int X, int Y)
{
    // A 24-bit row stores blue, green, red. Bytes 10 20 30 (hex) read back as 0x102030, with red
    // in the lowest byte. X and Y are not checked against the bitmap's size.
    const auto *p = static_cast<const std::uint8_t *>(Bmp->ScanLine(Y)) + 3 * X;
    return TColor(p[2] | p[1] << 8 | p[0] << 16);
}

void FillWith(TBitmap *Bmp, const std::function<TColor(int, int)> &Colour)
{
    for (int y = 0; y < Bmp->Height(); ++y) {
        auto *row = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        for (int x = 0; x < Bmp->Width(); ++x) {
            const TColor c = Colour(x, y);
            row[3 * x] = std::uint8_t(c >> 16);
            row[3 * x + 1] = std::uint8_t(c >> 8);
            row[3 * x + 2] = std::uint8_t(c);
        }
    }
}

bool Near(TColor A, TColor B, int Tolerance)
{
    // Compares the three low bytes one by one: 0x102030 and 0x112030 are near with a tolerance of
    // 1 but not with 0. The top byte is ignored, so system colour numbers must be resolved first.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)) > Tolerance)
            return false;
    return true;
}

TColor PatternAt(int X, int Y)
{
    // Red climbs across and repeats every 80 pixels, green changes every 6 rows, and blue climbs
    // downwards and repeats every 90. At 100,20 that is 60, 70 and 80, or 0x50463C.
    const int r = 40 + (X % 80);
    const int g = (Y / 6) % 2 ? 70 : 110;
    const int b = 60 + (Y % 90);
    return TColor(r | g << 8 | b << 16);
}

TCacheAnswer::TCacheAnswer(TControl *Control, TBitmap *Image) : image_(Image)
{
    // image_ is already set when the hook goes in, so the first query finds it. The image is not
    // owned and must outlive this object.
    hook_.Install(Control, TWndMethod(this, &TCacheAnswer::Proc));
}

void TCacheAnswer::Proc(TMessage &Message)
{
    if (IsVornicCommand(Message, EK_GETCACHE)) {
        GlobalCacheInfo = MakeCacheInfo(image_, 0, 0);
        return;
    }
    hook_.CallNext(Message);
}

void DialogTest::SetUpTestSuite()
{
    LoadSkin("Ironstone");
    // As large as the dialog, which has no border, so a point in the client area has the same
    // coordinates in the image.
    parentImage = CreateBmp24(Width, Height);
    FillWith(parentImage, PatternAt);
}

void DialogTest::TearDownTestSuite()
{
    delete parentImage;
    parentImage = nullptr;
    FreeSkin();
}

void DialogTest::SetUp()
{
    ASSERT_TRUE(skin_ && skin_->Active()) << "the generated skin did not load";
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    // A template with no items: the children are made one by one.
    struct {
        // The zeroed words after the header stand for no menu, the standard dialog class and an
        // empty title.
        DLGTEMPLATE head;
        WORD menu, cls, title;
    } tpl{};
    tpl.head.style = WS_POPUP | WS_CLIPCHILDREN;
    tpl.head.cx = 100;
    tpl.head.cy = 100;
    dialog_ = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &tpl.head, nullptr, DialogProc, 0);
    ASSERT_NE(dialog_, nullptr);
    // The template's size is in dialog units, so the size in pixels is set here.
    SetWindowPos(dialog_, HWND_TOP, 40, 40, Width, Height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Without antialiasing the text has no blended edge pixels, which keeps colours exact when
    // they are read back.
    font_ = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Tahoma");
    PumpFor(20);
}

void DialogTest::TearDown()
{
    // Destroying the dialog takes its children with it. The font goes last because WM_SETFONT does
    // not hand it over and the children use it until then.
    if (dialog_)
        DestroyWindow(dialog_);
    dialog_ = nullptr;
    PumpFor(10);
    if (font_)
        DeleteObject(font_);
    font_ = nullptr;
}

HWND DialogTest::Child(const char *Class, const char *Text, DWORD Style, int X, int Y, int W, int H, DWORD ExStyle)
{
    HWND wnd = CreateWindowExA(ExStyle, Class, Text, WS_CHILD | WS_VISIBLE | Style, X, Y, W, H, dialog_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (wnd)
        SendMessageA(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return wnd;
}

void DialogTest::Paint(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(10);
}

void DialogTest::SaveDialog(const std::string &Name) { SaveWindowPng(dialog_, Name); }

} // namespace dialogs
