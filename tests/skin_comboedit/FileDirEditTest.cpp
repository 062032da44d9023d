// The file and folder edits: dropped files (a block built here, ANSI and
// wide, checked against its bounds), the file name rule, the dialog kinds,
// the file dialog and the folder browser or picker behind the buttons, and
// the folder edit's long and short names.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <cstring>
#include <fstream>

#include "EditTestSupport.h"
#include "ScopedValue.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "ekUtils.h"
#include "sTooledit.h"

using namespace edits;

namespace {

// A dropped-files block: the header, then the names, each ended by a NUL,
// and one NUL more; Cut bytes taken off its end.
std::string DropBlock(const std::vector<std::string> &Names, bool Wide, std::size_t Cut = 0)
{
    // The braces zero the remaining header fields. pFiles counts bytes from the start of the
    // block, so sizeof(DROPFILES), 20, puts the list right behind the header.
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = Wide;
    std::string block(reinterpret_cast<const char *>(&header), sizeof(header));
    for (const std::string &n : Names) {
        if (Wide) {
            // Each character gets a zero high byte, which is little-endian UTF-16 only for ASCII
            // names, so the wide cases must keep to ASCII.
            for (char c : n)
                block.append({c, '\0'});
            block.append(2, '\0');
        } else {
            block += n;
            block += '\0';
        }
    }
    // The list's closing NUL is as wide as the names' characters. With no names it is the whole
    // list.
    block.append(Wide ? 2 : 1, '\0');
    // std::min keeps the unsigned subtraction from wrapping when Cut exceeds the block. In the
    // two-name wide block a Cut of 6 takes the closing NUL, the second name's NUL and its last
    // "t", two bytes each.
    block.resize(block.size() - std::min(Cut, block.size()));
    return block;
}

// The block in global memory, as the shell hands it over with WM_DROPFILES
// (the receiver's DragFinish frees it).
HDROP DropHandle(const std::string &Block)
{
    // A moveable block is a handle, not an address, so it must be locked to be filled and unlocked
    // again before it is handed over.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, Block.size());
    std::memcpy(GlobalLock(mem), Block.data(), Block.size());
    GlobalUnlock(mem);
    return static_cast<HDROP>(mem);
}

void Drop(TWinControl *Edit, const std::vector<std::string> &Names, bool Wide = false)
{
    // SendMessageA returns only after the edit has handled the message, so a test can check the
    // result on its next line. The block then belongs to the receiver and must not be freed here.
    SendMessageA(Edit->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropHandle(DropBlock(Names, Wide))), 0);
}

class TCounter : public TObject {
public:
    // The sender is ignored: only the number of calls matters.
    void Hit(TObject *) { ++count; }
    int count = 0;
};

void Touch(const std::string &Path) { std::ofstream(Path) << "x"; }

TEST(DroppedFiles, NamesAreReadInsideTheBlockOnly)
{
    const std::vector<std::string> two = {"C:\\a.txt", "C:\\b c.txt"};
    // The ANSI block for the two names is 20 + 9 + 11 + 1 = 41 bytes. Cut by one, both names still
    // have their own NUL and only the list's is gone, yet the block must be refused. Cut by one
    // from the empty list leaves the 20 header bytes alone, while the last case has just 8 bytes,
    // too few to read a header from.
    const struct {
        const char *what;
        std::string block;
        bool ok;
        std::vector<std::string> names;
    } cases[] = {
        {"ANSI names", DropBlock(two, false), true, two},
        {"wide names", DropBlock(two, true), true, two},
        {"no names", DropBlock({}, false), true, {}},
        {"the list's end cut off", DropBlock(two, false, 1), false, {}},
        {"a wide name cut off", DropBlock(two, true, 6), false, {}},
        {"half a wide character", DropBlock(two, true, 1), false, {}},
        {"header only", DropBlock({}, false, 1), false, {}},
        {"shorter than the header", std::string(8, '\0'), false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The vector starts with an entry so that a refused block, or one without names, must be
        // seen to empty it. Names read before the fault was found must not stay either.
        std::vector<String> names = {"left over"};
        EXPECT_EQ(DroppedFileNames(c.block.data(), c.block.size(), names), c.ok);
        EXPECT_EQ(names, std::vector<String>(c.names.begin(), c.names.end()));
    }
    // A list said to start outside the block, or inside the header.
    for (DWORD start : {DWORD(1000), DWORD(4)}) {
        std::string block = DropBlock(two, false);
        // pFiles is the first member of DROPFILES, so overwriting the first four bytes moves the
        // list's start. 1000 lies past the 41 bytes of the block, 4 inside its 20-byte header.
        std::memcpy(block.data(), &start, sizeof(start));
        std::vector<String> names;
        EXPECT_FALSE(DroppedFileNames(block.data(), block.size(), names)) << start;
        EXPECT_TRUE(names.empty());
    }
}

// A refused name raises an exception before the text changes, which is why the first valid name is
// checked again after every bad one. The forward slash in "C:/x" counts as invalid too.
TEST(FilenameEdit, AnInvalidFileNameIsRefusedAndTheTextKept)
{
    PrivateApplication app;
    auto form = state::NewForm();
    auto *e = new TsFilenameEdit(form.get());
    e->SetFileName("C:\\data\\a.txt");
    for (const char *bad : {"a|b", "a*b.txt", "what?", "a<b", "a>b", "say \"x\"", "C:/x"}) {
        try {
            e->SetFileName(bad);
            // Reached only if SetFileName returned normally. ADD_FAILURE does not leave the test,
            // so the other names are still tried.
            ADD_FAILURE() << bad << " was taken";
        } catch (const Exception &ex) {
            EXPECT_EQ(ex.Message(), "Invalid file name") << bad;
        }
        EXPECT_EQ(e->FileName(), "C:\\data\\a.txt");
    }
    // An empty name is not an invalid one: it passes the rule and clears the text.
    e->SetFileName("");
    EXPECT_EQ(e->Text(), "");
}

TEST(FilenameEdit, ANewDialogKindKeepsTheDialogsSettings)
{
    PrivateApplication app;
    auto form = state::NewForm();
    auto *e = new TsFilenameEdit(form.get());
    EXPECT_NE(dynamic_cast<TsOpenDialog *>(e->Dialog()), nullptr);
    EXPECT_EQ(e->Filter(), "All files (*.*)|*.*");
    EXPECT_EQ(e->DialogOptions(), (TOpenOptions{ofHideReadOnly, ofEnableSizing}));
    // These four settings are moved off their earlier values, so a new dialog that started from
    // defaults instead of taking over the old one's settings would show up below.
    e->SetFilter("Videos|*.avi");
    e->SetFilterIndex(2);
    e->SetDefaultExt("avi");
    e->SetInitialDir("C:\\videos");
    e->SetDialogKind(dkSave);
    // The dialog is asked for again after the switch and its class checked first. Otherwise the
    // settings could match merely because the old dialog was still in place.
    ASSERT_NE(dynamic_cast<TSaveDialog *>(e->Dialog()), nullptr);
    EXPECT_EQ(e->Filter(), "Videos|*.avi");
    EXPECT_EQ(e->FilterIndex(), 2);
    EXPECT_EQ(e->DefaultExt(), "avi");
    EXPECT_EQ(e->InitialDir(), "C:\\videos");
    EXPECT_EQ(e->DialogOptions(), (TOpenOptions{ofHideReadOnly, ofEnableSizing}));
}

class FileDirEdit : public EditSuite {
protected:
    TempFolder dir_{"lumetra-comboedit"};
    // gtest builds a new fixture for each test, so the count starts at zero every time.
    TCounter drops_;
};

TEST_F(FileDirEdit, DroppedFilesFillTheFileEditOneOrAll)
{
    auto *e = Add<TsFilenameEdit>(10, 10, 200, 21);
    e->SetAcceptFiles(true);
    e->OnDropFiles = TNotifyEvent(&drops_, &TCounter::Hit);
    const std::vector<std::string> three = {dir_.File("one.avi"), dir_.File("two.avi"), dir_.File("three.avi")};
    Drop(e, three);
    // The default options lack ofAllowMultiSelect, so only the first of the three names is used
    // and DialogFiles stays empty. The event comes once for the whole drop, not once per name.
    EXPECT_EQ(e->Text(), three[0]);
    EXPECT_EQ(e->DialogFiles()->Count(), 0);
    EXPECT_EQ(drops_.count, 1);

    e->SetDialogOptions({ofHideReadOnly, ofAllowMultiSelect});
    // The reversed order tells this drop from the last one: the text must move from the first name
    // to the third, and DialogFiles must keep the order of the drop, not sort it.
    Drop(e, {three[2], three[1], three[0]}, true);
    EXPECT_EQ(e->Text(), three[2]);
    ASSERT_EQ(e->DialogFiles()->Count(), 3);
    EXPECT_EQ(e->DialogFiles()->Strings(0), three[2]);
    EXPECT_EQ(e->DialogFiles()->Strings(2), three[0]);
    EXPECT_EQ(drops_.count, 2);

    // Nothing dropped, or a block that breaks its bounds: nothing changes.
    Drop(e, {});
    // Sent by hand because Drop always builds a whole block. This one lacks the list's closing
    // NUL, so its single name must not be used although it is complete.
    SendMessageA(e->Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(DropHandle(DropBlock({"C:\\x.avi"}, false, 1))), 0);
    EXPECT_EQ(e->Text(), three[2]);
    EXPECT_EQ(drops_.count, 2);

    // A dropped name that is no valid file name is reported, the text kept.
    Drop(e, {"C:\\what?.avi"});
    // The exception raised while the message is handled does not come out of SendMessageA; it ends
    // up in catcher_. The count of exactly one also shows that the empty and the cut block before
    // it were passed over without a report.
    EXPECT_EQ(catcher_.count, 1);
    EXPECT_EQ(catcher_.message, "Invalid file name");
    EXPECT_EQ(e->Text(), three[2]);
}

TEST_F(FileDirEdit, ADroppedFileGivesTheFolderEditItsFolder)
{
    // The file and the folder must really exist, since the edit has to tell them apart: a file
    // stands for the folder it lies in, a folder for itself.
    Touch(dir_.File("clip.avi"));
    CreateDirectoryA(dir_.File("sub").c_str(), nullptr);
    auto *e = Add<TsDirectoryEdit>(10, 10, 200, 21);
    e->SetAcceptFiles(true);
    // Without MultipleDirs only the first name counts. Had the second been used, the text would
    // end in "sub".
    Drop(e, {dir_.File("clip.avi"), dir_.File("sub")});
    EXPECT_EQ(e->Text(), dir_.Path());
    Drop(e, {dir_.File("sub")}, true);
    EXPECT_EQ(e->Text(), dir_.File("sub"));

    // Now a drop adds to the text instead of replacing it: "sub" from the drop before stays in
    // front, and the clip's folder follows after a semicolon.
    e->MultipleDirs = true;
    Drop(e, {dir_.File("clip.avi")});
    EXPECT_EQ(e->Text(), dir_.File("sub") + ";" + dir_.Path());
}

TEST_F(FileDirEdit, TheFileDialogOpensInTheTextsFolderAndItsChoiceBecomesTheText)
{
    auto *e = Add<TsFilenameEdit>(10, 10, 200, 21);
    struct {
        int runs = 0;
        std::string initialDir, fileName, answer;
    } seen;
    // The hook stands in for the system dialog, so no window waits for a user. It captures seen by
    // reference: changing seen.answer between clicks decides what the next run returns.
    TScopedValue<TGetFileNameHook> hook(GetOpenFileNameHook, [&](OPENFILENAMEA *Ofn) -> BOOL {
        ++seen.runs;
        seen.initialDir = Ofn->lpstrInitialDir ? Ofn->lpstrInitialDir : "";
        seen.fileName = Ofn->lpstrFile;
        // An empty answer plays the user's cancel, for which GetOpenFileName also returns FALSE.
        if (seen.answer.empty())
            return FALSE;
        // strncpy fills the rest of the range with NULs after a shorter answer, so nothing of the
        // name passed in remains behind it.
        std::strncpy(Ofn->lpstrFile, seen.answer.c_str(), Ofn->nMaxFile - 1);
        return TRUE;
    });
    // A folder path ending in its separator: the dialog opens there with no name.
    e->SetText(dir_.Path() + "\\");
    e->DoClick();
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.initialDir, dir_.Path() + "\\");
    EXPECT_EQ(seen.fileName, "");
    EXPECT_EQ(e->Text(), dir_.Path() + "\\"); // cancelled: nothing changes

    seen.answer = dir_.File("picked.avi");
    e->SetText(dir_.File("old.avi"));
    e->DoClick();
    // When the text names a file, the full path goes into the dialog's name buffer, unlike the
    // folder text above, which left it empty.
    EXPECT_EQ(seen.fileName, dir_.File("old.avi"));
    EXPECT_EQ(e->Text(), dir_.File("picked.avi"));
    // The choice also moves InitialDir to the picked file's folder, with the separator kept at its
    // end.
    EXPECT_EQ(e->InitialDir(), dir_.Path() + "\\");
    EXPECT_TRUE(e->Focused());
}

// A folder edit whose library picker is watched: the start folder it got,
// and the folder it answers.
class TWatchedDirEdit : public TsDirectoryEdit {
public:
    using TsDirectoryEdit::TsDirectoryEdit;
    // One entry for each run of the picker, so the size counts the runs and back() is the latest
    // start folder.
    std::vector<String> offered;
    String answer;
    bool accept = true;

protected:
    // Folder carries the start folder in and the choice out. It is overwritten even when accept is
    // false, so only the result tells the caller whether the choice counts.
    bool RunSkinnedPicker(String &Folder) override
    {
        offered.push_back(Folder);
        Folder = answer;
        return accept;
    }
};

// The current directory, put back at the end of a test.
class TCurrentDir {
public:
    TCurrentDir() : dir_(GetCurrentDir()) {}
    ~TCurrentDir() { SetCurrentDir(dir_); }

private:
    String dir_;
};

TEST_F(FileDirEdit, ASkinnedFolderEditRunsTheLibraryPickerWhoseChoiceReplacesTheText)
{
    // A local of the test body is destroyed before the fixture's dir_, so the current directory is
    // moved out of the temporary folder before that goes. Windows does not remove a folder that is
    // a process's current directory.
    TCurrentDir keep;
    CreateDirectoryA(dir_.File("a").c_str(), nullptr);
    CreateDirectoryA(dir_.File("b").c_str(), nullptr);
    auto *e = Add<TWatchedDirEdit>(10, 10, 200, 21);
    // Counts runs of the system browser, which a skinned edit must not open; it is checked to be
    // still zero after the first click.
    int browsed = 0;
    TScopedValue<TSelectDirectoryHook> hook(SelectDirectoryHook,
                                            [&](HWND, const String &, const String &, String &) {
                                                ++browsed;
                                                return false;
                                            });
    // Empty text: InitialDir is offered and becomes the current directory.
    e->InitialDir = dir_.File("a");
    e->MultipleDirs = true;
    e->answer = dir_.File("b");
    e->DoClick();
    ASSERT_EQ(e->offered.size(), 1u);
    EXPECT_EQ(e->offered[0], dir_.File("a"));
    // Compared without regard to case, since Windows paths may differ in case and still name the
    // same folder.
    EXPECT_TRUE(SameText(GetCurrentDir(), dir_.File("a")));
    EXPECT_EQ(e->Text(), dir_.File("b")); // replaced, MultipleDirs or not
    EXPECT_EQ(e->InitialDir, dir_.File("b"));
    EXPECT_EQ(browsed, 0);

    // A text naming a folder that is gone: the picker starts at its root; a
    // choice that does not exist changes nothing.
    e->SetText(dir_.File("gone"));
    // accept is still true here, so it is the missing folder alone that makes the edit drop this
    // choice.
    e->answer = dir_.File("gone too");
    e->DoClick();
    EXPECT_EQ(e->offered.back(), "");
    EXPECT_EQ(e->Text(), dir_.File("gone"));
    EXPECT_EQ(e->InitialDir, dir_.File("b"));

    // NoChangeDir leaves the current directory alone.
    SetCurrentDir(dir_.Path());
    e->NoChangeDir = true;
    // The text names a folder that exists and differs from the current one. Without NoChangeDir
    // the click would make it current, as InitialDir became in the first run.
    e->SetText(dir_.File("a"));
    e->accept = false;
    e->DoClick();
    EXPECT_TRUE(SameText(GetCurrentDir(), dir_.Path()));
    EXPECT_EQ(e->Text(), dir_.File("a"));
}

TEST(FolderEditUnskinned, TheSystemBrowserStartsAtTheTextAndItsChoiceIsAddedWithMultipleDirs)
{
    PrivateApplication app;
    TempFolder dir("lumetra-comboedit");
    TCurrentDir keep; // back before the folder goes
    CreateDirectoryA(dir.File("a").c_str(), nullptr);
    CreateDirectoryA(dir.File("b").c_str(), nullptr);
    auto form = state::NewForm();
    auto *e = new TWatchedDirEdit(form.get());
    e->AfterConstruction();
    e->SetParent(form.get());
    form->Show();
    // The rest depends on this: a skinned edit would go to RunSkinnedPicker and the hook would
    // never run.
    ASSERT_FALSE(e->SkinData()->Skinned(false));
    struct {
        std::vector<String> start, roots;
        String answer;
    } seen;
    TScopedValue<TSelectDirectoryHook> hook(SelectDirectoryHook,
                                            [&](HWND, const String &Caption, const String &Root, String &Dir) {
                                                EXPECT_EQ(Caption, "");
                                                // Dir works both ways: it holds the start folder on
                                                // entry, recorded here before the answer overwrites
                                                // it.
                                                seen.start.push_back(Dir);
                                                seen.roots.push_back(Root);
                                                if (seen.answer.empty())
                                                    return false;
                                                Dir = seen.answer;
                                                return true;
                                            });
    e->SetText(dir.File("a"));
    seen.answer = dir.File("b");
    e->DoClick();
    ASSERT_EQ(seen.start.size(), 1u);
    EXPECT_EQ(seen.start[0], dir.File("a"));
    EXPECT_EQ(seen.roots[0], ""); // "rfDesktop" is no path: the browser's own root
    EXPECT_EQ(e->Text(), dir.File("b"));
    EXPECT_EQ(e->InitialDir, dir.File("b"));
    EXPECT_TRUE(e->offered.empty()); // not the library's picker

    e->MultipleDirs = true;
    // Back to one folder, so the expected text "a;b" shows the choice being added. The skinned
    // picker, by contrast, replaces the text even with MultipleDirs.
    e->SetText(dir.File("a"));
    e->Root = dir.Path();
    e->DoClick();
    EXPECT_EQ(seen.roots.back(), dir.Path());
    EXPECT_EQ(e->Text(), dir.File("a") + ";" + dir.File("b"));

    // Cancelled: nothing changes.
    seen.answer.clear();
    e->DoClick();
    EXPECT_EQ(e->Text(), dir.File("a") + ";" + dir.File("b"));
}

TEST(FolderEditNames, ShortAndLongNamesOfEachFolder)
{
    PrivateApplication app;
    TempFolder dir("lumetra-comboedit");
    // Both names are longer than eight characters and contain spaces, so neither can serve as its
    // own 8.3 name.
    const std::string a = dir.File("A rather long folder name"), b = dir.File("Another long folder name");
    CreateDirectoryA(a.c_str(), nullptr);
    CreateDirectoryA(b.c_str(), nullptr);
    auto form = state::NewForm();
    auto *e = new TsDirectoryEdit(form.get());
    e->MultipleDirs = true;
    e->SetText(a + ";" + b);
    const String shortA = LongToShortPath(a), shortB = LongToShortPath(b);
    // On a volume that keeps no 8.3 names the short and long paths would be equal, and the checks
    // below would prove nothing.
    EXPECT_NE(shortA, a);
    EXPECT_EQ(e->GetShortName(), shortA + ";" + shortB);
    // Two semicolons in a row make three parts with an empty one in the middle. Each part is
    // converted by itself, and the result is joined with a single semicolon.
    e->SetText(shortA + ";;" + shortB);
    EXPECT_EQ(e->GetLongName(), a + ";" + b); // the empty part left out
    e->MultipleDirs = false;
    e->SetText(shortA);
    EXPECT_EQ(e->GetLongName(), a);
    EXPECT_EQ(e->GetShortName(), shortA);
}

} // namespace
