// Controls: the input method of a windowed control: ImeMode and ImeName set
// up when the control takes the focus and put back when it leaves.
#include "Controls.h"
#include <imm.h>
#include <vector>
#include "SysUtils.h"

namespace {

// The keyboard layout of the input method described as Name; nullptr when
// none is installed.
HKL FindImeLayout(const String &Name)
{
    const int count = GetKeyboardLayoutList(0, nullptr);
    if (count <= 0)
        return nullptr;
    std::vector<HKL> layouts(static_cast<size_t>(count));
    const int got = GetKeyboardLayoutList(count, layouts.data());
    for (int i = 0; i < got; ++i) {
        if (!ImmIsIME(layouts[static_cast<size_t>(i)]))
            continue;
        char description[256] = {};
        if (ImmGetDescriptionA(layouts[static_cast<size_t>(i)], description, sizeof(description) - 1) > 0 &&
            SameText(description, Name))
            return layouts[static_cast<size_t>(i)];
    }
    return nullptr;
}

// The conversion mode of each of the modes that open the input method in one.
DWORD ConversionOf(TImeMode Mode)
{
    switch (Mode) {
    case imSAlpha: return IME_CMODE_ALPHANUMERIC;
    case imAlpha: return IME_CMODE_ALPHANUMERIC | IME_CMODE_FULLSHAPE;
    case imHira: return IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;
    case imSKata: return IME_CMODE_NATIVE | IME_CMODE_KATAKANA;
    case imKata: return IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE;
    case imChinese: return IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;
    case imSHanguel: return IME_CMODE_NATIVE;
    case imHanguel: return IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;
    default: return 0;
    }
}

// Control's input method changed by Change: undone and set up anew when
// the control has the focus, so the change shows at once.
template <class F> void ChangeIme(TWinControl *Control, F &&Change)
{
    const bool focused = Control->HandleAllocated() && Control->Focused();
    if (focused)
        Control->ResetIme();
    Change();
    if (focused)
        Control->SetIme();
}

} // namespace

void TWinControl::SetImeMode(TImeMode Value)
{
    if (imeMode_ != Value)
        ChangeIme(this, [&] { imeMode_ = Value; });
}

void TWinControl::SetImeName(const String &Value)
{
    if (imeName_ != Value)
        ChangeIme(this, [&] { imeName_ = Value; });
}

void TWinControl::SetIme()
{
    if (!handle_ || ComponentState().Contains(csDesigning) || (imeMode_ == imDontCare && imeName_.empty()))
        return;
    // The window that takes the keys: the control's own, or a child window
    // of it (a combo box's edit).
    HWND wnd = GetFocus();
    if (wnd != handle_ && !IsChild(handle_, wnd))
        wnd = handle_;
    if (!imeName_.empty() && !imeSavedLayout_) {
        if (HKL layout = FindImeLayout(imeName_); layout && layout != GetKeyboardLayout(0)) {
            imeSavedLayout_ = GetKeyboardLayout(0);
            ActivateKeyboardLayout(layout, 0);
        }
    }
    switch (imeMode_) {
    case imDontCare: return;
    case imDisable:
        if (!imeDisabledWnd_) {
            imeSavedContext_ = ImmAssociateContext(wnd, nullptr);
            imeDisabledWnd_ = wnd;
        }
        return;
    default: break;
    }
    HIMC context = ImmGetContext(wnd);
    if (!context)
        return;
    ImmSetOpenStatus(context, imeMode_ != imClose);
    if (const DWORD mode = ConversionOf(imeMode_)) {
        DWORD conversion = 0, sentence = 0;
        if (ImmGetConversionStatus(context, &conversion, &sentence)) {
            const DWORD kept = conversion & ~DWORD(IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE);
            ImmSetConversionStatus(context, kept | mode, sentence);
        }
    }
    ImmReleaseContext(wnd, context);
}

void TWinControl::ResetIme()
{
    if (imeDisabledWnd_) {
        if (IsWindow(imeDisabledWnd_))
            ImmAssociateContext(imeDisabledWnd_, static_cast<HIMC>(imeSavedContext_));
        imeDisabledWnd_ = nullptr;
        imeSavedContext_ = nullptr;
    }
    if (imeSavedLayout_) {
        ActivateKeyboardLayout(imeSavedLayout_, 0);
        imeSavedLayout_ = nullptr;
    }
}
