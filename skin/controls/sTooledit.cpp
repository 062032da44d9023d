/*
 * Fills the text of the file and folder edits from a browse button or from files dropped by the
 * shell. A drop enters at WndProc, is turned into checked names by DroppedFileNames, and goes name
 * by name to ReceptFileDir, which each edit answers in its own way. The file edit keeps its
 * settings and file list inside the dialog object, so that object is made in the constructor and
 * replaced when the kind changes. The folder edit works out a start folder at each click and then
 * chooses between two browsers. The static objects in the last part register the published
 * properties at program start.
 */
#include "sTooledit.h"

#include <shlobj.h>
#include <cstring>
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekUtils.h"

// ---- Dropped files ----------------------------------------------------------------------

namespace {

// The names of a list of Size bytes of characters C: each ended by a NUL,
// the list by an empty name. False when anything ends outside the list.
template <class C> bool ReadNameList(const std::uint8_t *List, std::size_t Size, std::vector<std::basic_string<C>> &Out)
{
    // Sizes are counted in characters, so an odd last byte of a wide list is left out. With the
    // char bytes A, NUL, B, NUL, NUL the loop takes A at 0, then B at 2, and at 4 finds end equal
    // to i, which ends the list. A list that begins with a NUL is valid and gives no names.
    const std::size_t count = Size / sizeof(C);
    std::size_t i = 0;
    for (;;) {
        std::size_t end = i;
        C c{};
        for (; end < count; ++end) {
            // Copied through memcpy because the list's offset need not be aligned for wchar_t.
            std::memcpy(&c, List + end * sizeof(C), sizeof(C));
            if (c == C(0))
                break;
        }
        if (end >= count)
            return false; // a name, or the list, runs off the block
        if (end == i)
            return true; // the empty name that ends the list
        std::basic_string<C> name(end - i, C(0));
        std::memcpy(name.data(), List + i * sizeof(C), (end - i) * sizeof(C));
        Out.push_back(std::move(name));
        i = end + 1;
    }
}

String FromWide(const std::wstring &W)
{
    // The first call only measures. The length passed leaves out the closing NUL, so n counts just
    // the characters of the result. An empty name or a failed conversion gives an empty String.
    const int n = WideCharToMultiByte(CP_ACP, 0, W.c_str(), int(W.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return String();
    String s(std::size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, W.c_str(), int(W.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Releases a drop at the end of its handling, whatever happens.
class TDropGuard {
public:
    explicit TDropGuard(HDROP Drop) : drop_(Drop) {}
    ~TDropGuard() { DragFinish(drop_); }
    // A copy would finish the same drop twice.
    TDropGuard(const TDropGuard &) = delete;
    TDropGuard &operator=(const TDropGuard &) = delete;

private:
    HDROP drop_;
};

// The locked bytes of a global memory block, unlocked at the end of the scope.
class TGlobalLock {
public:
    // A block that cannot be locked gives a null Data and a Size of 0, which DroppedFileNames
    // turns down; the destructor then has nothing to unlock.
    explicit TGlobalLock(HGLOBAL Mem) : mem_(Mem), data_(Mem ? GlobalLock(Mem) : nullptr) {}
    ~TGlobalLock()
    {
        if (data_)
            GlobalUnlock(mem_);
    }
    TGlobalLock(const TGlobalLock &) = delete;
    TGlobalLock &operator=(const TGlobalLock &) = delete;
    const void *Data() const { return data_; }
    std::size_t Size() const { return data_ ? GlobalSize(mem_) : 0; }

private:
    HGLOBAL mem_;
    void *data_;
};

} // namespace

bool DroppedFileNames(const void *Block, std::size_t Size, std::vector<String> &Names)
{
    Names.clear();
    if (!Block || Size < sizeof(DROPFILES))
        return false;
    DROPFILES header;
    std::memcpy(&header, Block, sizeof(header));
    // The list must start behind the header and leave at least one byte. With the 20-byte header
    // and a block of 30 bytes, offsets 20 to 29 pass, and offset 20 leaves a list of 10 bytes.
    if (header.pFiles < sizeof(DROPFILES) || header.pFiles >= Size)
        return false;
    const auto *list = static_cast<const std::uint8_t *>(Block) + header.pFiles;
    const std::size_t listSize = Size - header.pFiles;
    if (header.fWide) {
        // Wide names are gathered apart and converted once the whole list has been read, so a
        // broken list leaves Names empty. The ANSI branch reads straight into Names and therefore
        // has to clear it on failure.
        std::vector<std::wstring> wide;
        if (!ReadNameList<wchar_t>(list, listSize, wide))
            return false;
        for (const std::wstring &w : wide)
            Names.push_back(FromWide(w));
    } else if (!ReadNameList<char>(list, listSize, Names)) {
        Names.clear();
        return false;
    }
    return true;
}

// ---- TsFileDirEdit ----------------------------------------------------------------------

namespace {
constexpr int FileDirEditCategory = 132;
constexpr int FilenameEditCategory = 133;
constexpr int DirectoryEditCategory = 134;
} // namespace

TsFileDirEdit::TsFileDirEdit(TComponent *AOwner) : Inherited(AOwner)
{
    // The base constructor runs first, so a derived edit's constructor replaces this category with
    // its own.
    SkinData()->ControlCategory = FileDirEditCategory;
    SetMaxLength(255);
}

void TsFileDirEdit::SetAcceptFiles(bool Value)
{
    if (Value == acceptFiles_)
        return;
    // Without a window only the flag is stored, and CreateHandle registers the window when it is
    // made.
    if (HandleAllocated() && !Designing(this))
        DragAcceptFiles(WindowHandle(), Value);
    acceptFiles_ = Value;
}

void TsFileDirEdit::CreateHandle()
{
    Inherited::CreateHandle();
    // The registration belongs to one window handle, so it is made again for each new handle.
    if (acceptFiles_ && !Designing(this) && HandleAllocated())
        DragAcceptFiles(WindowHandle(), TRUE);
}

void TsFileDirEdit::DestroyWindowHandle()
{
    // Has to come before the inherited call, while the handle still exists.
    if (acceptFiles_ && !Designing(this) && HandleAllocated())
        DragAcceptFiles(WindowHandle(), FALSE);
    Inherited::DestroyWindowHandle();
}

void TsFileDirEdit::DropFiles(HDROP Drop)
{
    // Declared first so that it is destroyed last: DragFinish frees the block, which must not
    // happen while the lock below still holds it. It also covers the early returns and an
    // exception from ReceptFileDir or OnDropFiles.
    TDropGuard finish(Drop);
    std::vector<String> names;
    {
        // The block comes from another program: its names are read only
        // inside its bounds, and a block that breaks them is ignored.
        TGlobalLock lock(reinterpret_cast<HGLOBAL>(Drop));
        if (!DroppedFileNames(lock.Data(), lock.Size(), names))
            return;
    }
    if (names.empty())
        return;
    // The old list is dropped only after the new names are known, so a broken or empty drop
    // changes nothing and raises no event.
    ClearFileList();
    for (const String &name : names) {
        ReceptFileDir(name);
        if (!multipleEntries_)
            break;
    }
    if (OnDropFiles)
        OnDropFiles(this);
}

void TsFileDirEdit::WndProc(TMessage &Message)
{
    if (Message.Msg == WM_DROPFILES) {
        Message.Result = 0;
        DropFiles(reinterpret_cast<HDROP>(Message.WParam));
        return;
    }
    Inherited::WndProc(Message);
}

// ---- TsFilenameEdit ---------------------------------------------------------------------

namespace {
const char *const AllFilesFilter = "All files (*.*)|*.*";
const char *const DefaultDialogTitle = "File open";
} // namespace

TsFilenameEdit::TsFilenameEdit(TComponent *AOwner)
    : Inherited(AOwner), historyList_(std::make_unique<TStringList>())
{
    SkinData()->ControlCategory = FilenameEditCategory;
    SetDefaultGlyphName("BTN_OPENFILE");
    // The property accessors of this class go straight through dialog_, so it has to be set before
    // one of them is used.
    CreateEditDialog();
    GlyphMode()->AssignDefaultBitmap();
}

TsFilenameEdit::~TsFilenameEdit() = default;

void TsFilenameEdit::CreateEditDialog()
{
    TOpenDialog *dialog;
    if (dialogKind_ == dkOpen) {
        auto *open = new TsOpenDialog(this);
        open->ZipShowing = zsAsFile;
        dialog = open;
    } else {
        dialog = new TSaveDialog(this);
    }
    // The constructor's call finds no old dialog and takes the defaults below. A later call copies
    // first and deletes afterwards, because the old Files list is read during the copy. Pointers
    // fetched earlier through Dialog or DialogFiles are dead after this.
    if (TOpenDialog *old = dialog_) {
        dialog->SetDefaultExt(old->DefaultExt());
        dialog->SetFileName(old->FileName());
        dialog->SetFilter(old->Filter());
        dialog->SetFilterIndex(old->FilterIndex());
        dialog->SetInitialDir(old->InitialDir());
        dialog->Files()->Assign(old->Files());
        dialog->SetOptions(old->Options());
        delete old;
    } else {
        dialog->SetFilter(AllFilesFilter);
        dialog->SetOptions({ofHideReadOnly, ofEnableSizing});
    }
    dialog_ = dialog;
}

void TsFilenameEdit::SetDialogKind(TFileDialogKind Value)
{
    if (Value == dialogKind_)
        return;
    dialogKind_ = Value;
    CreateEditDialog();
}

void TsFilenameEdit::SetFileName(const String &Value)
{
    if (!Value.empty() && !ValidFileName(Value))
        throw Exception("Invalid file name");
    // The file list is emptied along with the change of name, so a caller that fills the list must
    // do so after this call, as ReceptFileDir does.
    SetText(Value);
    ClearFileList();
}

void TsFilenameEdit::SetDialogOptions(TOpenOptions Value)
{
    if (Value == dialog_->Options())
        return;
    // Kept in step with the options, so that a drop takes several names exactly when the dialog
    // may choose several.
    SetMultipleEntries(Value.Contains(ofAllowMultiSelect));
    dialog_->SetOptions(Value);
    if (!MultipleEntries())
        ClearFileList();
}

void TsFilenameEdit::ClearFileList() { dialog_->Files()->Clear(); }

void TsFilenameEdit::ReceptFileDir(const String &Name)
{
    if (MultipleEntries()) {
        // Only the first name becomes the text. Dropping a.txt and b.txt on an emptied list sets
        // the text to a.txt and adds it, then finds a count of 1 and just adds b.txt. The Add has
        // to follow SetFileName, which clears the list.
        if (dialog_->Files()->Count() == 0)
            SetFileName(Name);
        dialog_->Files()->Add(Name);
    } else {
        SetFileName(Name);
    }
}

void TsFilenameEdit::ButtonClick()
{
    Inherited::ButtonClick();
    String temp = Text();
    if (ValidFileName(temp)) {
        const String dir = ExtractFilePath(temp);
        if (!dir.empty() && DirectoryExists(dir))
            SetInitialDir(dir);
        const String name = ExtractFileName(temp);
        if (name.empty() || !ValidFileName(name))
            temp.clear();
        dialog_->SetFileName(temp);
    }
    dialog_->SetHelpContext(HelpContext());
    const bool accepted = dialog_->Execute();
    if (accepted)
        temp = dialog_->FileName();
    if (CanFocus())
        SetFocus();
    if (accepted) {
        // SetText is used here and not SetFileName, which would clear the files the dialog has
        // just chosen.
        SetText(temp);
        SetInitialDir(ExtractFilePath(dialog_->FileName()));
    }
}

// ---- TsDirectoryEdit --------------------------------------------------------------------

namespace {

// Each ";"-separated part of Text converted, the non-empty results joined
// with ";".
String ConvertEachPart(const String &Text, String (*Convert)(const String &))
{
    // The separator goes in front of each non-empty part but the first. If Convert leaves A and B
    // alone and gives nothing for an empty part, "A;;B" becomes "A;B". A closing ";" makes start
    // equal to the length, which substr accepts and answers with an empty part.
    String result;
    String::size_type start = 0;
    for (;;) {
        const String::size_type end = Text.find(';', start);
        const String part = Convert(Text.substr(start, end == String::npos ? String::npos : end - start));
        if (!part.empty())
            result += (result.empty() ? "" : ";") + part;
        if (end == String::npos)
            return result;
        start = end + 1;
    }
}

} // namespace

TsDirectoryEdit::TsDirectoryEdit(TComponent *AOwner) : Inherited(AOwner)
{
    SkinData()->ControlCategory = DirectoryEditCategory;
    SetDefaultGlyphName("BTN_OPENFOLDER");
    GlyphMode()->AssignDefaultBitmap();
}

String TsDirectoryEdit::GetLongName()
{
    return MultipleDirs ? ConvertEachPart(Text(), ShortToLongPath) : ShortToLongPath(Text());
}

String TsDirectoryEdit::GetShortName()
{
    return MultipleDirs ? ConvertEachPart(Text(), LongToShortPath) : LongToShortPath(Text());
}

void TsDirectoryEdit::ReceptFileDir(const String &Name)
{
    String folder = Name;
    if (FileExists(Name) && !DirectoryExists(Name))
        folder = ExtractFileDir(Name);
    if (!Text().empty() && MultipleDirs)
        SetText(Text() + ";" + folder);
    else
        SetText(folder);
}

// A constant initializer takes effect before the start-up code of other units, so a picker set
// there is not overwritten.
TsDirectoryPickerProc DirectoryPicker = nullptr;

bool TsDirectoryEdit::RunSkinnedPicker(String &Folder)
{
    if (!DirectoryPicker)
        return RunSystemBrowser(Folder);
    return DirectoryPicker(Root, DialogOptions.Contains(sdAllowCreate), Folder);
}

bool TsDirectoryEdit::RunSystemBrowser(String &Folder)
{
    // A root-folder name such as "rfDesktop" is no path: the browser then
    // starts at its own root.
    const String root = DirectoryExists(Root) ? Root : String();
    return SelectDirectory("", root, Folder);
}

void TsDirectoryEdit::ButtonClick()
{
    Inherited::ButtonClick();
    String temp = Text();
    if (temp.empty())
        temp = InitialDir;
    // A folder that does not exist turns into an empty start folder. That also happens to a text
    // of several folders, which is not one directory. A failed change of directory throws before a
    // picker opens, with the text untouched.
    if (!DirectoryExists(temp))
        temp.clear();
    else if (!NoChangeDir && !SetCurrentDir(temp))
        throw EInOutError("Cannot change the current folder to " + temp);

    if (SkinData()->Skinned(false)) {
        // The picker's choice replaces the whole text, also with MultipleDirs.
        String chosen = temp;
        if (RunSkinnedPicker(chosen) && !chosen.empty() && DirectoryExists(chosen)) {
            InitialDir = chosen;
            SetText(chosen);
        }
        return;
    }
    String chosen = temp;
    if (RunSystemBrowser(chosen)) {
        // Unlike the skinned branch, this one adds the choice to the text: "C:\A" and a chosen
        // "C:\B" give "C:\A;C:\B" with MultipleDirs, and just "C:\B" without it.
        if (!Text().empty() && MultipleDirs)
            SetText(Text() + ";" + chosen);
        else
            SetText(chosen);
        if (!chosen.empty() && DirectoryExists(chosen))
            InitialDir = chosen;
    }
    if (CanFocus())
        SetFocus();
}

// ---- Published properties ---------------------------------------------------------------

namespace {

const auto registeredFileDialogKind = RegisterEnum<TFileDialogKind>("TFileDialogKind", {"dkOpen", "dkSave"});
const auto registeredFileEditStyle = RegisterEnum<TFileEditStyle>("TFileEditStyle", {"fsEdit", "fsComboBox"});

const auto registeredFileDirEdit = RegisterClassInfo<TsFileDirEdit, TsCustomComboEdit>("TsFileDirEdit")
                                       .Event("OnDropFiles", &TsFileDirEdit::OnDropFiles);

// The defaults for DialogOptions and Filter repeat what CreateEditDialog gives a first dialog, so
// a change there has to be made here too.
const auto registeredFilenameEdit =
    RegisterClassInfo<TsFilenameEdit, TsFileDirEdit>("TsFilenameEdit")
        .Enum("DialogKind", &TsFilenameEdit::DialogKind, &TsFilenameEdit::SetDialogKind, dkOpen)
        .String("DefaultExt", &TsFilenameEdit::DefaultExt, &TsFilenameEdit::SetDefaultExt)
        .String("Filter", &TsFilenameEdit::Filter, &TsFilenameEdit::SetFilter)
        .Stored([](TsFilenameEdit &e) { return e.Filter() != AllFilesFilter; })
        .Int("FilterIndex", &TsFilenameEdit::FilterIndex, &TsFilenameEdit::SetFilterIndex, 1)
        .String("InitialDir", &TsFilenameEdit::InitialDir, &TsFilenameEdit::SetInitialDir)
        .Object("HistoryList", &TsFilenameEdit::HistoryList, &TsFilenameEdit::SetHistoryList)
        .Set("DialogOptions", &TsFilenameEdit::DialogOptions, &TsFilenameEdit::SetDialogOptions,
             TOpenOptions{ofHideReadOnly, ofEnableSizing})
        .String("DialogTitle", &TsFilenameEdit::DialogTitle, &TsFilenameEdit::SetDialogTitle)
        .Stored([](TsFilenameEdit &e) {
            // An empty title and the default one both count as not set.
            const String title = e.DialogTitle();
            return !title.empty() && title != DefaultDialogTitle;
        })
        .String("FileName", &TsFilenameEdit::FileName, &TsFilenameEdit::SetFileName);

const auto registeredDirectoryEdit =
    RegisterClassInfo<TsDirectoryEdit, TsFileDirEdit>("TsDirectoryEdit")
        .Set("DialogOptions", &TsDirectoryEdit::DialogOptions, &TsDirectoryEdit::DialogOptions,
             TSelectDirOpts{sdAllowCreate, sdPerformCreate, sdPrompt})
        .String("InitialDir", &TsDirectoryEdit::InitialDir, &TsDirectoryEdit::InitialDir)
        .Bool("MultipleDirs", &TsDirectoryEdit::MultipleDirs, &TsDirectoryEdit::MultipleDirs, false)
        .Bool("NoChangeDir", &TsDirectoryEdit::NoChangeDir, &TsDirectoryEdit::NoChangeDir, false)
        .String("Root", &TsDirectoryEdit::Root, &TsDirectoryEdit::Root);

} // namespace
