// Forms: the screen (the forms that exist, the active form and control,
// fonts, cursors and the desktop's metrics).
#include "Forms.h"
#include <algorithm>

// ---- TScreen --------------------------------------------------------------------------------

TScreen::TScreen(TComponent *AOwner)
    : TComponent(AOwner), menuFont_(std::make_unique<TFont>()), hintFont_(std::make_unique<TFont>()),
      iconFont_(std::make_unique<TFont>())
{
    ResetFonts();
}

TScreen::~TScreen() = default;

void TScreen::ResetFonts()
{
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        auto take = [](TFont *font, const LOGFONTA &lf) {
            HFONT f = CreateFontIndirectA(&lf);
            if (f) {
                font->SetHandle(f);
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
    return 1;
}
} // namespace

TStrings *TScreen::Fonts()
{
    if (!fonts_) {
        auto list = std::make_unique<TStringList>();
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
    if (std::find(forms_.begin(), forms_.end(), Form) == forms_.end())
        forms_.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm *Form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
    if (activeForm_ == Form) {
        activeForm_ = nullptr;
        activeControl_ = nullptr;
    }
}

void TScreen::SetActiveForm(TCustomForm *Form)
{
    if (activeForm_ == Form)
        return;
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
    if (Value != crDefault) {
        ::SetCursor(Cursors(Value));
        return;
    }
    // Back to the default: let the window under the cursor choose.
    POINT p;
    GetCursorPos(&p);
    HWND wnd = WindowFromPoint(p);
    if (wnd && GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId())
        SendMessageA(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
                     MAKELPARAM(SendMessageA(wnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), WM_MOUSEMOVE));
}

HCURSOR TScreen::Cursors(TCursor Index)
{
    for (auto &entry : cursors_)
        if (entry.first == Index)
            return entry.second;
    LPCSTR id = IDC_ARROW;
    switch (Index) {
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
    default: break;
    }
    return LoadCursor(nullptr, id);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle)
{
    for (auto &entry : cursors_)
        if (entry.first == Index) {
            entry.second = Handle;
            return;
        }
    cursors_.emplace_back(Index, Handle);
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }
int TScreen::DesktopLeft() const { return GetSystemMetrics(SM_XVIRTUALSCREEN); }
int TScreen::DesktopTop() const { return GetSystemMetrics(SM_YVIRTUALSCREEN); }
int TScreen::DesktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
int TScreen::DesktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }

TRect TScreen::DesktopRect() const
{
    return Bounds(DesktopLeft(), DesktopTop(), DesktopWidth(), DesktopHeight());
}

TRect TScreen::WorkAreaRect() const
{
    RECT r;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0))
        return TRect(0, 0, Width(), Height());
    return r;
}

int TScreen::MonitorCount() const { return GetSystemMetrics(SM_CMONITORS); }
int TScreen::PixelsPerInch() const { return ScreenPixelsPerInch(); }
