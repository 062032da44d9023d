// sOpenDialog: see the header.
#include "sOpenDialog.h"
#include <windows.h>
#include <vector>
#include "ActnList.h"
#include "Menus.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekShellCtrls.h"
#include "ekPathDialog.h"
#include "ekShellCtrls_Scopes.h"
#include "ekUtils.h"
#include "sButton.h"
#include "sCheckBox.h"
#include "sDialogs.h"
#include "sDialogStrings.h"
#include "sEdit.h"
#include "sFileCtrl.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"
#include "sSkinProvider.h"
#include "sSpeedButton.h"

using ekShellDetail::FlagScope;

namespace {

// InitLngCaptions passes each of these identifiers to ResourceString together with an English
// text. The Cancel and Help captions use StrCancel and StrHelp, which are not defined in this
// block.
constexpr UINT StrFolder = 58920;
constexpr UINT StrFileName = 58921;
constexpr UINT StrFileType = 58922;
constexpr UINT StrReadOnly = 58923;
constexpr UINT StrList = 58925;
constexpr UINT StrDetails = 58926;
constexpr UINT StrIcons = 58927;
constexpr UINT StrSmallIcons = 58928;

// The folder part of a file name, up to and including the last "\" or ":".
String FolderPart(const String &Name)
{
    // The separator stays in the result: "C:\Docs\a.txt" gives "C:\Docs\" and "C:a.txt" gives
    // "C:". A name without a separator gives an empty string.
    const size_t at = Name.find_last_of("\\:");
    return at == String::npos ? String() : Name.substr(0, at + 1);
}

// A dot counts only after the last separator, so a dotted folder does not lend its extension to
// the file. In "C:\a.b\file" the dot is at 4 and the last separator at 6, so the answer is false.
// A name that merely ends in a dot counts as having an extension.
bool HasExtension(const String &Name)
{
    const size_t dot = Name.rfind('.');
    const size_t sep = Name.find_last_of("\\:");
    return dot != String::npos && (sep == String::npos || dot > sep);
}

} // namespace

TsOpenDialogForm::TsOpenDialogForm(TComponent *AOwner) : TForm(AOwner) {}

TsOpenDialogForm::~TsOpenDialogForm()
{
    // OnDestroy runs while the form is whole: the form's own destructor would
    // call FormDestroy once this part of it is gone.
    BeforeDestruction();
}

void TsOpenDialogForm::InitLngCaptions()
{
    DriveComboBox->BoundLabel()->SetText(ResourceString(StrFolder, "Folder"));
    FileNameEdit->BoundLabel()->SetText(ResourceString(StrFileName, "File name"));
    FileTypeBox->BoundLabel()->SetText(ResourceString(StrFileType, "File type"));
    CheckBoxReadOnly->SetCaption(ResourceString(StrReadOnly, "Read only"));
    sButton2->SetCaption(ResourceString(StrCancel, "Cancel"));
    BtnHelp->SetCaption(ResourceString(StrHelp, "&Help"));
    List1->SetCaption(ResourceString(StrList, "List"));
    // The member names mislead here: Icons1 is the Details item and Icons2 the Icons item.
    // Icons1Click and Icons2Click follow the same pairing, so a change to one place needs the
    // other.
    Icons1->SetCaption(ResourceString(StrDetails, "Details"));
    Icons2->SetCaption(ResourceString(StrIcons, "Icons"));
    Smallicons1->SetCaption(ResourceString(StrSmallIcons, "Small icons"));
}

// ---- life ---------------------------------------------------------------------------------------

void TsOpenDialogForm::FormCreate(TObject *)
{
    InitLngCaptions();
    // The set is read, extended and written back, so hidden objects join whatever types the box
    // already had instead of replacing them.
    TekShellObjectTypes types = DriveComboBox->ObjectTypes();
    types.Include(otHidden);
    DriveComboBox->SetObjectTypes(types);
    if (history_)
        history_->Clear();
    historyJump_ = false;
    // When the form is resized the list grows in both directions, the three buttons keep to the
    // lower right corner, and the two edit rows stretch in width only while staying at the bottom.
    FileListView->SetAnchors({akLeft, akTop, akRight, akBottom});
    for (TControl *button : std::initializer_list<TControl *>{sButton1, sButton2, BtnHelp})
        button->SetAnchors({akRight, akBottom});
    FileNameEdit->SetAnchors({akLeft, akRight, akBottom});
    FileTypeBox->SetAnchors({akLeft, akRight, akBottom});
    CheckBoxReadOnly->SetAnchors({akLeft, akBottom});
    const std::pair<TsSpeedButton *, TsOpenDialogGlyph> glyphs[] = {{BackBtn, TsOpenDialogGlyph::Back},
                                                                     {UpBtn, TsOpenDialogGlyph::Up},
                                                                     {CreateDirBtn, TsOpenDialogGlyph::NewFolder},
                                                                     {KindBtn, TsOpenDialogGlyph::ViewStyle}};
    // The manager of the form's own skin provider decides the ink; DefaultManager stands in only
    // when the form has no provider.
    const TsOpenDialogInk ink =
        OpenDialogGlyphInk(sSkinProvider1 ? sSkinProvider1->SkinData()->GetSkinManager() : DefaultManager);
    for (const auto &[button, glyph] : glyphs) {
        TBitmap bitmap;
        PaintOpenDialogGlyph(glyph, &bitmap, ink);
        button->Glyph()->Assign(&bitmap);
    }
}

void TsOpenDialogForm::FormShow(TObject *)
{
    // OnShow fires before ListWidth is read, so a handler can still set the width that the layout
    // below uses.
    if (dialog_)
        dialog_->OnShow(this);
    if (ListWidth != 0) {
        FileListView->SetWidth(ListWidth);
        // The right edges of the list and the button column line up. With the list at 10,
        // ListWidth 400 and a button 75 wide, the buttons start at 10 + 400 - 75 = 335; an edit at
        // 90 then becomes 335 - 90 - 8 = 237 wide, which leaves a gap of 8.
        sButton1->SetLeft(FileListView->Left() + ListWidth - sButton1->Width());
        sButton2->SetLeft(sButton1->Left());
        BtnHelp->SetLeft(sButton1->Left());
        FileNameEdit->SetWidth(sButton1->Left() - FileNameEdit->Left() - 8);
        FileTypeBox->SetWidth(FileNameEdit->Width());
    }
    // This puts the start folder into the history as its first entry and sets the state of the Up
    // and Back buttons. It also means that the dialog gets an OnFolderChange on showing, after its
    // OnShow.
    FolderChanged();
}

void TsOpenDialogForm::FormClose(TObject *, TCloseAction &)
{
    if (dialog_)
        dialog_->OnClose(this);
}

void TsOpenDialogForm::FormCloseQuery(TObject *, bool &CanClose)
{
    if (dialog_)
        dialog_->OnCanClose(this, CanClose);
}

// After this History() returns nullptr again. FolderChanged and BackBtnClick test for that before
// they use the list.
void TsOpenDialogForm::FormDestroy(TObject *) { history_.reset(); }

// ---- Open and Cancel ----------------------------------------------------------------------------

bool TsOpenDialogForm::CancelLabelEdit()
{
    if (!FileListView->IsEditing())
        return false;
    // The watcher rests while the edit goes, then is as it was.
    const bool watched = FileListView->AutoRefresh();
    FileListView->SetAutoRefresh(false);
    // Clearing the modal result keeps the form open, so the click that ended the label edit does
    // nothing else.
    SetModalResult(mrNone);
    // An item index of -1 tells the list view to cancel the edit in progress, so the label keeps
    // its old text.
    SendMessageA(FileListView->Handle(), LVM_EDITLABELA, static_cast<WPARAM>(-1), 0);
    FileListView->SetAutoRefresh(watched);
    return true;
}

// The cases are tried in a fixed order: a label being edited, a folder selected in the focused
// list, an empty text, a mask, a folder name, and last a file name. Only the file name can end in
// mrOk; the others act on the form and leave it open with mrNone.
void TsOpenDialogForm::sButton1Click(TObject *)
{
    if (CancelLabelEdit())
        return;
    // The selected folder matters only while the list has the focus. With the focus elsewhere, for
    // example in the edit, the typed text decides even if a folder is still selected.
    if (FileListView->Focused())
        if (TekShellFolder *folder = FileListView->SelectedFolder();
            folder && folder->IsFolder(folder->PathName(), OpenZipFiles)) {
            SetModalResult(mrNone);
            // The navigation gets its own copy of the identifier list, so it does not depend on
            // the folder object of the view that it is about to replace.
            TekPidl list = PidlClone(folder->AbsoluteID());
            FileListView->SetPathFromID(list);
            return;
        }
    const String typed = FileNameEdit->Text();
    if (typed.empty()) {
        SetModalResult(mrNone);
        return;
    }
    // A text with "*" filters the list instead of naming a file. If it equals one of the type
    // box's masks exactly, that entry is selected too: with the masks "*.*" and "*.txt", typing
    // "*.txt" selects index 1. Without a match the box keeps its entry and the list still takes
    // the typed mask.
    if (typed.find('*') != String::npos) {
        std::vector<String> descriptions, masks;
        SplitFileFilter(FileTypeBox->Filter(), descriptions, masks);
        for (size_t i = 0; i < masks.size(); ++i)
            if (masks[i] == typed)
                FileTypeBox->SetItemIndex(static_cast<int>(i));
        // SetMask comes after the type box is changed, so the typed mask has the last word in the
        // list.
        FileListView->SetMask(typed);
        SetModalResult(mrNone);
        return;
    }
    if (DirectoryExists(typed)) {
        SetCurrentDir(typed);
        DriveComboBox->SetPath(typed);
        if (TekShellFolder *folder = DriveComboBox->GetFolder(DriveComboBox->ItemIndex()))
            FileListView->TreeUpdate(folder->AbsoluteID());
        SetModalResult(mrNone);
        return;
    }
    String name;
    if (!dialog_ || dialog_->Files()->Count() < 2)
        name = DriveComboBox->Path() + typed;
    else
        name = dialog_->Files()->Strings(dialog_->Files()->Count() - 1);
    // DefaultExt is held without its dot: "report" with "txt" becomes "report.txt", while
    // "report.v2" stays as it is. This must come before the checks below, which test the completed
    // name on disk.
    if (!HasExtension(name) && dialog_ && !dialog_->DefaultExt().empty())
        name += "." + dialog_->DefaultExt();
    // The name is stored before it is checked, so FileName() also changes on attempts that are
    // refused. It is a result only once the modal result is mrOk.
    fileName_ = name;
    const TOpenOptions options = dialog_ ? dialog_->Options() : TOpenOptions{};
    // From here on the form stays open unless a later line sets mrOk, so each check can refuse the
    // name with a plain return. Without a dialog the options are empty and none of the checks
    // applies.
    SetModalResult(mrNone);
    // The question is asked only for the two save dialog classes and only when the file exists.
    // Either answer ends the method here: the path and existence checks below have nothing to add
    // for a file that was just found.
    if (options.Contains(ofOverwritePrompt) &&
        (dynamic_cast<TsSaveDialog *>(dialog_) || dynamic_cast<TsSavePictureDialog *>(dialog_)) &&
        FileExists(name)) {
        if (CustomRequest(ExtractFileName(name) + "\r\nFile exists. Overwrite?"))
            SetModalResult(mrOk);
        return;
    }
    if (options.Contains(ofPathMustExist) && !DirectoryExists(FolderPart(name))) {
        ShowWarning(FolderPart(name) + "\r\nPath not found");
        return;
    }
    if (!FileExists(name)) {
        if (options.Contains(ofCreatePrompt)) {
            if (!CustomRequest(name + "\r\nFile not found. Create?"))
                return;
            // A confirmed create makes an empty file at once, before the dialog closes.
            // CREATE_ALWAYS would empty an existing file, but this point is reached only when
            // FileExists has just found none. The handle is closed straight away, so the caller
            // can open the file.
            HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h != INVALID_HANDLE_VALUE)
                CloseHandle(h);
        }
        // The disk is asked a second time because the step above may just have made the file. With
        // both options set, a confirmed create passes here, and one that failed ends in the
        // warning.
        if (options.Contains(ofFileMustExist) && !FileExists(name)) {
            ShowWarning(name + "\r\nFile not found");
            return;
        }
    }
    SetModalResult(mrOk);
}

// While a label is being edited, the first Cancel ends only that edit; the next one closes the
// form.
void TsOpenDialogForm::sButton2Click(TObject *)
{
    if (!CancelLabelEdit())
        SetModalResult(mrCancel);
}

void TsOpenDialogForm::BtnHelpClick(TObject *)
{
    if (dialog_ && Application)
        Application->HelpContext(dialog_->HelpContext());
}

// The list's Back() serves the Up button. The form's own Back button does not use it: BackBtnClick
// works from the recorded history.
void TsOpenDialogForm::UpBtnClick(TObject *) { FileListView->Back(); }

void TsOpenDialogForm::CreateDirBtnClick(TObject *) { FileListView->MakeNewFolder(); }

// ---- the list -----------------------------------------------------------------------------------

void TsOpenDialogForm::DriveComboBoxChange(TObject *) { FolderChanged(); }

void TsOpenDialogForm::FileTypeBoxChange(TObject *)
{
    // While the list is updating, the new mask is not applied to it. The dialog's OnTypeChange
    // fires in either case.
    if (!FileListView->GetUpdating())
        FileListView->SetMask(FileTypeBox->Mask());
    if (dialog_)
        dialog_->OnTypeChange(this);
}

void TsOpenDialogForm::FileListViewChange(TObject *, TListItem *Item, TItemChange Change)
{
    // Selecting and deselecting arrive as ctState; other changes do not concern the file name.
    // Notices can also come while the form or the dialog is being torn down, when neither may be
    // touched any more.
    if (Change != ctState || !Item || !dialog_ || Destroying(this) || Destroying(dialog_))
        return;
    const int index = FileListView->ItemIndex();
    // Of the notices that a selection raises, only the one for the item at ItemIndex goes on. The
    // others would repeat the same work.
    if (index < 0 || Item->Index() != index)
        return;
    TekShellFolder *selected = FileListView->GetFolder(index);
    // Selecting a folder leaves the edit and the dialog's file name as they were, so a name
    // already typed survives browsing.
    if (!selected || selected->IsFolder(selected->PathName(), OpenZipFiles))
        return;
    TStrings *files = dialog_->Files();
    // With multiple selection the whole set is rebuilt from the list's current state on each
    // notice, not adjusted by one item. The search starts at -1, before the first item, and
    // continues from each hit until the list returns a negative index.
    if (FileListView->MultiSelect() && FileListView->Items()->Count() > 0) {
        FileNameEdit->SetText(String());
        files->Clear();
        const HWND list = FileListView->Handle();
        for (int i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
             i >= 0; i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
            if (TekShellFolder *folder = FileListView->GetFolder(i); folder && folder->IsFile(String(), true))
                files->Add(folder->PathName());
        // Two or more files appear quoted and separated by blanks, as in "a.txt" "b.txt", so that
        // names containing blanks stay distinct. The dialog's FileName becomes the first of them.
        // With fewer, the single selected file is shown without quotes.
        if (files->Count() >= 2) {
            String text;
            for (int i = 0; i < files->Count(); ++i) {
                if (i)
                    text += ' ';
                text += '"';
                text += ExtractFileName(files->Strings(i));
                text += '"';
            }
            FileNameEdit->SetText(text);
            if (!text.empty())
                dialog_->SetFileName(files->Strings(0));
        } else {
            dialog_->SetFileName(selected->PathName());
            FileNameEdit->SetText(ExtractFileName(selected->PathName()));
        }
    } else if (selected->IsFile(selected->PathName(), OpenZipFiles)) {
        dialog_->SetFileName(selected->PathName());
        FileNameEdit->SetText(ExtractFileName(selected->PathName()));
    }
    // The sender here is the dialog component, whereas the other events fired by this form pass
    // the form itself.
    dialog_->OnSelectionChange(dialog_);
}

void TsOpenDialogForm::FileListViewDblClick(TObject *)
{
    TekShellFolder *folder = FileListView->SelectedFolder();
    if (!folder)
        return;
    // A double click on a file goes through the Open button, so it meets the same checks as a
    // typed name. Zip files are entered like folders when OpenZipFiles is set.
    if (!folder->IsFolder(folder->PathName(), OpenZipFiles)) {
        sButton1->Click();
        return;
    }
    TekPidl list = PidlClone(folder->AbsoluteID());
    FileListView->SetPathFromID(list);
}

// ---- view styles --------------------------------------------------------------------------------

void TsOpenDialogForm::SetViewStyle(int Style, TMenuItem *Checked)
{
    FileListView->SetViewStyle(static_cast<TViewStyle>(Style));
    // All four items are visited so that exactly the one passed in stays checked.
    for (TMenuItem *item : {Icons2, List1, Smallicons1, Icons1})
        item->SetChecked(item == Checked);
}

void TsOpenDialogForm::Icons2Click(TObject *) { SetViewStyle(vsIcon, Icons2); }
void TsOpenDialogForm::List1Click(TObject *) { SetViewStyle(vsList, List1); }
void TsOpenDialogForm::Smallicons1Click(TObject *) { SetViewStyle(vsSmallIcon, Smallicons1); }
void TsOpenDialogForm::Icons1Click(TObject *) { SetViewStyle(vsReport, Icons1); }

void TsOpenDialogForm::KindBtnClick(TObject *)
{
    // Icons -> List -> Details -> Icons; small icons go on to Details, the
    // next item of the menu.
    switch (FileListView->ViewStyle()) {
    case vsIcon: List1->Click(); break;
    case vsList: Icons1->Click(); break;
    case vsReport: Icons2->Click(); break;
    case vsSmallIcon: Icons1->Click(); break;
    }
}

// ---- history ------------------------------------------------------------------------------------

void TsOpenDialogForm::FolderChanged()
{
    // The order matters: the path is recorded first, because the Back button's state depends on
    // the new count, and historyJump_ is cleared only after AddPathToHistory has read it.
    AddPathToHistory(DriveComboBox->Path());
    UpBtn->SetEnabled(DriveComboBox->ItemIndex() != 0);
    // The last entry is the folder being shown, so going back needs at least two.
    BackBtn->SetEnabled(history_ && history_->Count() > 1);
    historyJump_ = false;
    if (dialog_)
        dialog_->OnFolderChange(this);
}

void TsOpenDialogForm::AddPathToHistory(const String &Path)
{
    // Places that are no directory on disk are not recorded, as BackBtnClick and OnHistClick
    // return by path alone.
    if (historyJump_ || !DirectoryExists(Path))
        return;
    // Only a repeat of the latest entry is dropped. Visiting A, B and A again gives three entries.
    if (history_ && history_->Count() > 0 && history_->Strings(history_->Count() - 1) == Path)
        return;
    if (!history_)
        history_ = std::make_unique<TStringList>();
    AddNewHist(Path);
}

void TsOpenDialogForm::AddNewHist(const String &Path)
{
    TMenuItem *items = HistMenu->Items();
    // The menu holds one item for each history entry, in the same order, and the item of the
    // current folder is hidden. After A, B and C the menu offers A and B. Adding a folder
    // therefore first reveals the item that was last until now.
    if (history_->Count() > 0 && items->Count() > 0)
        items->Items(items->Count() - 1)->SetVisible(true);
    history_->Add(Path);
    auto *item = new TMenuItem(this);
    item->SetCaption(Path);
    // This handler is wired here in code because the items are made at run time; it is not in the
    // table of published methods at the end.
    item->OnClick = TNotifyEvent(this, &TsOpenDialogForm::OnHistClick);
    item->SetVisible(false);
    if (TsSkinManager *manager = sSkinProvider1 ? sSkinProvider1->SkinData()->GetSkinManager() : nullptr)
        if (auto *menus = dynamic_cast<TsSkinableMenus *>(manager->SkinableMenus.get()))
            menus->HookPopupMenu(HistMenu, true);
    items->Add(item);
}

void TsOpenDialogForm::DeleteHistMenu(TMenuItem *Item)
{
    // One index serves both lists, so it is read before either deletion. Removing an entry from
    // only one of them would shift every later item onto the wrong path.
    const int index = Item->MenuIndex();
    if (history_ && index >= 0 && index < history_->Count())
        history_->Delete(index);
    if (index >= 0)
        HistMenu->Items()->Delete(index);
}

void TsOpenDialogForm::JumpTo(const String &Path)
{
    // The box goes first, since the list is then given the folder that the box has selected. If
    // the box yields no folder, the list stays where it is.
    DriveComboBox->SetPath(Path);
    if (TekShellFolder *folder = DriveComboBox->GetFolder(DriveComboBox->ItemIndex()))
        FileListView->TreeUpdate(folder->AbsoluteID());
}

void TsOpenDialogForm::BackBtnClick(TObject *)
{
    if (!history_ || history_->Count() < 2)
        return;
    // The flag is on before JumpTo runs, so the folder change that the jump causes is not recorded
    // as a new visit.
    FlagScope jumping(historyJump_);
    // With the history A, B, C this is B, at index 3 - 2 = 1. C is then removed from the history
    // and the menu, and B's item is hidden as the current folder. Two entries remain, so Back
    // stays enabled.
    const String previous = history_->Strings(history_->Count() - 2);
    if (DriveComboBox->Path() == previous)
        return;
    TMenuItem *items = HistMenu->Items();
    DeleteHistMenu(items->Items(items->Count() - 1));
    if (items->Count() > 0)
        items->Items(items->Count() - 1)->SetVisible(false);
    JumpTo(previous);
    BackBtn->SetEnabled(history_->Count() > 1);
}

void TsOpenDialogForm::OnHistClick(TObject *Sender)
{
    auto *item = dynamic_cast<TMenuItem *>(Sender);
    if (!item)
        return;
    // Unlike Back, choosing from the menu does not cut the history: the entries after the chosen
    // folder stay.
    FlagScope jumping(historyJump_);
    const String path = DelChars(item->Caption(), '&');
    if (DriveComboBox->Path() != path)
        JumpTo(path);
}

// ---- glyphs -------------------------------------------------------------------------------------

TsOpenDialogInk OpenDialogGlyphInk(const TsSkinManager *Manager)
{
    TsOpenDialogInk ink;
    // Each early return hands out the default ink without a halo, so the caller always has
    // something to draw with.
    if (!Manager || !Manager->SkinData || !Manager->SkinData->Active)
        return ink;
    const int i = Manager->GetSkinIndex("TOOLBUTTON");
    if (!Manager->IsValidSkinIndex(i))
        return ink;
    const TsGeneralData &section = Manager->GeneralData[static_cast<std::size_t>(i)];
    // Both colours are resolved with ColorToRGB before they are compared, so a system colour and a
    // plain value that look the same count as equal and give no halo.
    ink.Ink = ColorToRGB(section.FontColor[0]);
    const TColor hot = ColorToRGB(section.HotFontColor[0]);
    if (hot != ink.Ink)
        ink.Halo = hot;
    return ink;
}

void PaintOpenDialogGlyph(TsOpenDialogGlyph Glyph, TBitmap *Target, const TsOpenDialogInk &Ink)
{
    Target->SetPixelFormat(pf24bit);
    Target->SetSize(16, 16);
    HDC dc = Target->Canvas()->Handle();
    // Everything left in this colour counts as transparent, so it fills the whole bitmap before
    // anything else is drawn.
    const COLORREF key = RGB(255, 0, 255);
    const COLORREF folder = RGB(236, 190, 80);
    const RECT all{0, 0, 16, 16};
    HBRUSH keyBrush = CreateSolidBrush(key);
    FillRect(dc, &all, keyBrush);
    DeleteObject(keyBrush);
    // FillRect leaves out the right and bottom edges: fill(1, 8, 15, 15) paints x 1 to 14 and y 8
    // to 14.
    auto fill = [&](int L, int T, int R, int B, COLORREF C) {
        HBRUSH b = CreateSolidBrush(C);
        const RECT r{L, T, R, B};
        FillRect(dc, &r, b);
        DeleteObject(b);
    };
    // The marks, moved by (DX, DY), in C.
    auto marks = [&](int DX, int DY, COLORREF C) {
        auto at = [&](std::initializer_list<POINT> Points) {
            std::vector<POINT> moved(Points);
            for (POINT &p : moved) {
                p.x += DX;
                p.y += DY;
            }
            HBRUSH b = CreateSolidBrush(C);
            // The pen has the brush's colour, so the outline belongs to the shape and the corner
            // points given are painted too, unlike the edges in fill.
            HPEN p = CreatePen(PS_SOLID, 1, C);
            HGDIOBJ ob = SelectObject(dc, b);
            HGDIOBJ op = SelectObject(dc, p);
            Polygon(dc, moved.data(), static_cast<int>(moved.size()));
            // The old objects go back into the device context before the new ones are deleted,
            // because GDI objects must not be deleted while selected.
            SelectObject(dc, ob);
            SelectObject(dc, op);
            DeleteObject(b);
            DeleteObject(p);
        };
        auto box = [&](int L, int T, int R, int B) { fill(L + DX, T + DY, R + DX, B + DY, C); };
        switch (Glyph) {
        case TsOpenDialogGlyph::Back:
            // An arrow to the left.
            at({{1, 8}, {7, 2}, {7, 6}, {14, 6}, {14, 10}, {7, 10}, {7, 14}});
            break;
        case TsOpenDialogGlyph::Up:
            // An arrow rising out of the folder.
            at({{8, 1}, {12, 5}, {10, 5}, {10, 11}, {6, 11}, {6, 5}, {4, 5}});
            break;
        case TsOpenDialogGlyph::NewFolder:
            // A star in the folder's corner.
            box(11, 1, 16, 2);
            box(13, 0, 14, 5);
            box(11, 3, 12, 4);
            box(15, 3, 16, 4);
            break;
        // Each tile is 5 pixels wide, at 2 to 6 and 9 to 13. The gap of two pixels, 7 and 8, is
        // just enough for one pixel of halo from either side.
        case TsOpenDialogGlyph::ViewStyle:
            // Four small tiles.
            for (int y : {2, 9})
                for (int x : {2, 9})
                    box(x, y, x + 5, y + 5);
            break;
        }
    };
    // The folders under the marks.
    if (Glyph == TsOpenDialogGlyph::Up) {
        fill(1, 8, 15, 15, folder);
        fill(1, 6, 7, 8, folder);
    } else if (Glyph == TsOpenDialogGlyph::NewFolder) {
        fill(1, 7, 13, 15, folder);
        fill(1, 5, 6, 7, folder);
    }
    // A TColor keeps red in its lowest byte. The default ink 0x483428 gives red 0x28, green 0x34
    // and blue 0x48.
    const auto colour = [](TColor C) {
        const TColor c = ColorToRGB(C);
        return RGB(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    };
    // The halo is the mark drawn four times, one pixel to each side, and the ink drawn last covers
    // the middle. Where a shift passes the edge of the bitmap, as with the star at x 15, the
    // excess is clipped.
    if (Ink.Halo != clNone)
        for (const auto &[dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            marks(dx, dy, colour(Ink.Halo));
    marks(0, 0, colour(Ink.Ink));
}

// ---- published ----------------------------------------------------------------------------------

static const auto RegisteredOpenDialogForm =
    RegisterClassInfo<TsOpenDialogForm, TForm>("TsOpenDialogForm")
        .Field("BackBtn", &TsOpenDialogForm::BackBtn)
        .Field("UpBtn", &TsOpenDialogForm::UpBtn)
        .Field("CreateDirBtn", &TsOpenDialogForm::CreateDirBtn)
        .Field("KindBtn", &TsOpenDialogForm::KindBtn)
        .Field("FileNameEdit", &TsOpenDialogForm::FileNameEdit)
        .Field("FileTypeBox", &TsOpenDialogForm::FileTypeBox)
        .Field("sButton1", &TsOpenDialogForm::sButton1)
        .Field("sButton2", &TsOpenDialogForm::sButton2)
        .Field("BtnHelp", &TsOpenDialogForm::BtnHelp)
        .Field("PopupMenu1", &TsOpenDialogForm::PopupMenu1)
        .Field("Icons2", &TsOpenDialogForm::Icons2)
        .Field("List1", &TsOpenDialogForm::List1)
        .Field("Smallicons1", &TsOpenDialogForm::Smallicons1)
        .Field("Icons1", &TsOpenDialogForm::Icons1)
        .Field("HistMenu", &TsOpenDialogForm::HistMenu)
        .Field("CheckBoxReadOnly", &TsOpenDialogForm::CheckBoxReadOnly)
        .Field("FileListView", &TsOpenDialogForm::FileListView)
        .Field("DriveComboBox", &TsOpenDialogForm::DriveComboBox)
        .Field("ActionList1", &TsOpenDialogForm::ActionList1)
        .Field("ActionOk", &TsOpenDialogForm::ActionOk)
        .Field("ActionCancel", &TsOpenDialogForm::ActionCancel)
        .Field("sSkinProvider1", &TsOpenDialogForm::sSkinProvider1)
        .Method("FormCreate", &TsOpenDialogForm::FormCreate)
        .Method("FormShow", &TsOpenDialogForm::FormShow)
        .Method("FormClose", &TsOpenDialogForm::FormClose)
        .Method("FormCloseQuery", &TsOpenDialogForm::FormCloseQuery)
        .Method("FormDestroy", &TsOpenDialogForm::FormDestroy)
        .Method("sButton1Click", &TsOpenDialogForm::sButton1Click)
        .Method("sButton2Click", &TsOpenDialogForm::sButton2Click)
        .Method("BtnHelpClick", &TsOpenDialogForm::BtnHelpClick)
        .Method("UpBtnClick", &TsOpenDialogForm::UpBtnClick)
        .Method("CreateDirBtnClick", &TsOpenDialogForm::CreateDirBtnClick)
        .Method("BackBtnClick", &TsOpenDialogForm::BackBtnClick)
        .Method("DriveComboBoxChange", &TsOpenDialogForm::DriveComboBoxChange)
        .Method("FileTypeBoxChange", &TsOpenDialogForm::FileTypeBoxChange)
        .Method("FileListViewChange", &TsOpenDialogForm::FileListViewChange)
        .Method("FileListViewDblClick", &TsOpenDialogForm::FileListViewDblClick)
        .Method("List1Click", &TsOpenDialogForm::List1Click)
        .Method("Icons1Click", &TsOpenDialogForm::Icons1Click)
        .Method("Icons2Click", &TsOpenDialogForm::Icons2Click)
        .Method("Smallicons1Click", &TsOpenDialogForm::Smallicons1Click)
        .Method("KindBtnClick", &TsOpenDialogForm::KindBtnClick);
// Only the class name and its base are registered, as the class adds no fields or methods to
// publish.
static const auto RegisteredSkinOpenDialog = RegisterClassInfo<TsSkinOpenDialog, TOpenDialog>("TsSkinOpenDialog");
