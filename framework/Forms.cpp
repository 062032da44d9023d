// Forms: the unit's globals, the application and screen that live from
// start-up to shutdown, the accelerator test, frames, and the form classes as
// form descriptions name them.
#include "Forms.h"
#include <cctype>
#include <cstdlib>
#include "FormReader.h"
#include "Forms_Internal.h"
#include "Menus.h"
#include "TypInfo.h"

TApplication *Application = nullptr;
TScreen *Screen = nullptr;
THintWindowClass HintWindowClass = &CreateHintWindowOf<THintWindow>;

TMessageBoxHook MessageBoxHook = [](HWND Owner, const String &Text, const String &Caption, UINT Flags) {
    return MessageBoxA(Owner, Text.c_str(), Caption.c_str(), Flags);
};

namespace {

void FreeApplication()
{
    TApplication *app = Application;
    Application = nullptr;
    delete app;
    TScreen *screen = Screen;
    Screen = nullptr;
    delete screen;
}

// The application and screen exist from start-up to shutdown. A program whose
// loop ran frees them earlier, at the start of its exit (see
// FreeApplicationFirstAtExit); one that never ran it, here.
struct FrameworkLifetime {
    FrameworkLifetime()
    {
        Screen = new TScreen(nullptr);
        Application = new TApplication(nullptr);
    }
    ~FrameworkLifetime() { FreeApplication(); }
};
FrameworkLifetime lifetime;

} // namespace

void FreeApplicationFirstAtExit()
{
    // Exit handlers run last registered first, and a function's static
    // registers its destructor when first used: registered at the end of the
    // loop, this handler runs before the destructors of whatever the running
    // program made.
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(FreeApplication);
    }
}

bool IsAccel(Word VK, const String &Str)
{
    for (size_t i = 0; i + 1 < Str.size(); ++i) {
        if (Str[i] != '&')
            continue;
        if (Str[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(Str[i + 1])) == std::toupper(static_cast<int>(VK));
    }
    return false;
}

// ---- TFrame ---------------------------------------------------------------------------------

TFrame::TFrame(TComponent *AOwner) : TWinControl(AOwner)
{
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    width_ = 320;
    height_ = 240;
}

// ---- Form resources ---------------------------------------------------------------------

namespace {

// "Form.Component" references name other forms by their component name.
TComponent *FindGlobalForm(const String &Name)
{
    if (!Screen)
        return nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm *f = Screen->Forms(i);
        if (_stricmp(f->Name().c_str(), Name.c_str()) == 0)
            return f;
    }
    return nullptr;
}

struct GlobalFormFinder {
    GlobalFormFinder() { RegisterFindGlobalComponentProc(FindGlobalForm); }
} globalFormFinder;

const auto enumPosition = RegisterEnum<TPosition>(
    "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                  "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
const auto enumFormStyle = RegisterEnum<TFormStyle>("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
const auto enumWindowState = RegisterEnum<TWindowState>("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
const auto enumBorderIcon = RegisterEnum<TBorderIcon>("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
const auto enumDefaultMonitor = RegisterEnum<TDefaultMonitor>(
    "TDefaultMonitor", {"dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm"});

const auto registeredCustomForm = RegisterClassInfo<TCustomForm, TWinControl>("TCustomForm")
    .Object("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
    .Bool("AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend, false)
    .Int("AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue, 255)
    .Range(0, 255)
    .Bool("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll, false)
    .Set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
         TBorderIcons{biSystemMenu, biMinimize, biMaximize})
    .Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable)
    .String("Caption", [](TCustomForm &f) { return f.Caption(); }, [](TCustomForm &f, const String &v) { f.SetCaption(v); })
    .Int("ClientHeight", [](TCustomForm &f) { return f.ClientHeight(); }, &TCustomForm::SetClientHeight)
    .Range(-MaxControlExtent, MaxControlExtent)
    .Int("ClientWidth", [](TCustomForm &f) { return f.ClientWidth(); }, &TCustomForm::SetClientWidth)
    .Range(-MaxControlExtent, MaxControlExtent)
    .Enum("DefaultMonitor", &TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor, dmActiveForm)
    .Enum("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, fsNormal)
    .Bool("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
    .Object("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
    .Int("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
    .Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, poDefaultPosOnly)
    .Bool("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
    .Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, wsNormal)
    .Event("OnActivate", &TCustomForm::OnActivate)
    .Event("OnClose", &TCustomForm::OnClose)
    .Event("OnCloseQuery", &TCustomForm::OnCloseQuery)
    .Event("OnCreate", &TCustomForm::OnCreate)
    .Event("OnDeactivate", &TCustomForm::OnDeactivate)
    .Event("OnDestroy", &TCustomForm::OnDestroy)
    .Event("OnHide", &TCustomForm::OnHide)
    .Event("OnPaint", &TCustomForm::OnPaint)
    .Event("OnShow", &TCustomForm::OnShow);

const auto registeredForm = RegisterClassInfo<TForm, TCustomForm>("TForm");

} // namespace
