// Dialogs: the colour dialog (see Dialogs_Color.h).
#include "Dialogs_Color.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include "TypInfo.h"

TChooseColorHook ChooseColorHook = [](CHOOSECOLORA *Cc) { return ChooseColorA(Cc); };

namespace {

// Gives 0 to 15 for a hexadecimal digit in either case and -1 for any other character, which
// ColorDialogLineColor takes as a reason to give up on the whole word.
int HexDigit(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    // The cast matters because tolower is undefined for a negative char other than EOF.
    const char l = char(std::tolower(static_cast<unsigned char>(C)));
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

} // namespace

TColor ColorDialogLineColor(const String &Line)
{
    String word = Line;
    // Erases up to and including the first '=', so "ColorA=FF8000" leaves "FF8000". A line without
    // '=' is read whole.
    if (const size_t eq = word.find('='); eq != String::npos)
        word.erase(0, eq + 1);
    const size_t start = word.find_first_not_of(" \t");
    if (start == String::npos)
        return clBlack;
    // When no space or tab follows the word, find_first_of gives npos; the count stays huge and
    // substr stops at the end of the string.
    word = word.substr(start, word.find_first_of(" \t", start) - start);
    if (word.size() != 6)
        return clBlack;
    unsigned rgb = 0;
    for (char c : word) {
        const int d = HexDigit(c);
        if (d < 0)
            return clBlack;
        // Each digit pushes the earlier ones up four bits. "FF8000" ends as 0xFF8000, which the
        // swap of red and blue below turns into 0x0080FF.
        rgb = rgb << 4 | unsigned(d);
    }
    // RRGGBB to the colour value 0x00BBGGRR.
    return TColor((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

String ColorDialogLine(TColor Color)
{
    const unsigned c = unsigned(Color);
    char text[8];
    // Red sits in the lowest byte, so 0x0080FF prints as "FF8000". The masks keep each part to two
    // digits, so six characters and the terminator fit in text.
    std::snprintf(text, sizeof text, "%02X%02X%02X", c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    return text;
}

TColorDialog::TColorDialog(TComponent *AOwner) : TCommonDialog(AOwner), customColors_(std::make_unique<TStringList>())
{
}

TColorDialog::~TColorDialog() = default;

// An empty hook counts as a cancelled dialog.
BOOL TColorDialog::RunDialog(CHOOSECOLORA *Cc) { return ChooseColorHook ? ChooseColorHook(Cc) : FALSE; }

bool TColorDialog::Execute(HWND ParentWnd)
{
    // The dialog edits this array in place through lpCustColors, so it has to outlive RunDialog.
    COLORREF custom[ColorDialogCustomCount];
    for (int i = 0; i < ColorDialogCustomCount; ++i)
        custom[i] = i < customColors_->Count() ? COLORREF(ColorDialogLineColor(customColors_->Strings(i)))
                                               : RGB(255, 255, 255);
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = ParentWnd;
    // ColorToRGB resolves a system colour to real RGB first, and CC_RGBINIT below makes the dialog
    // start from this value.
    cc.rgbResult = COLORREF(ColorToRGB(color_)) & 0xFFFFFF;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT;
    if (options_.Contains(cdFullOpen))
        cc.Flags |= CC_FULLOPEN;
    if (options_.Contains(cdPreventFullOpen))
        cc.Flags |= CC_PREVENTFULLOPEN;
    if (options_.Contains(cdShowHelp))
        cc.Flags |= CC_SHOWHELP;
    if (options_.Contains(cdSolidColor))
        cc.Flags |= CC_SOLIDCOLOR;
    if (options_.Contains(cdAnyColor))
        cc.Flags |= CC_ANYCOLOR;
    OnShow(this);
    const BOOL ok = RunDialog(&cc);
    // Runs after a cancelled dialog too, and before Color holds the new choice.
    OnClose(this);
    if (!ok)
        return false;
    // Only a confirmed dialog changes the colour and the custom colours.
    color_ = TColor(cc.rgbResult & 0xFFFFFF);
    customColors_->BeginUpdate();
    customColors_->Clear();
    for (COLORREF c : custom)
        customColors_->Add(ColorDialogLine(TColor(c)));
    customColors_->EndUpdate();
    return true;
}

namespace {
const auto enumColorDialogOption = RegisterEnum<TColorDialogOption>(
    "TColorDialogOption", {"cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor"});
const auto registeredColorDialog =
    RegisterClassInfo<TColorDialog, TCommonDialog>("TColorDialog")
        .Int("Color", &TColorDialog::Color, &TColorDialog::SetColor, clBlack)
        .Idents(&ColorIdents)
        .Object("CustomColors", &TColorDialog::CustomColors,
                [](TColorDialog &d, TObject *v) { d.SetCustomColors(dynamic_cast<TStrings *>(v)); })
        .Set("Options", &TColorDialog::Options, &TColorDialog::SetOptions, TColorDialogOptions{});
} // namespace
