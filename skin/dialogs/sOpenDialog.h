// sOpenDialog: the library's own skinned file-open window. A folder combo
// box, a shell list of the folder's contents, a file-name edit, a file-type
// box, Open, Cancel and Help, a back button with a drop-down history of the
// folders visited, an up button, a new-folder button and a view-style button
// with its menu. It works on behalf of an open-dialog component: it reads that
// component's Options, DefaultExt, HelpContext and Files, writes its FileName
// and Files, and fires its events with the form as sender.
//
// Nothing in the library creates the form: whoever shows it sets the dialog
// component (SetDialog), fills the type box's Filter, chooses the start
// folder, the list's MultiSelect and the caption, then runs ShowModal.
#pragma once
#include <memory>
#include "ComCtrls.h"
#include "Dialogs.h"
#include "Forms.h"

class TsSpeedButton;
class TsEdit;
class TsFilterComboBox;
class TsButton;
class TsCheckBox;
class TsDlgShellListView;
class TsShellComboBox;
class TsSkinProvider;
class TPopupMenu;
class TMenuItem;
class TActionList;
class TAction;

class TsOpenDialogForm : public TForm {
public:
    DECLARE_CLASSNAME(TsOpenDialogForm)
    explicit TsOpenDialogForm(TComponent *AOwner);
    ~TsOpenDialogForm() override;

    TsSpeedButton *BackBtn = nullptr;
    TsSpeedButton *UpBtn = nullptr;
    TsSpeedButton *CreateDirBtn = nullptr;
    TsSpeedButton *KindBtn = nullptr;
    TsEdit *FileNameEdit = nullptr;
    TsFilterComboBox *FileTypeBox = nullptr;
    TsButton *sButton1 = nullptr; // Open
    TsButton *sButton2 = nullptr; // Cancel
    TsButton *BtnHelp = nullptr;
    TPopupMenu *PopupMenu1 = nullptr;
    TMenuItem *Icons2 = nullptr;      // "Icons"
    TMenuItem *List1 = nullptr;       // "List"
    TMenuItem *Smallicons1 = nullptr; // "Small icons"
    TMenuItem *Icons1 = nullptr;      // "Details"
    TPopupMenu *HistMenu = nullptr;
    TsCheckBox *CheckBoxReadOnly = nullptr;
    TsDlgShellListView *FileListView = nullptr;
    TsShellComboBox *DriveComboBox = nullptr;
    TActionList *ActionList1 = nullptr;
    TAction *ActionOk = nullptr;
    TAction *ActionCancel = nullptr;
    TsSkinProvider *sSkinProvider1 = nullptr;

    // ---- what the creator sets and reads
    // The component the form works for (not owned).
    TOpenDialog *Dialog() const { return dialog_; }
    void SetDialog(TOpenDialog *Value) { dialog_ = Value; }
    // The result of Open: the chosen file's full name.
    const String &FileName() const { return fileName_; }
    // When not 0, the list is laid out this wide when the form shows.
    int ListWidth = 0;
    // ".zip" files count as folders.
    bool OpenZipFiles = false;
    // The folders visited, oldest first; nullptr until the first.
    TStringList *History() const { return history_.get(); }

    // Texts from the library's string table.
    void InitLngCaptions();

    // ---- handlers, wired by the form description
    void FormCreate(TObject *Sender);
    void FormShow(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void FormCloseQuery(TObject *Sender, bool &CanClose);
    void FormDestroy(TObject *Sender);
    void sButton1Click(TObject *Sender);
    void sButton2Click(TObject *Sender);
    void BtnHelpClick(TObject *Sender);
    void UpBtnClick(TObject *Sender);
    void CreateDirBtnClick(TObject *Sender);
    void BackBtnClick(TObject *Sender);
    void OnHistClick(TObject *Sender);
    void DriveComboBoxChange(TObject *Sender);
    void FileTypeBoxChange(TObject *Sender);
    void FileListViewChange(TObject *Sender, TListItem *Item, TItemChange Change);
    void FileListViewDblClick(TObject *Sender);
    void List1Click(TObject *Sender);
    void Icons1Click(TObject *Sender);
    void Icons2Click(TObject *Sender);
    void Smallicons1Click(TObject *Sender);
    void KindBtnClick(TObject *Sender);

    // ---- the history of folders
    void AddPathToHistory(const String &Path);
    void AddNewHist(const String &Path);
    void DeleteHistMenu(TMenuItem *Item);
    void FolderChanged();

private:
    // The list is editing a label: the edit is cancelled, the form stays open.
    bool CancelLabelEdit();
    void SetViewStyle(int Style, TMenuItem *Checked);
    // Shows Path in the folder box and the list, as a jump of the history.
    void JumpTo(const String &Path);

    TOpenDialog *dialog_ = nullptr;
    String fileName_;
    std::unique_ptr<TStringList> history_;
    // On while a folder is chosen from the history: such folders are not
    // recorded. One per form, so two dialogs never share it.
    bool historyJump_ = false;
};

// A component class on the framework's open dialog with nothing of its own.
class TsSkinOpenDialog : public TOpenDialog {
public:
    DECLARE_CLASSNAME(TsSkinOpenDialog)
    using TOpenDialog::TOpenDialog;
};

class TsSkinManager;

// The glyphs of the form's four tool buttons (back, up, new folder, view
// style): 16 x 16 on the transparent magenta.
enum class TsOpenDialogGlyph { Back, Up, NewFolder, ViewStyle };
// What the marks of the glyphs (arrows, star, tiles) are drawn in: Ink, and
// around them a one-pixel Halo (clNone: none).
struct TsOpenDialogInk {
    TColor Ink = 0x483428;
    TColor Halo = clNone;
};
// The ink of the skin's tool buttons (their text colour) with a halo of their
// hot text colour where the two differ, so that a mark reads on a button's
// normal and hot face alike; the dark ink alone without an active skin.
TsOpenDialogInk OpenDialogGlyphInk(const TsSkinManager *Manager);
void PaintOpenDialogGlyph(TsOpenDialogGlyph Glyph, TBitmap *Target, const TsOpenDialogInk &Ink = {});
