// sTooledit: the edits with a browse button. TsFileDirEdit takes files
// dropped from the shell; TsFilenameEdit's button runs an open or save
// dialog; TsDirectoryEdit's button runs the library's folder picker while
// the edit is skinned and the system's folder browser otherwise.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstddef>
#include <vector>
#include "Dialogs.h"
#include "sConst.h"
#include "sCustomComboEdit.h"
#include "sDialogs.h"
// The date edit.
#include "sTooledit_Date.h"

// The file names of a dropped-files block (a DROPFILES header, then the
// names, ANSI or wide, each ended by a NUL, the list by one more) of Size
// bytes; wide names are converted to the ANSI code page. False, and no
// names, when the block is shorter than its header, the list starts outside
// it, or a name or the list does not end inside it.
bool DroppedFileNames(const void *Block, std::size_t Size, std::vector<String> &Names);

// What the file and folder edits share: dropped files and the flag that
// lets several of them (or several chosen files or folders) be taken.
class TsFileDirEdit : public TsCustomComboEdit {
    using Inherited = TsCustomComboEdit;

public:
    DECLARE_CLASSNAME(TsFileDirEdit)
    explicit TsFileDirEdit(TComponent *AOwner);

    // The window takes files dropped from the shell (never while designing).
    bool AcceptFiles() const { return acceptFiles_; }
    void SetAcceptFiles(bool Value);
    // Raised after dropped files were taken over.
    TNotifyEvent OnDropFiles;

    virtual String GetLongName() = 0;
    virtual String GetShortName() = 0;
    // Takes one dropped (or chosen) name.
    virtual void ReceptFileDir(const String &Name) = 0;
    // Forgets the names taken so far.
    virtual void ClearFileList() {}

    void CreateHandle() override;
    void DestroyWindowHandle() override;
    void WndProc(TMessage &Message) override;

protected:
    bool MultipleEntries() const { return multipleEntries_; }
    void SetMultipleEntries(bool Value) { multipleEntries_ = Value; }

private:
    // The files of a WM_DROPFILES: the first, or all with multiple entries,
    // handed to ReceptFileDir in drop order; the drop is always finished.
    void DropFiles(HDROP Drop);

    bool acceptFiles_ = false;
    bool multipleEntries_ = false;
};

enum TFileDialogKind { dkOpen, dkSave };
enum TFileEditStyle { fsEdit, fsComboBox };

// A file-name field.
class TsFilenameEdit : public TsFileDirEdit {
    using Inherited = TsFileDirEdit;

public:
    DECLARE_CLASSNAME(TsFilenameEdit)
    explicit TsFilenameEdit(TComponent *AOwner);
    ~TsFilenameEdit() override;

    // ---- published
    TFileDialogKind DialogKind() const { return dialogKind_; }
    // A new kind makes a new dialog that keeps the old one's settings.
    void SetDialogKind(TFileDialogKind Value);
    // The text. A non-empty name that is not a valid file name raises
    // "Invalid file name" and leaves the text as it was.
    String FileName() { return Text(); }
    void SetFileName(const String &Value);
    String DefaultExt() const { return dialog_->DefaultExt(); }
    void SetDefaultExt(const String &Value) { dialog_->SetDefaultExt(Value); }
    String Filter() const { return dialog_->Filter(); }
    void SetFilter(const String &Value) { dialog_->SetFilter(Value); }
    int FilterIndex() const { return dialog_->FilterIndex(); }
    void SetFilterIndex(int Value) { dialog_->SetFilterIndex(Value); }
    String InitialDir() const { return dialog_->InitialDir(); }
    void SetInitialDir(const String &Value) { dialog_->SetInitialDir(Value); }
    TStrings *HistoryList() const { return historyList_.get(); }
    void SetHistoryList(TStrings *Value) { historyList_->Assign(Value); }
    TOpenOptions DialogOptions() const { return dialog_->Options(); }
    // Multiple entries follow ofAllowMultiSelect.
    void SetDialogOptions(TOpenOptions Value);
    String DialogTitle() const { return dialog_->Title(); }
    void SetDialogTitle(const String &Value) { dialog_->SetTitle(Value); }
    TFileEditStyle FileEditStyle() const { return fileEditStyle_; }
    void SetFileEditStyle(TFileEditStyle Value) { fileEditStyle_ = Value; }

    // The files the dialog (or a drop) chose.
    TStrings *DialogFiles() const { return dialog_->Files(); }
    TOpenDialog *Dialog() const { return dialog_; }
    String LongName() { return FileName(); }
    String ShortName() { return FileName(); }

    String GetLongName() override { return FileName(); }
    String GetShortName() override { return FileName(); }
    void ReceptFileDir(const String &Name) override;
    void ClearFileList() override;
    // The dialog opened on the text's folder and name; an accepted name
    // becomes the text.
    void ButtonClick() override;

private:
    void CreateEditDialog();

    TFileDialogKind dialogKind_ = dkOpen;
    TFileEditStyle fileEditStyle_ = fsEdit;
    TOpenDialog *dialog_ = nullptr; // owned as a component of the edit
    std::unique_ptr<TStringList> historyList_;
};

// Runs the library's folder picker for a skinned folder edit: Folder holds
// the start folder (empty for the root) and receives the chosen one; true
// when the user accepted. The picker lives with the dialogs (ekPathDialog),
// which sets this when it is linked in; while it is nullptr a skinned edit
// asks the system's browser.
using TsDirectoryPickerProc = bool (*)(const TekRoot &Root, bool AllowCreate, String &Folder);
extern TsDirectoryPickerProc DirectoryPicker;

// A folder field; the converter's output folder is one.
class TsDirectoryEdit : public TsFileDirEdit {
    using Inherited = TsFileDirEdit;

public:
    DECLARE_CLASSNAME(TsDirectoryEdit)
    explicit TsDirectoryEdit(TComponent *AOwner);

    // ---- published
    // Only sdAllowCreate is read: it offers the picker's create button.
    TSelectDirOpts DialogOptions = {sdAllowCreate, sdPerformCreate, sdPrompt};
    // The folder offered when the text is empty; each choice updates it.
    String InitialDir;
    // The text holds several folders separated by ";".
    bool MultipleDirs = false;
    // When false, opening a picker makes the offered folder the process's
    // current directory.
    bool NoChangeDir = false;
    // The picker's root: a root-folder name or a path.
    TekRoot Root = "rfDesktop";

    // The text in long-path (short 8.3) form: each component converted; with
    // MultipleDirs each ";"-separated folder converted and the non-empty
    // ones joined with ";". An empty text gives "".
    String GetLongName() override;
    String GetShortName() override;
    // An existing file gives its folder, anything else is taken as it is;
    // with MultipleDirs it is added to a text that is not empty.
    void ReceptFileDir(const String &Name) override;
    // The picker (or browser) opened on the text's folder, or InitialDir.
    void ButtonClick() override;

protected:
    // The library's own folder picker, for a skinned edit: Folder holds the
    // start folder (empty for the root) and receives the chosen one; true
    // when the user accepted.
    virtual bool RunSkinnedPicker(String &Folder);
    // The system's folder browser, likewise.
    virtual bool RunSystemBrowser(String &Folder);
};
