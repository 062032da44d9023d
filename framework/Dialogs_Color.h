// Dialogs: the colour dialog over the platform's ChooseColorA, reached
// through its seam (ChooseColorHook) like the file dialogs.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <functional>
#include <memory>
#include "Classes.h"
#include "Dialogs.h"
#include "Graphics.h"

// ChooseColorA.
using TChooseColorHook = std::function<BOOL(CHOOSECOLORA *Cc)>;
extern TChooseColorHook ChooseColorHook;

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TSet<TColorDialogOption>;

// The number of custom colours the platform's dialog keeps.
constexpr int ColorDialogCustomCount = 16;

// The colour of a line of a colour list: its first word (up to a space, a
// tab or the line's end), after an optional "Name=", read as six
// hexadecimal digits RRGGBB (red first); black for anything else.
TColor ColorDialogLineColor(const String &Line);
// A colour as such a line: RRGGBB, upper case.
String ColorDialogLine(TColor Color);

// The platform's colour dialog. Color is the colour first shown and, once
// confirmed, the one chosen. CustomColors holds the custom colours, one line
// each in RRGGBB (red first); they go into the dialog's sixteen boxes (white
// for the missing) and, when confirmed, come back as sixteen lines.
class TColorDialog : public TCommonDialog {
public:
    DECLARE_CLASSNAME(TColorDialog)
    explicit TColorDialog(TComponent *AOwner);
    ~TColorDialog() override;

    using TCommonDialog::Execute;
    bool Execute(HWND ParentWnd) override;

    TColor Color() const { return color_; }
    void SetColor(TColor Value) { color_ = Value; }
    TStrings *CustomColors() const { return customColors_.get(); }
    void SetCustomColors(TStrings *Value) { customColors_->Assign(Value); }
    TColorDialogOptions Options() const { return options_; }
    void SetOptions(TColorDialogOptions Value) { options_ = Value; }

protected:
    // Runs the platform's dialog through the seam.
    virtual BOOL RunDialog(CHOOSECOLORA *Cc);

private:
    TColor color_ = clBlack;
    std::unique_ptr<TStringList> customColors_;
    TColorDialogOptions options_;
};
