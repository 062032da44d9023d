// sDialogs: see the header.
#include "sDialogs.h"
#include <windows.h>
#include "Forms.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekDials.h"
#include "ekPathDialog.h"
#include "ekUtils.h"
#include "sColorDialog.h"
#include "sPanel.h"
#include "sBitBtn.h"
#include "sSkinProvider.h"
#include "sSkinManager.h"

// ---- Message boxes ----------------------------------------------------------------

namespace {

// Message boxes, simple prompts and dialog components for the skinned application. The short
// message calls hand on to sMessageDlgPosHelp, which turns type and buttons into platform flags
// and keeps the box's place in the shared DlgLeft and DlgTop while the box is up. The picture
// dialogs recolour their preview before the framework's dialog runs. The folder and colour dialogs
// look at DefaultManager on each Execute to choose between a library form and the framework's
// dialog, and write the result back after a confirmed choice. Static registrations give the
// component classes and their properties their names.
bool KnownType(TMsgDlgType DlgType) { return DlgType >= mtWarning && DlgType <= mtCustom; }

// Puts the next box's place back to "none" however the box ends.
struct DialogPlace {
    // DlgLeft and DlgTop are shared by the whole program, so the object has to live exactly as
    // long as the box it places.
    DialogPlace(int X, int Y)
    {
        DlgLeft = X;
        DlgTop = Y;
    }
    // Runs on a normal return and when an exception leaves the scope, so a later box can't inherit
    // this place.
    ~DialogPlace()
    {
        DlgLeft = -1;
        DlgTop = -1;
    }
    // Not copyable: the destructor of a copy would reset the place while the box still needs it.
    DialogPlace(const DialogPlace &) = delete;
    DialogPlace &operator=(const DialogPlace &) = delete;
};

} // namespace

String sMessageDlgCaption(TMsgDlgType DlgType)
{
    // Indexed by DlgType, so the order must follow TMsgDlgType from mtWarning to mtCustom. A value
    // outside that range fails KnownType and gets an empty caption instead of reading past the
    // array.
    static const char *const captions[] = {"Warning", "Error", "Information", "Confirm", ""};
    return KnownType(DlgType) ? captions[DlgType] : "";
}

UINT sMessageDlgFlags(TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // Same index order as the captions; the last entry, for mtCustom, adds no icon. For example,
    // mtWarning with mbYes, mbNo and mbCancel gives MB_ICONWARNING | MB_YESNOCANCEL.
    static const UINT icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
    UINT flags = KnownType(DlgType) ? icons[DlgType] : 0;
    // The first matching rule picks the platform's button set; OK wins over
    // everything, and Cancel alone gives a plain OK box.
    if (Buttons.Contains(mbOK))
        flags |= Buttons.Contains(mbCancel) ? MB_OKCANCEL : MB_OK;
    else if (Buttons.Contains(mbAbort) || Buttons.Contains(mbIgnore))
        flags |= MB_ABORTRETRYIGNORE;
    else if (Buttons.Contains(mbYes) || Buttons.Contains(mbNo))
        flags |= Buttons.Contains(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    else if (Buttons.Contains(mbRetry))
        flags |= MB_RETRYCANCEL;
    // Stands outside the chain above, so Help joins whichever set was picked. When no rule
    // matched, the button bits stay 0, which is MB_OK.
    if (Buttons.Contains(mbHelp))
        flags |= MB_HELP;
    return flags;
}

int sMessageDlgPosHelp(const String &Title, const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                       int, int X, int Y, const String &)
{
    const UINT flags = sMessageDlgFlags(DlgType, Buttons);
    const String caption = Title.empty() ? sMessageDlgCaption(DlgType) : Title;
    // Leaves before the place is set, so DlgLeft and DlgTop are untouched when there is no
    // application object.
    if (!Application)
        return 0;
    // Must be a named local: a temporary would be destroyed at the end of this statement, and the
    // place would be gone before MessageBox runs.
    DialogPlace place(X, Y);
    return Application->MessageBox(Msg, caption, flags);
}

int sMessageDlg(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    // The empty title makes the worker take the caption from DlgType, and -1, -1 asks for no
    // particular place.
    return sMessageDlgPosHelp(String(), Msg, DlgType, Buttons, HelpCtx, -1, -1, String());
}

int sMessageDlg(const String &Title, const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    return sMessageDlgPosHelp(Title, Msg, DlgType, Buttons, HelpCtx, -1, -1, String());
}

int sMessageDlgPos(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y)
{
    return sMessageDlgPosHelp(String(), Msg, DlgType, Buttons, HelpCtx, X, Y, String());
}

int sMessageDlgPos(const String &Title, const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                   int HelpCtx, int X, int Y)
{
    return sMessageDlgPosHelp(Title, Msg, DlgType, Buttons, HelpCtx, X, Y, String());
}

void sShowMessage(const String &Msg) { sShowMessagePos(Msg, -1, -1); }

void sShowMessage(const String &Title, const String &Msg) { sShowMessagePos(Title, Msg, -1, -1); }

// mtCustom has neither icon nor caption of its own, so the box shows just the text and OK.
void sShowMessagePos(const String &Msg, int X, int Y) { sMessageDlgPos(Msg, mtCustom, {mbOK}, 0, X, Y); }

void sShowMessagePos(const String &Title, const String &Msg, int X, int Y)
{
    sMessageDlgPos(Title, Msg, mtCustom, {mbOK}, 0, X, Y);
}

void sShowMessageFmt(const String &Msg, const std::vector<TVarRec> &Args) { sShowMessage(Format(Msg, Args)); }

void sShowMessageFmt(const String &Title, const String &Msg, const std::vector<TVarRec> &Args)
{
    sShowMessage(Title, Format(Msg, Args));
}

bool sInputQuery(const String &ACaption, const String &APrompt, String &Value)
{
    return InputQuery(ACaption, APrompt, Value);
}

String sInputBox(const String &ACaption, const String &APrompt, const String &Default)
{
    // The query works on a copy, so Default is still intact to be returned if the user cancels.
    String value = Default;
    if (!sInputQuery(ACaption, APrompt, value))
        return Default;
    return value;
}

TForm *sCreateMessageDialog(const String &, const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    return CreateMessageDialog(Msg, DlgType, Buttons);
}

bool InstallMessageDlg()
{
    // sMessageDlg is overloaded; the cast picks the overload whose signature matches
    // TekMessageDlgProc. Changing that overload's parameters stops this line from compiling.
    ekMessageDlg = static_cast<TekMessageDlgProc>(&sMessageDlg);
    return true;
}

// ---- Dialog components ----------------------------------------------------------

TsOpenDialog::TsOpenDialog(TComponent *AOwner) : TOpenDialog(AOwner) {}

TsSaveDialog::TsSaveDialog(TComponent *AOwner) : TSaveDialog(AOwner) {}

namespace {

// The preview in the colours of the skin's edits while a skin is active, in
// the window's own colours otherwise.
void ColourPreview(TPicturePreview *Preview)
{
    // These colours stand unless a manager exists, its skin is active and the skin has an EDIT
    // section.
    TColor face = clWindow, text = clWindowText;
    if (TsSkinManager *m = DefaultManager; m && m->SkinData->Active) {
        // The index is checked before it is used on GeneralData, since a skin may lack the
        // section.
        const int edit = m->GetSkinIndex("EDIT");
        if (m->IsValidSkinIndex(edit)) {
            face = m->GeneralData[std::size_t(edit)].Color;
            text = m->GeneralData[std::size_t(edit)].FontColor[0];
        }
    }
    Preview->SetColor(face);
    Preview->Font()->SetColor(text);
}

} // namespace

TsOpenPictureDialog::TsOpenPictureDialog(TComponent *AOwner) : TOpenPictureDialog(AOwner) {}

bool TsOpenPictureDialog::Execute(HWND ParentWnd)
{
    // Done on each Execute rather than in the constructor, so a skin switched on, off or changed
    // between two showings is picked up.
    ColourPreview(Preview());
    return TOpenPictureDialog::Execute(ParentWnd);
}

void TsOpenPictureDialog::DoSelectionChange()
{
    if (!ComponentState().Contains(csDesigning))
        TOpenPictureDialog::DoSelectionChange();
}

TsSavePictureDialog::TsSavePictureDialog(TComponent *AOwner) : TSavePictureDialog(AOwner) {}

bool TsSavePictureDialog::Execute(HWND ParentWnd)
{
    ColourPreview(Preview());
    return TSavePictureDialog::Execute(ParentWnd);
}

void TsSavePictureDialog::DoSelectionChange()
{
    if (!ComponentState().Contains(csDesigning))
        TSavePictureDialog::DoSelectionChange();
}

TsPathDialog::TsPathDialog(TComponent *AOwner) : TComponent(AOwner) {}

bool TsPathDialog::Execute()
{
    // Works on a copy: Path itself is written only at the end, after a confirmed folder, so each
    // earlier return leaves it as it was.
    String folder = Path;
    if (folder == "." || !DirectoryExists(folder))
        folder.clear();
    // An empty folder skips the change, so a missing start folder raises no error. The exception
    // leaves before either dialog is shown.
    if (!NoChangeDir && !folder.empty() && !SetCurrentDir(folder))
        throw EInOutError("Cannot change the current folder to " + folder);

    String chosen;
    // Both conditions are needed: a manager without an active skin leads to the platform's
    // browser.
    if (DefaultManager && DefaultManager->SkinData->Active) {
        TPathDialogRequest request;
        request.Root = Root;
        request.Folder = folder;
        request.AllowCreate = DialogOptions.Contains(sdAllowCreate);
        request.SetPrompt = true;
        request.Prompt = Caption;
        request.SelectFirstNode = true;
        if (!ExecutePathDialog(request, chosen))
            return false;
    } else {
        // A root-folder name such as "rfDesktop" is no path: the browser then
        // starts at its own root.
        const String root = DirectoryExists(Root) ? Root : String();
        // SelectDirectory takes the start folder and gives back the choice through the same
        // variable, so it has to be filled first.
        chosen = folder;
        if (!SelectDirectory(Caption, root, chosen))
            return false;
    }
    // A confirmed item that is no folder (a virtual item, a folder removed
    // meanwhile) stores nothing, and the caller hears that nothing was chosen.
    if (chosen.empty() || !DirectoryExists(chosen))
        return false;
    Path = chosen;
    return true;
}

// The names are listed in the order of the enumerators; a new enumerator needs its name at the
// same position.
static const auto RegisteredZipShowing =
    RegisterEnum<TsZipShowing>("TsZipShowing", {"zsAsFolder", "zsAsFile"});
static const auto RegisteredSelectDirOpt =
    RegisterEnum<TSelectDirOpt>("TSelectDirOpt", {"sdAllowCreate", "sdPerformCreate", "sdPrompt"});

static const auto RegisteredOpenDialog =
    RegisterClassInfo<TsOpenDialog, TOpenDialog>("TsOpenDialog")
        .Enum("ZipShowing", &TsOpenDialog::ZipShowing, &TsOpenDialog::ZipShowing, zsAsFolder);

// ---- TsColorDialog ------------------------------------------------------------------

namespace {
// The colour form's widths: compact (the left column) and full, which is the
// form's largest width.
constexpr int ColorFormCompactWidth = 235;
} // namespace

TsColorDialog::TsColorDialog(TComponent *AOwner) : TColorDialog(AOwner), mainColors_(std::make_unique<TStringList>())
{
    // The same set is given as the default of "Options" in the registration at the end of the
    // file; change both together.
    SetOptions({cdFullOpen});
}

TsColorDialog::~TsColorDialog() = default;

// Copies the lines into the dialog's own list, so Value stays the caller's.
void TsColorDialog::SetMainColors(TStrings *Value) { mainColors_->Assign(Value); }

bool TsColorDialog::Execute(HWND ParentWnd)
{
    if (!DefaultManager)
        return TColorDialog::Execute(ParentWnd);
    auto form = std::make_unique<TsColorDialogForm>(Application);
    form->AfterConstruction();
    form->SetDialog(this);
    form->InitLngCaptions();
    // An empty list leaves the palette the form came with. Otherwise the strings are replaced
    // first and GenerateColors then works from the new ones. The main palette below follows the
    // same pattern.
    if (CustomColors()->Count() > 0) {
        form->AddPal->Colors()->Assign(CustomColors());
        form->AddPal->GenerateColors();
    }
    if (mainColors_->Count() > 0) {
        form->MainPal->Colors()->Assign(mainColors_.get());
        form->MainPal->GenerateColors();
    }
    form->SetModalResult(mrCancel);
    form->SetBorderStyle(bsSingle);
    const bool full = Options().Contains(cdFullOpen);
    // The button is enabled just when the form opens compact and opening it fully isn't forbidden.
    form->sBitBtn4->SetEnabled(!full && !Options().Contains(cdPreventFullOpen));
    // The full form is as wide as its constraints let it be.
    const int maxWidth = form->Constraints()->MaxWidth();
    // A largest width of 0 means no limit, so it can't serve as a width; the form then opens at
    // 235 even when the full form was asked for.
    form->SetWidth(full && maxWidth > 0 ? maxWidth : ColorFormCompactWidth);
    form->sBitBtn5->SetVisible(Options().Contains(cdShowHelp));
    if (form->sSkinProvider1)
        form->sSkinProvider1->PrepareForm();
    const bool confirmed = form->ShowModal() == mrOk;
    // Cancelled, the custom colours stay as they were.
    if (confirmed)
        CustomColors()->Assign(form->AddPal->Colors());
    // Fired before SetColor, so an OnClose handler sees the custom colours already updated but
    // still the old Color. It is fired after a cancel too.
    DoClose();
    // Reads the colour from the form's panel, so it must come before the function returns and the
    // unique_ptr frees the form.
    if (confirmed)
        SetColor(form->SelectedPanel->Color());
    return confirmed;
}

static const auto RegisteredSaveDialog = RegisterClassInfo<TsSaveDialog, TSaveDialog>("TsSaveDialog");

static const auto RegisteredOpenPictureDialog =
    RegisterClassInfo<TsOpenPictureDialog, TOpenPictureDialog>("TsOpenPictureDialog")
        .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
        .Stored(&TOpenPictureDialog::IsFilterStored);

static const auto RegisteredSavePictureDialog =
    RegisterClassInfo<TsSavePictureDialog, TSavePictureDialog>("TsSavePictureDialog")
        .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
        .Stored(&TOpenPictureDialog::IsFilterStored);

static const auto RegisteredColorDialog =
    RegisterClassInfo<TsColorDialog, TColorDialog>("TsColorDialog")
        .Object("MainColors", &TsColorDialog::MainColors,
                [](TsColorDialog &d, TObject *v) { d.SetMainColors(dynamic_cast<TStrings *>(v)); })
        .Set("Options", &TsColorDialog::Options, &TsColorDialog::SetOptions, TColorDialogOptions{cdFullOpen});

// The defaults for NoChangeDir and DialogOptions repeat the initialisers in the class; keep the
// two in step.
static const auto RegisteredPathDialog =
    RegisterClassInfo<TsPathDialog, TComponent>("TsPathDialog")
        .String("Path", &TsPathDialog::Path, &TsPathDialog::Path)
        .String("Root", &TsPathDialog::Root, &TsPathDialog::Root)
        .String("Caption", &TsPathDialog::Caption, &TsPathDialog::Caption)
        .Bool("NoChangeDir", &TsPathDialog::NoChangeDir, &TsPathDialog::NoChangeDir, false)
        .Set("DialogOptions", &TsPathDialog::DialogOptions, &TsPathDialog::DialogOptions,
             TSelectDirOpts{sdAllowCreate, sdPerformCreate, sdPrompt});
