// Mainform: the converter's main form. It holds the list of source files, the
// profile box, the output-folder edit, the Add, Remove and Start buttons and
// the menus, keeps the output folder in the registry and shows each listed
// file's progress as the encoder reports it.
#pragma once
#include <memory>
#include <vector>

#include "Forms.h"
#include "Menus.h"
#include "sButton.h"
#include "sComboBox.h"
#include "sDialogs.h"
#include "sHintManager.h"
#include "sLabel.h"
#include "sListView.h"
#include "sMemo.h"
#include "sSkinManager.h"
#include "sTooledit.h"

class CEncodingProfile;

// One per list entry, hung on the entry's Data. Records live as long as the
// form: removing an entry does not free its record.
class CTaskRecord : public TObject {
public:
    DECLARE_CLASSNAME(CTaskRecord)
    String TaskKey;    // the task key's path under HKEY_CURRENT_USER; empty until converted
    String SourcePath; // the source file as the open dialog returned it
    String FileName;   // its file-name part
};

class TMainForm : public TForm {
public:
    DECLARE_CLASSNAME(TMainForm)
    explicit TMainForm(TComponent *AOwner);
    ~TMainForm() override;

    TsSkinManager *sSkinManager1 = nullptr;
    TsLabel *sLabel1 = nullptr;
    TsLabel *sLabel2 = nullptr;
    TsLabel *sLabel3 = nullptr;
    TsLabel *sLabel4 = nullptr;
    TsLabel *sLabel5 = nullptr;
    TsListView *sListView1 = nullptr;
    TsComboBox *sComboBox1 = nullptr;
    TsComboBox *sComboBox2 = nullptr;
    TsComboBox *sComboBox3 = nullptr;
    TsMemo *sMemo1 = nullptr;
    TsDirectoryEdit *sDirectoryEdit1 = nullptr;
    TsButton *sButton1 = nullptr;
    TsButton *sButton2 = nullptr;
    TsButton *sButton4 = nullptr;
    TsButton *sButton5 = nullptr;
    TsButton *sButton6 = nullptr;
    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *File1 = nullptr;
    TMenuItem *Addfiles2 = nullptr;
    TMenuItem *Startconversion1 = nullptr;
    TMenuItem *N1 = nullptr;
    TMenuItem *Exit1 = nullptr;
    TMenuItem *Help1 = nullptr;
    TMenuItem *opics1 = nullptr;
    TMenuItem *License1 = nullptr;
    TMenuItem *N2 = nullptr;
    TMenuItem *About1 = nullptr;
    TPopupMenu *addPopupMenu = nullptr;
    TMenuItem *AddDirectory1 = nullptr;
    TMenuItem *AddFiles1 = nullptr;
    TsOpenDialog *sOpenDialog1 = nullptr;
    TsPathDialog *sPathDialog2 = nullptr;
    TsPathDialog *sPathDialog1 = nullptr;
    TsHintManager *sHintManager1 = nullptr;

    // Handlers, wired by the form description.
    void FormCreate(TObject *Sender);
    void FormShow(TObject *Sender);
    void AddFiles1Click(TObject *Sender);
    void sButton1Click(TObject *Sender);
    void Addfiles2Click(TObject *Sender);
    void AddDirectory1Click(TObject *Sender);
    void sButton2Click(TObject *Sender);
    void sListView1KeyDown(TObject *Sender, Word &Key, TShiftState Shift);
    void sButton4Click(TObject *Sender);
    void Startconversion1Click(TObject *Sender);
    void sDirectoryEdit1Change(TObject *Sender);
    void Exit1Click(TObject *Sender);
    void opics1Click(TObject *Sender);
    void License1Click(TObject *Sender);
    void About1Click(TObject *Sender);

    // Fills the profile box with the six profiles and selects the first.
    void LoadEncodingProfiles();
    // Called by the poll thread: refreshes the caption of every entry whose
    // conversion has started to its source path, " - " and its task's
    // "percent". FormSerial names the form the thread serves; answers false
    // once that form is gone.
    static bool updateInfo(unsigned FormSerial);

    // Adds one source file to the list (a new record).
    void AddSourceFile(const String &Path);
    // Adds every file directly in Folder, in name order, in one batch under
    // the wait cursor ("Add folder" once a folder is chosen).
    void AddFolder(const String &Folder);
    // Enables or disables Start and "Start conversion" (UI thread).
    void SetStartControlsEnabled(bool Enabled);
    // A number that no other main form of this process has had; the worker
    // threads use it to tell that the form they serve still exists.
    unsigned Serial() const { return serial_; }

private:
    std::vector<std::unique_ptr<CTaskRecord>> records_;
    std::vector<std::unique_ptr<CEncodingProfile>> profiles_;
    unsigned serial_;
};

extern TMainForm *MainForm;

// Registry access under HKEY_CURRENT_USER; each call uses its own registry
// object. A missing key or value (or one that is not text) reads as "";
// a failed write raises ERegistryException.
String RegReadString(const String &KeyPath, const String &Name);
void RegWriteString(const String &KeyPath, const String &Name, const String &Value);
void RegWriteInteger(const String &KeyPath, const String &Name, int Value);
// The application's settings, kept under the product key.
String ReadSetting(const String &Name);
void WriteSetting(const String &Name, const String &Value);
