// ekPathDialog: see the header.
#include "ekPathDialog.h"
#include <windows.h>
#include <memory>
#include <utility>
#include "SysUtils.h"
#include "TypInfo.h"
#include <commctrl.h>
#include "ekShellCtrls.h"
#include "ekUtils.h"
#include "sBitBtn.h"
#include "sDialogStrings.h"
#include "sEdit.h"
#include "sSkinProvider.h"
#include "sTooledit.h"

TPathDialogForm *PathDialogForm = nullptr;

// ---- Pieces of the Create button --------------------------------------------------

String JoinPath(const String &Parent, const String &Name)
{
    if (Parent.empty())
        return Name;
    // A drive root already ends in its backslash ("C:\").
    return IncludeTrailingPathDelimiter(Parent) + Name;
}

String NewFolderName(const String &Parent, const std::function<bool(const String &)> &Exists, int Limit)
{
    for (int n = 1; n < Limit; ++n) {
        String name = JoinPath(Parent, "New folder" + IntToStr(n));
        if (!Exists(name))
            return name;
    }
    return String();
}

String CannotCreateMessage(const String &Name) { return "Directory " + Name + " can`t be created!"; }

// The wide form hands out the resource's own text, whatever its length.
String ResourceString(UINT Id, const String &Fallback)
{
    const wchar_t *text = nullptr;
    const int length = LoadStringW(GetModuleHandleA(nullptr), Id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text)
        return Fallback;
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return Fallback;
    String result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, result.data(), bytes, nullptr, nullptr);
    return result;
}

namespace {

constexpr UINT StrCreate = 58910;
constexpr UINT StrSelectDirectory = 58911;

} // namespace

// ---- The form ---------------------------------------------------------------------


TPathDialogForm::TPathDialogForm(TComponent *AOwner) : TForm(AOwner) {}

void TPathDialogForm::InitLngCaptions()
{
    SetCaption(ResourceString(StrSelectDirectory, "Select directory"));
    sBitBtn1->SetCaption(ResourceString(StrOk, "OK"));
    sBitBtn2->SetCaption(ResourceString(StrCancel, "Cancel"));
    sBitBtn3->SetCaption(ResourceString(StrCreate, "Create"));
}

void TPathDialogForm::FormCreate(TObject *)
{
    sShellTreeView1->SetAnchors({akLeft, akTop, akRight, akBottom});
    sBitBtn1->SetAnchors({akRight, akBottom});
    sBitBtn2->SetAnchors({akRight, akBottom});
    sBitBtn3->SetAnchors({akLeft, akBottom});
    createHook_.Install(sBitBtn3, TWndMethod(this, &TPathDialogForm::CreateButtonMessage));
}

void TPathDialogForm::CreateButtonMessage(TMessage &Message)
{
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)
        createDoubleClicked_ = Message.Msg == WM_LBUTTONDBLCLK;
    createHook_.CallNext(Message);
}

void TPathDialogForm::sShellTreeView1Change(TObject *, TTreeNode *)
{
    const bool folder = DirExists(sShellTreeView1->Path());
    sBitBtn1->SetEnabled(folder);
    sBitBtn3->SetEnabled(folder);
}

void TPathDialogForm::sBitBtn1Click(TObject *)
{
    if (sShellTreeView1->IsEditing()) {
        SetModalResult(mrNone);
        // Ends the edit keeping the text typed, which renames the folder.
        TreeView_EndEditLabelNow(sShellTreeView1->Handle(), FALSE);
        sShellTreeView1->SetFocus();
        return;
    }
    SetModalResult(mrOk);
}

void TPathDialogForm::sBitBtn2Click(TObject *)
{
    SetModalResult(sShellTreeView1->IsEditing() ? mrNone : mrCancel);
}

void TPathDialogForm::sBitBtn3Click(TObject *)
{
    TsShellTreeView *tree = sShellTreeView1;
    const bool secondClick = std::exchange(createDoubleClicked_, false);
    // A name being edited is given first, and the tree shows it, so the new
    // folder goes where the user sees the selection.
    if (tree->IsEditing())
        TreeView_EndEditLabelNow(tree->Handle(), FALSE);
    tree->RefreshRenamed();
    TTreeNode *parent = tree->Selected();
    if (!parent)
        return;
    const String parentPath = tree->Path();
    if (secondClick && !made_.empty() && SameText(parentPath, made_)) {
        // The first click made the folder, and the second one's press took
        // the focus from its name: the name opens again.
        tree->SetFocus();
        parent->EditText();
        return;
    }
    const String name = NewFolderName(parentPath, DirExists);
    // Every name taken: the error names the first one tried.
    if (name.empty()) {
        ShowError(CannotCreateMessage(JoinPath(parentPath, "New folder")));
        return;
    }
    CreateDirectoryA(name.c_str(), nullptr);
    if (!DirExists(name)) {
        ShowError(CannotCreateMessage(name));
        return;
    }
    tree->Refresh(parent);
    // Found by its path, wherever the refresh left the selection.
    try {
        tree->SetPath(name);
    } catch (const Exception &) {
        // Gone again already (another program moved it): the folder that
        // held it stays selected.
        return;
    }
    TTreeNode *node = tree->Selected();
    if (!node || !SameText(tree->Path(), name))
        return;
    made_ = name;
    tree->SetFocus();
    node->Expand(false);
    node->EditText();
}

bool ExecutePathDialog(const TPathDialogRequest &Request, String &Chosen)
{
    struct Clear {
        ~Clear() { PathDialogForm = nullptr; }
    } clear;
    std::unique_ptr<TPathDialogForm> form(new TPathDialogForm(Application));
    form->AfterConstruction();
    PathDialogForm = form.get();
    form->InitLngCaptions();
    form->sBitBtn3->SetVisible(Request.AllowCreate);
    if (Request.SetPrompt)
        form->sShellTreeView1->BoundLabel()->SetText(Request.Prompt);
    form->sShellTreeView1->SetRoot(Request.Root);
    if (!Request.Folder.empty() && DirExists(Request.Folder))
        form->sShellTreeView1->SetPath(Request.Folder);
    else if (Request.SelectFirstNode && form->sShellTreeView1->Items()->Count() > 0)
        form->sShellTreeView1->Items()->GetFirstNode()->SetSelected(true);
    if (form->ShowModal() != mrOk)
        return false;
    Chosen = form->sShellTreeView1->Path();
    return true;
}

static const auto RegisteredPathDialogForm =
    RegisterClassInfo<TPathDialogForm, TForm>("TPathDialogForm")
        .Field("sShellTreeView1", &TPathDialogForm::sShellTreeView1)
        .Field("sBitBtn1", &TPathDialogForm::sBitBtn1)
        .Field("sBitBtn2", &TPathDialogForm::sBitBtn2)
        .Field("sBitBtn3", &TPathDialogForm::sBitBtn3)
        .Field("sEdit1", &TPathDialogForm::sEdit1)
        .Field("sSkinProvider1", &TPathDialogForm::sSkinProvider1)
        .Method("FormCreate", &TPathDialogForm::FormCreate)
        .Method("sShellTreeView1Change", &TPathDialogForm::sShellTreeView1Change)
        .Method("sBitBtn1Click", &TPathDialogForm::sBitBtn1Click)
        .Method("sBitBtn2Click", &TPathDialogForm::sBitBtn2Click)
        .Method("sBitBtn3Click", &TPathDialogForm::sBitBtn3Click);


namespace {

// The folder edit's road into the picker (the edit sits below the dialogs).
bool RunForDirectoryEdit(const TekRoot &Root, bool AllowCreate, String &Folder)
{
    TPathDialogRequest request;
    request.Root = Root;
    request.Folder = Folder;
    request.AllowCreate = AllowCreate;
    String chosen;
    if (!ExecutePathDialog(request, chosen))
        return false;
    Folder = chosen;
    return true;
}

const bool DirectoryPickerInstalled = (DirectoryPicker = &RunForDirectoryEdit, true);

} // namespace
