/*
 * Ties the main window's controls to the file list, the registry and two background threads. Added
 * files become records that the form owns, while a list entry carries only a pointer to its
 * record. The conversion thread stores a task key in the record and writes the task under it; the
 * polling thread reads the progress back from that key and updates the entry's caption. Both
 * threads reach controls and records through TThread::Synchronize and look there whether MainForm
 * still exists, since the form can go while they run.
 */
#include "Mainform.h"

#include <atomic>

#include "Aboutform.h"
#include "Convert.h"
#include "Registry.h"
#include "SysUtils.h"
#include "TypInfo.h"

TMainForm *MainForm = nullptr;

namespace {
// Incremented before use, so the first form gets serial 1 and 0 is left to mean no form, as
// ProgressPollThread takes it.
std::atomic<unsigned> LastSerial{0};
} // namespace

// ---- Registry -------------------------------------------------------------------

String RegReadString(const String &KeyPath, const String &Name)
{
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_CURRENT_USER);
    // Opens without creating. A record gets its task key before ConvertOneFile writes the first
    // value, so a poll can come too early; the failed open then reads as an empty string.
    if (!registry.OpenKeyReadOnly(KeyPath))
        return String();
    try {
        return registry.ReadString(Name);
    } catch (const ERegistryException &) {
        return String(); // a value that is not text shows as nothing
    }
}

namespace {
// Opens KeyPath for writing, creating it and its parents; raises when it can't.
void OpenForWriting(TRegistry &Registry, const String &KeyPath)
{
    Registry.SetRootKey(HKEY_CURRENT_USER);
    if (!Registry.OpenKey(KeyPath, true))
        throw ERegistryException("Failed to open key '" + KeyPath + "'");
}
} // namespace

// A key that can't be opened raises. On the run thread the exception leaves ConvertOneFile and is
// caught in ConvertAllThread, so the encoder is not started for that task.
void RegWriteString(const String &KeyPath, const String &Name, const String &Value)
{
    TRegistry registry;
    OpenForWriting(registry, KeyPath);
    registry.WriteString(Name, Value);
}

void RegWriteInteger(const String &KeyPath, const String &Name, int Value)
{
    TRegistry registry;
    OpenForWriting(registry, KeyPath);
    registry.WriteInteger(Name, Value);
}

String ReadSetting(const String &Name) { return RegReadString(ProductKey, Name); }

void WriteSetting(const String &Name, const String &Value) { RegWriteString(ProductKey, Name, Value); }

// ---- The form ---------------------------------------------------------------------

TMainForm::TMainForm(TComponent *AOwner) : TForm(AOwner), serial_(++LastSerial) {}

TMainForm::~TMainForm()
{
    // Cleared only when it still names this form, so destroying one form does not hide another
    // that has taken its place.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::FormCreate(TObject *)
{
    sDirectoryEdit1->SetText(ReadSetting("OutputFolder"));
    LoadEncodingProfiles();
    SetCaption("Video converter");
}

void TMainForm::FormShow(TObject *)
{
    DWORD id = 0;
    // Closing the handle does not end the thread, which runs until updateInfo returns false for
    // the serial it took at its start.
    if (HANDLE thread = BeginThread(nullptr, 0, ProgressPollThread, nullptr, 0, id))
        CloseHandle(thread);
}

void TMainForm::LoadEncodingProfiles()
{
    for (const TEncodingProfileRow &row : EncodingProfileTable) {
        // profiles_ owns the object and the box keeps its bare address, which ConvertOneFile casts
        // back. Growth of profiles_ moves the owners, not the objects, so the addresses stay good.
        profiles_.emplace_back(NewEncodingProfile(row.Name, row.Extension, row.VideoCodec,
                                                  row.VideoBitrate, row.AudioCodec, row.Size));
        sComboBox1->AddItem(row.Name, profiles_.back().get());
    }
    // With a negative index ConvertOneFile would return before writing a task, so the first
    // profile is chosen at once.
    sComboBox1->SetItemIndex(0);
}

void TMainForm::AddSourceFile(const String &Path)
{
    auto record = std::make_unique<CTaskRecord>();
    record->SourcePath = Path;
    record->FileName = FileNamePart(Path);
    // The list takes the raw address before the move below empties record; the object itself stays
    // where it is.
    sListView1->AddItem(record->SourcePath, record.get());
    records_.push_back(std::move(record));
}

void TMainForm::AddFiles1Click(TObject *)
{
    // The dialog empties its list each time it opens: a cancelled dialog adds
    // nothing. It leaves the current folder alone, which the relative help
    // file name depends on.
    sOpenDialog1->Execute();
    TStrings *files = sOpenDialog1->Files();
    for (int i = 0; i < files->Count(); ++i)
        AddSourceFile(files->Strings(i));
}

void TMainForm::sButton1Click(TObject *Sender) { AddFiles1Click(Sender); }

void TMainForm::Addfiles2Click(TObject *Sender) { AddFiles1Click(Sender); }

void TMainForm::AddDirectory1Click(TObject *)
{
    if (!sPathDialog2->Execute())
        return;
    AddFolder(sPathDialog2->Path);
}

void TMainForm::AddFolder(const String &Folder)
{
    TScreenCursorScope wait;
    // Every file directly in the folder, in name order.
    const String folder = IncludeTrailingPathDelimiter(Folder);
    TStringList names;
    TSearchRec found;
    // For the folder "C:\clips" the search is "C:\clips\*", and a found "a.avi" is later added as
    // "C:\clips\a.avi". FindClose runs only after a successful FindFirst, when there is a search
    // to end.
    if (FindFirst(folder + "*", faReadOnly | faArchive, found) == 0) {
        do {
            if (!(found.Attr & faDirectory))
                names.Add(found.Name);
        } while (FindNext(found) == 0);
        FindClose(found);
    }
    names.Sort();
    // One batch: the list is held from repainting while it fills, and shows
    // them all at once at the end.
    records_.reserve(records_.size() + std::size_t(names.Count()));
    WithUpdate(sListView1->Items(), [&] {
        for (int i = 0; i < names.Count(); ++i)
            AddSourceFile(folder + names.Strings(i));
    });
}

// Removes list entries only; records_ is left as it is, so an address updateInfo copied earlier is
// not reused by a newer record.
void TMainForm::sButton2Click(TObject *) { sListView1->DeleteSelected(); }

void TMainForm::sListView1KeyDown(TObject *Sender, Word &Key, TShiftState)
{
    if (Key == VK_DELETE)
        sButton2Click(Sender);
}

void TMainForm::sButton4Click(TObject *)
{
    DWORD id = 0;
    // The run goes on after its handle is closed. ConvertAllThread enables the start controls
    // again at its end, after a failed step too.
    if (HANDLE thread = BeginThread(nullptr, 0, ConvertAllThread, nullptr, 0, id))
        CloseHandle(thread);
}

void TMainForm::Startconversion1Click(TObject *Sender) { sButton4Click(Sender); }

// Stored on each change for FormCreate to load at the next start. A run takes its folder from the
// edit control, not from this setting.
void TMainForm::sDirectoryEdit1Change(TObject *)
{
    WriteSetting("OutputFolder", sDirectoryEdit1->Text());
}

void TMainForm::Exit1Click(TObject *) { Close(); }

void TMainForm::opics1Click(TObject *) { Application->HelpContext(1); }

void TMainForm::License1Click(TObject *) { Application->HelpContext(7); }

void TMainForm::About1Click(TObject *) { AboutForm->Show(); }

// Both controls lead to sButton4Click, so they are switched together.
void TMainForm::SetStartControlsEnabled(bool Enabled)
{
    sButton4->SetEnabled(Enabled);
    Startconversion1->SetEnabled(Enabled);
}

namespace {
// What the poll thread needs of one entry, copied on the UI thread.
struct TEntryProgress {
    CTaskRecord *Record;
    String TaskKey;
    String Caption;
};
} // namespace

// Returns false only when the form with FormSerial is gone, which ends ProgressPollThread; having
// no entry to refresh still returns true.
bool TMainForm::updateInfo(unsigned FormSerial)
{
    // The list and the records are read on the UI thread, where entries are
    // added and removed and task keys are set; the registry is read here; the
    // new captions go back to the UI thread, each to the entry that still
    // carries its record, wherever it is now.
    const unsigned serial = FormSerial;
    bool alive = true;
    std::vector<TEntryProgress> entries;
    TThread::Synchronize(nullptr, [&] {
        if (!MainForm || MainForm->Serial() != serial) {
            alive = false;
            return;
        }
        TListItems *items = MainForm->sListView1->Items();
        for (int i = 0; i < items->Count(); ++i) {
            auto *record = static_cast<CTaskRecord *>(items->Item(i)->Data());
            if (record && !record->TaskKey.empty())
                entries.push_back({record, record->TaskKey, record->SourcePath + " - "});
        }
    });
    if (!alive)
        return false;
    if (entries.empty())
        return true;
    // The path "C:\a.avi" with "42" stored in percent gives "C:\a.avi - 42"; when nothing can be
    // read it stays "C:\a.avi - ".
    for (TEntryProgress &e : entries)
        e.Caption += RegReadString(e.TaskKey, "percent");
    TThread::Synchronize(nullptr, [&] {
        if (!MainForm || MainForm->Serial() != serial)
            return;
        TListItems *items = MainForm->sListView1->Items();
        for (int i = 0; i < items->Count(); ++i) {
            TListItem *item = items->Item(i);
            auto *record = static_cast<CTaskRecord *>(item->Data());
            // The address is compared first, so an entry without a record matches nothing and its
            // null pointer is not followed. An unchanged caption is not set again.
            for (const TEntryProgress &e : entries)
                // A newer run may have given the record a new key meanwhile.
                if (e.Record == record && record->TaskKey == e.TaskKey &&
                    item->Caption() != e.Caption)
                    item->SetCaption(e.Caption);
        }
    });
    return true;
}

// Built during static initialisation, before WinMain creates the form; each text name is paired
// with a member of TMainForm.
static const auto RegisteredMainForm =
    RegisterClassInfo<TMainForm, TForm>("TMainForm")
        .Field("sSkinManager1", &TMainForm::sSkinManager1)
        .Field("sLabel1", &TMainForm::sLabel1)
        .Field("sLabel2", &TMainForm::sLabel2)
        .Field("sLabel3", &TMainForm::sLabel3)
        .Field("sLabel4", &TMainForm::sLabel4)
        .Field("sLabel5", &TMainForm::sLabel5)
        .Field("sListView1", &TMainForm::sListView1)
        .Field("sComboBox1", &TMainForm::sComboBox1)
        .Field("sComboBox2", &TMainForm::sComboBox2)
        .Field("sComboBox3", &TMainForm::sComboBox3)
        .Field("sMemo1", &TMainForm::sMemo1)
        .Field("sDirectoryEdit1", &TMainForm::sDirectoryEdit1)
        .Field("sButton1", &TMainForm::sButton1)
        .Field("sButton2", &TMainForm::sButton2)
        .Field("sButton4", &TMainForm::sButton4)
        .Field("sButton5", &TMainForm::sButton5)
        .Field("sButton6", &TMainForm::sButton6)
        .Field("MainMenu1", &TMainForm::MainMenu1)
        .Field("File1", &TMainForm::File1)
        .Field("Addfiles2", &TMainForm::Addfiles2)
        .Field("Startconversion1", &TMainForm::Startconversion1)
        .Field("N1", &TMainForm::N1)
        .Field("Exit1", &TMainForm::Exit1)
        .Field("Help1", &TMainForm::Help1)
        .Field("opics1", &TMainForm::opics1)
        .Field("License1", &TMainForm::License1)
        .Field("N2", &TMainForm::N2)
        .Field("About1", &TMainForm::About1)
        .Field("addPopupMenu", &TMainForm::addPopupMenu)
        .Field("AddDirectory1", &TMainForm::AddDirectory1)
        .Field("AddFiles1", &TMainForm::AddFiles1)
        .Field("sOpenDialog1", &TMainForm::sOpenDialog1)
        .Field("sPathDialog2", &TMainForm::sPathDialog2)
        .Field("sPathDialog1", &TMainForm::sPathDialog1)
        .Field("sHintManager1", &TMainForm::sHintManager1)
        .Method("FormCreate", &TMainForm::FormCreate)
        .Method("FormShow", &TMainForm::FormShow)
        .Method("AddFiles1Click", &TMainForm::AddFiles1Click)
        .Method("sButton1Click", &TMainForm::sButton1Click)
        .Method("Addfiles2Click", &TMainForm::Addfiles2Click)
        .Method("AddDirectory1Click", &TMainForm::AddDirectory1Click)
        .Method("sButton2Click", &TMainForm::sButton2Click)
        .Method("sListView1KeyDown", &TMainForm::sListView1KeyDown)
        .Method("sButton4Click", &TMainForm::sButton4Click)
        .Method("Startconversion1Click", &TMainForm::Startconversion1Click)
        .Method("sDirectoryEdit1Change", &TMainForm::sDirectoryEdit1Change)
        .Method("Exit1Click", &TMainForm::Exit1Click)
        .Method("opics1Click", &TMainForm::opics1Click)
        .Method("License1Click", &TMainForm::License1Click)
        .Method("About1Click", &TMainForm::About1Click);
