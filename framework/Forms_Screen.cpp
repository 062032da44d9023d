// Forms: the screen (the forms that exist, the active form and control,
// fonts, cursors and the desktop's metrics).
#include "Forms.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

// ---- TScreen --------------------------------------------------------------------------------

TScreen::TScreen(TComponent *AOwner)
    : TComponent(AOwner), menuFont_(std::make_unique<TFont>()), hintFont_(std::make_unique<TFont>()),
      iconFont_(std::make_unique<TFont>())
{
    ResetFonts();
}

TScreen::~TScreen() = default;

// Takes the fonts from the user's system settings. Where a query or a font creation fails, the
// font concerned keeps what it had.
void TScreen::ResetFonts()
{
    NONCLIENTMETRICSA ncm{};
    // The system checks this size and refuses the call if it isn't set.
    ncm.cbSize = sizeof(ncm);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        auto take = [](TFont *font, const LOGFONTA &lf) {
            HFONT f = CreateFontIndirectA(&lf);
            if (f) {
                font->SetHandle(f);
                // The handle is deleted as soon as SetHandle returns, so the TFont must not go on
                // relying on it.
                DeleteObject(f);
            }
        };
        take(menuFont_.get(), ncm.lfMenuFont);
        take(hintFont_.get(), ncm.lfStatusFont);
        LOGFONTA icon{};
        if (SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(icon), &icon, 0))
            take(iconFont_.get(), icon);
    }
    hintFont_->SetColor(clInfoText);
}

namespace {
int CALLBACK AddFontFamily(const LOGFONTA *Font, const TEXTMETRICA *, DWORD, LPARAM Data)
{
    auto *list = reinterpret_cast<TStringList *>(Data);
    // Vertical variants ("@Font") are not families of their own.
    if (Font->lfFaceName[0] != '@')
        list->Add(Font->lfFaceName);
    // Nonzero asks for the next family; zero would end the enumeration early.
    return 1;
}
} // namespace

// The list is built on the first call and kept, so fonts installed later don't appear in it. The
// screen owns it; callers must not delete it.
TStrings *TScreen::Fonts()
{
    if (!fonts_) {
        auto list = std::make_unique<TStringList>();
        // Duplicates are only ignored in a sorted list. DEFAULT_CHARSET reports a family once for
        // each character set it supports, so the same name arrives several times.
        list->SetSorted(true);
        list->SetDuplicates(dupIgnore);
        HDC dc = GetDC(nullptr);
        LOGFONTA lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExA(dc, &lf, AddFontFamily, reinterpret_cast<LPARAM>(list.get()), 0);
        ReleaseDC(nullptr, dc);
        fonts_ = std::move(list);
    }
    return fonts_.get();
}

TCustomForm *TScreen::Forms(int Index) const
{
    if (Index < 0 || Index >= FormCount())
        throw EListError("Form index out of bounds (" + std::to_string(Index) + ")");
    return forms_[static_cast<size_t>(Index)];
}

void TScreen::AddForm(TCustomForm *Form)
{
    // Adding a form twice leaves one entry, so FormCount and the indices stay right.
    if (std::find(forms_.begin(), forms_.end(), Form) == forms_.end())
        forms_.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm *Form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
    // The fields are cleared directly, without the change events, so that no pointer to the
    // removed form stays behind as the active one.
    if (activeForm_ == Form) {
        activeForm_ = nullptr;
        activeControl_ = nullptr;
    }
}

void TScreen::SetActiveForm(TCustomForm *Form)
{
    if (activeForm_ == Form)
        return;
    // Set before the event, so handlers see the new form, and a nested call with the same form
    // returns at once.
    activeForm_ = Form;
    OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl *Control)
{
    if (activeControl_ == Control)
        return;
    activeControl_ = Control;
    OnActiveControlChange(this);
}

void TScreen::SetCursor(TCursor Value)
{
    if (cursor_ == Value)
        return;
    cursor_ = Value;
    // Any other cursor is put up at once, without waiting for a mouse move.
    if (Value != crDefault) {
        ::SetCursor(Cursors(Value));
        return;
    }
    // Back to the default: let the window under the cursor choose.
    POINT p;
    GetCursorPos(&p);
    HWND wnd = WindowFromPoint(p);
    // Only windows of this thread are asked, since SendMessage to another thread would wait for
    // it. The message is built as the system does it: the hit-test code in the low word, the mouse
    // message in the high one.
    if (wnd && GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId())
        SendMessageA(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
                     MAKELPARAM(SendMessageA(wnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), WM_MOUSEMOVE));
}

namespace {

// The sheet both drag cursors carry below the pointer: white, framed in
// black, with two lines of "text".
char SheetPixel(int X, int Y)
{
    // The sheet spans 6..19 by 17..27, 14 by 11 pixels. With everything outside ruled out here, a
    // single equal coordinate is enough to mark the frame below.
    if (X < 6 || X > 19 || Y < 17 || Y > 27)
        return ' ';
    if (X == 6 || X == 19 || Y == 17 || Y == 27)
        return 'X';
    if ((Y == 20 && X >= 9 && X <= 16) || (Y == 23 && X >= 9 && X <= 14))
        return 'X';
    return 'o';
}

// The arrow of crDrag, hot spot at its tip (0, 0).
char DragPixel(int X, int Y)
{
    static const char *const arrow[] = {
        "X",          "XX",          "XoX",        "XooX",       "XoooX",     "XooooX",
        "XoooooX",    "XooooooX",    "XoooooooX",  "XooooooooX", "XoooooXXXXX", "XooXooX",
        "XoX XooX",   "XX  XooX",    "X    XooX",  "     XooX",  "      XX",
    };
    // Rows differ in length, so both bounds are checked before the pixel is read. The arrow's 17
    // rows end at y = 16, just above the sheet; its blanks fall through to SheetPixel.
    if (Y < int(std::size(arrow)) && X < int(std::strlen(arrow[Y])) && arrow[Y][X] != ' ')
        return arrow[Y][X];
    return SheetPixel(X, Y);
}

// The crossed circle of crNoDrop, hot spot at its centre (8, 8): a black
// ring and bar with a white rim.
char NoDropPixel(int X, int Y)
{
    const double dx = X - 8, dy = Y - 8;
    const double r = std::sqrt(dx * dx + dy * dy);
    // The bar follows the diagonal dx = dy, from upper left to lower right.
    const bool bar = std::abs(dx - dy) <= 1.5 && r <= 6.0;
    if ((r >= 5.0 && r <= 7.5) || bar)
        return 'X';
    // Reached only by pixels that aren't black. (8, 0) has r = 8 and is outer rim; (10, 8) has dx
    // - dy = 2 and is the bar's white edge; (11, 8) is neither and stays clear.
    if (r <= 8.5 && (r > 7.5 || std::abs(dx - dy) <= 2.5))
        return 'o';
    return SheetPixel(X, Y);
}

// A 32 x 32 cursor of Pixel: 'X' black, 'o' white, anything else clear.
HCURSOR MakeCursor(char (*Pixel)(int, int), int HotX, int HotY)
{
    // One bit per pixel, so a row of 32 takes 4 bytes.
    BYTE andMask[32 * 4], xorMask[32 * 4];
    // AND 1 with XOR 0 leaves the screen as it is, so the cursor starts out fully clear.
    std::fill(std::begin(andMask), std::end(andMask), BYTE(0xFF));
    std::fill(std::begin(xorMask), std::end(xorMask), BYTE(0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const char c = Pixel(x, y);
            if (c != 'X' && c != 'o')
                continue;
            // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of the row's second byte.
            const BYTE bit = BYTE(0x80 >> (x % 8));
            // A cleared AND bit makes the pixel opaque; the XOR bit then decides between black (0)
            // and white (1).
            andMask[y * 4 + x / 8] &= BYTE(~bit);
            if (c == 'o')
                xorMask[y * 4 + x / 8] |= bit;
        }
    return CreateCursor(GetModuleHandleA(nullptr), HotX, HotY, 32, 32, andMask, xorMask);
}

} // namespace

// Handles registered with SetCursors come first, so they can replace even the built-in cursors. An
// index known to neither gets the arrow.
HCURSOR TScreen::Cursors(TCursor Index)
{
    for (auto &entry : cursors_)
        if (entry.first == Index)
            return entry.second;
    LPCSTR id = IDC_ARROW;
    switch (Index) {
    // A null handle makes ::SetCursor show no pointer at all.
    case crNone: return nullptr;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: id = IDC_WAIT; break;
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    case crDrag:
    case crNoDrop: {
        // Drawn once, kept for the program's life.
        static const HCURSOR drag = MakeCursor(DragPixel, 0, 0);
        static const HCURSOR noDrop = MakeCursor(NoDropPixel, 8, 8);
        return Index == crDrag ? drag : noDrop;
    }
    default: break;
    }
    return SystemCursor(id);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle)
{
    for (auto &entry : cursors_)
        if (entry.first == Index) {
            // The handle replaced is not destroyed here.
            entry.second = Handle;
            return;
        }
    cursors_.emplace_back(Index, Handle);
}

// ---- the screen's sizes ---------------------------------------------------------------------

namespace {

// The metrics that follow the display settings, each kept once asked for
// (INT_MIN: not known). Wine answers each of them from its display driver,
// which checks the window station and reads its display devices from the
// registry again every time (about 50 us, three wine-server requests), and
// painting asks for them per control.
constexpr std::array<int, 9> kScreenMetrics = {SM_CXSCREEN,        SM_CYSCREEN,        SM_XVIRTUALSCREEN,
                                               SM_YVIRTUALSCREEN,  SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN,
                                               SM_CMONITORS,       SM_CXFULLSCREEN,    SM_CYFULLSCREEN};
// Gives each entry its "not known" start value; a zero would pass for a metric already asked for.
struct TKnownMetric {
    std::atomic<int> value{INT_MIN};
};
// Parallel to kScreenMetrics: a metric's position there is its position here.
std::array<TKnownMetric, kScreenMetrics.size()> knownScreenMetrics;

// SystemMetricsSource, when set, stands in for the system's answers.
int AskSystemMetric(int Index) { return SystemMetricsSource ? SystemMetricsSource(Index) : GetSystemMetrics(Index); }

} // namespace

// Null until assigned. Metrics already kept don't follow a change of source until
// ForgetScreenMetrics is called.
TSystemMetricsSource SystemMetricsSource;

int ScreenMetric(int Index)
{
    const auto *at = std::find(kScreenMetrics.begin(), kScreenMetrics.end(), Index);
    // Metrics outside the list are asked for every time, as nothing here would know when to forget
    // them.
    if (at == kScreenMetrics.end())
        return AskSystemMetric(Index);
    std::atomic<int> &known = knownScreenMetrics[size_t(at - kScreenMetrics.begin())].value;
    // Relaxed order is enough, because each value stands alone. Two threads that both find INT_MIN
    // merely ask twice.
    int value = known.load(std::memory_order_relaxed);
    if (value == INT_MIN) {
        value = AskSystemMetric(Index);
        known.store(value, std::memory_order_relaxed);
    }
    return value;
}

void ForgetScreenMetrics()
{
    // Nothing is asked here; each metric is fetched again by the next ScreenMetric call for it.
    for (auto &known : knownScreenMetrics)
        known.value.store(INT_MIN, std::memory_order_relaxed);
}

int TScreen::Width() const { return ScreenMetric(SM_CXSCREEN); }
int TScreen::Height() const { return ScreenMetric(SM_CYSCREEN); }
// Can be negative: a monitor 1920 wide to the left of the primary one puts the desktop's left edge
// at -1920.
int TScreen::DesktopLeft() const { return ScreenMetric(SM_XVIRTUALSCREEN); }
int TScreen::DesktopTop() const { return ScreenMetric(SM_YVIRTUALSCREEN); }
int TScreen::DesktopWidth() const { return ScreenMetric(SM_CXVIRTUALSCREEN); }
int TScreen::DesktopHeight() const { return ScreenMetric(SM_CYVIRTUALSCREEN); }

TRect TScreen::DesktopRect() const
{
    return Bounds(DesktopLeft(), DesktopTop(), DesktopWidth(), DesktopHeight());
}

// The primary monitor without the taskbar. It is asked for on each call, not kept like the
// metrics; if the query fails, the whole primary screen is returned.
TRect TScreen::WorkAreaRect() const
{
    RECT r;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0))
        return TRect(0, 0, Width(), Height());
    return r;
}

int TScreen::MonitorCount() const { return ScreenMetric(SM_CMONITORS); }
int TScreen::PixelsPerInch() const { return ScreenPixelsPerInch(); }
