// The shell namespace items on temporary folder trees: item-id lists, roots,
// display names with the extension rule, attributes, sorting, details and
// renaming, and the wildcard matcher.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include "SysUtils.h"
#include "TempFolder.h"
#include "ekShellCtrls.h"

namespace {

// A list of items, each of one data byte, built by hand.
TekPidl MakeList(const std::string &Bytes)
{
    // Each item takes three bytes, a two-byte length and one data byte, and the list ends with a
    // two-byte zero length, so "abc" needs 3 * 3 + 2 = 11 bytes. The loop writes no terminator:
    // the last two bytes have to come zeroed from PidlAlloc.
    TekPidl list(PidlAlloc(Bytes.size() * 3 + sizeof(USHORT)));
    auto *p = reinterpret_cast<BYTE *>(list.Get());
    for (char c : Bytes) {
        // An item's length is a little-endian USHORT that counts its own two bytes, hence 3 for
        // one byte of data.
        p[0] = 3;
        p[1] = 0;
        p[2] = static_cast<BYTE>(c);
        p += 3;
    }
    return list;
}

// The inverse of MakeList: it collects the first data byte of each item, so lists can be compared
// as short strings. A null list and an empty one both give "".
std::string ListBytes(LPCITEMIDLIST List)
{
    std::string bytes;
    for (LPCITEMIDLIST item = List; item && PidlItemCount(item) > 0; item = PidlNext(item))
        bytes += static_cast<char>(reinterpret_cast<const BYTE *>(item)[2]);
    return bytes;
}

// Binary mode keeps the size on disk equal to the length of Text; the details test relies on
// "hello" being 5 bytes. The stream closes on return, so the file is complete before anyone lists
// it.
void WriteFile(const std::string &Path, const std::string &Text)
{
    std::ofstream out(Path, std::ios::binary);
    out << Text;
}

// The children of a folder item, each a TekShellFolder under it.
class Children {
public:
    // Takes a snapshot: what changes on disk later is not seen. When there is nothing to enumerate
    // the shell may answer S_FALSE, a success code without an enumerator, so only S_OK goes on and
    // otherwise the list stays empty.
    Children(TekShellFolder *Folder, DWORD Flags)
    {
        TekComPtr<IEnumIDList> items;
        if (Folder->ShellFolder()->EnumObjects(nullptr, Flags, items.Put()) != S_OK)
            return;
        TekPidl item;
        ULONG fetched = 0;
        // Next also ends with S_FALSE rather than an error, so a test for failure alone would not
        // stop the loop.
        while (items->Next(1, item.Put(), &fetched) == S_OK && fetched == 1) {
            auto sub = GetShellFolderOf(Folder->ShellFolder(), item);
            list_.push_back(std::make_unique<TekShellFolder>(Folder, item, sub.Get()));
        }
    }
    // Compares the last part of the path, ignoring case, and not the display name, which may lack
    // its extension. The result belongs to this object; it is null when no item has the name.
    TekShellFolder *Find(const std::string &Name)
    {
        for (auto &item : list_)
            if (SameText(ExtractFileName(item->PathName()), Name))
                return item.get();
        return nullptr;
    }
    // Plain pointers in the order of enumeration. A caller may reorder the vector freely, since
    // ownership stays with list_.
    std::vector<TekShellFolder *> All()
    {
        std::vector<TekShellFolder *> all;
        for (auto &item : list_)
            all.push_back(item.get());
        return all;
    }

private:
    std::vector<std::unique_ptr<TekShellFolder>> list_;
};

// A temporary folder tree and the item of its top folder.
class ShellTree : public ::testing::Test {
protected:
    // The whole tree has to exist before Children lists it. Tests that delete or rename files
    // afterwards work on items made while the files were still there.
    void SetUp() override
    {
        CreateDirectoryA(temp.File("sub").c_str(), nullptr);
        CreateDirectoryA(temp.File("Alpha").c_str(), nullptr);
        // A real directory with a ".zip" name: the shell reports it as a folder, so the tests can
        // tell the rule about the name from the folder attribute.
        CreateDirectoryA(temp.File("pack.zip").c_str(), nullptr);
        WriteFile(temp.File("notes.txt"), "hello");
        WriteFile(temp.File("beta.txt"), "b");
        WriteFile(temp.File("apple.dat"), "");
        WriteFile(temp.File("locked.txt"), "x");
        // Set after the file is written, because a read-only file cannot be opened for writing.
        SetFileAttributesA(temp.File("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        // A named variable is needed because ResolveRootFolder may write to the root it is given,
        // as it does when resolving fails.
        TekRoot root = temp.Path();
        top = ResolveRootFolder("", root);
        items = std::make_unique<Children>(top.get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    }

    // The order of these members matters. They are destroyed in reverse: first the items, which
    // were given top as their parent, then top, then the folder on disk.
    TempFolder temp{"shellitems"};
    std::unique_ptr<TekShellFolder> top;
    std::unique_ptr<Children> items;
};

} // namespace

TEST(ShellPidl, ListHelpersCountJoinCutAndExplode)
{
    TekPidl abc = MakeList("abc");
    EXPECT_EQ(PidlItemCount(abc), 3);
    EXPECT_EQ(PidlByteSize(abc), 3u * 3 + 2);
    // A null list has size 0, unlike an empty list, which still holds its two-byte terminator.
    EXPECT_EQ(PidlByteSize(nullptr), 0u);
    EXPECT_EQ(PidlItemCount(nullptr), 0);

    EXPECT_EQ(ListBytes(PidlClone(abc)), "abc");
    EXPECT_EQ(ListBytes(PidlLastItem(abc)), "c");
    // The joined list is a temporary that lives until the end of the full expression, long enough
    // for ListBytes to read it.
    EXPECT_EQ(ListBytes(PidlJoin(abc, MakeList("de"))), "abcde");
    EXPECT_EQ(ListBytes(PidlJoin(nullptr, MakeList("de"))), "de");

    // PidlDropLast shortens the list in place, so it gets a clone; abc is needed whole for
    // PidlExplode below.
    TekPidl cut = PidlClone(abc);
    PidlDropLast(cut);
    EXPECT_EQ(ListBytes(cut), "ab");
    PidlDropLast(nullptr); // no effect, no crash

    // The ancestors run from the desktop's empty list down to the direct parent, without the list
    // itself: "abc" gives "", "a" and "ab". There are as many as the list has items, so an empty
    // list has none.
    std::vector<TekPidl> ancestors = PidlExplode(abc);
    ASSERT_EQ(ancestors.size(), 3u);
    EXPECT_EQ(ListBytes(ancestors[0]), "");
    EXPECT_EQ(ListBytes(ancestors[1]), "a");
    EXPECT_EQ(ListBytes(ancestors[2]), "ab");
    EXPECT_TRUE(PidlExplode(MakeList("")).empty());
}

TEST(ShellStrRet, TextsOfEachKindAndTheWideTextIsFreed)
{
    STRRET wide{};
    wide.uType = STRRET_WSTR;
    const wchar_t text[] = L"Folder";
    // The text must come from the COM task allocator, because StrRetToText gives it back there.
    // The size of the array includes the terminating wide null.
    wide.pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(text)));
    std::memcpy(wide.pOleStr, text, sizeof(text));
    // No item list is passed: only the offset kind has its text inside one.
    EXPECT_EQ(StrRetToText(wide, nullptr), "Folder");
    // The shell's allocation was given back and no dangling pointer kept.
    EXPECT_EQ(wide.pOleStr, nullptr);

    STRRET inlineText{};
    inlineText.uType = STRRET_CSTR;
    // A question mark in front of a digit is dropped, while one in front of a letter stays, as the
    // next case shows.
    std::strcpy(inlineText.cStr, "?1?2");
    EXPECT_EQ(StrRetToText(inlineText, nullptr), "12");
    std::strcpy(inlineText.cStr, "?x");
    EXPECT_EQ(StrRetToText(inlineText, nullptr), "?x");

    // An offset inside the first item; the text stops at the item's end.
    TekPidl list(PidlAlloc(8 + 2));
    // One item of 8 bytes: two for the length and six letters, with the list's terminator behind
    // it. The high byte of the length is not written and must already be zero.
    auto *p = reinterpret_cast<BYTE *>(list.Get());
    p[0] = 8;
    std::memcpy(p + 2, "abcdef", 6);
    STRRET offset{};
    offset.uType = STRRET_OFFSET;
    // The offset counts from the start of the item, its length included. Byte 4 is therefore "c",
    // and the text runs to byte 8, giving "cdef".
    offset.uOffset = 4;
    EXPECT_EQ(StrRetToText(offset, list), "cdef");
    // An offset beyond the item's 8 bytes gives an empty text instead of reading outside the list.
    offset.uOffset = 200;
    EXPECT_EQ(StrRetToText(offset, list), "");
}

TEST(ShellRoots, NamesAndPathsResolveAndFailuresKeepTheOldRoot)
{
    // Names of roots are matched without regard to case. Text that is no such name gives -1, which
    // sets a path such as "C:\" apart from a named root.
    EXPECT_EQ(RootFolderValue("rfDesktop"), rfDesktop);
    EXPECT_EQ(RootFolderValue("RFMYCOMPUTER"), rfMyComputer);
    EXPECT_EQ(RootFolderValue("rfTemplates"), rfTemplates);
    EXPECT_EQ(RootFolderValue("C:\\"), -1);
    EXPECT_EQ(RootFolderCSIDL(rfMyComputer), CSIDL_DRIVES);

    TekRoot root = "rfDesktop";
    auto desktop = ResolveRootFolder("", root);
    // Absolute lists start at the desktop, so the desktop's own list has no items.
    EXPECT_EQ(PidlItemCount(desktop->AbsoluteID()), 0);
    ASSERT_NE(desktop->ShellFolder(), nullptr);

    // A drive letter and colon is the drive's root.
    TekRoot bare = "C:";
    TekRoot slash = "C:\\";
    // For Windows a bare "C:" means the current directory of that drive, so without special
    // treatment the two roots could differ.
    auto a = ResolveRootFolder("", bare);
    auto b = ResolveRootFolder("", slash);
    EXPECT_TRUE(PidlSame(a->AbsoluteID(), b->AbsoluteID()));
    // The trailing delimiter is cut so that the comparison holds whether or not the path ends in a
    // backslash.
    EXPECT_TRUE(SameText(ExcludeTrailingPathDelimiter(a->PathName()), "C:"));

    const struct {
        const char *root;
    } bad[] = {{""}, {"C:\\no\\such\\folder\\anywhere"}, {"rfNothing"}};
    for (const auto &c : bad) {
        SCOPED_TRACE(c.root);
        // Each case needs a fresh copy, since the failing call overwrites it with the old root.
        TekRoot r = c.root;
        try {
            // The first argument is the root held until now. On failure it is put into r before
            // the exception leaves, so r reads "rfDesktop" and not the bad text.
            ResolveRootFolder("rfDesktop", r);
            ADD_FAILURE() << "resolved";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Error Setting Path");
        }
        EXPECT_EQ(r, "rfDesktop");
    }
}

namespace {

// A folder of the shell's interface whose three ways to a subfolder answer
// as a case asks: with a folder of its own (reference counted), or failing
// -- and a failing call may leave a pointer to Junk in its out parameter,
// which whoever asked must neither keep nor release.
class TFakeFolder : public IShellFolder {
public:
    enum TAnswer { Fail, FailWithJunk, Give };
    // Every way fails unless a case says otherwise.
    TAnswer Bind = Fail, UIObject = Fail, View = Fail;
    TFakeFolder *Junk = nullptr;
    // The count starts at 1 for the test's own hold on the object, so balanced use by the tested
    // code brings it back to exactly 1.
    LONG Refs = 1;

    // By the rules of COM a pointer handed out carries a reference of its own, and a refused
    // interface sets the out parameter to null.
    STDMETHODIMP QueryInterface(REFIID Iid, void **Out) override
    {
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IShellFolder)) {
            *Out = static_cast<IShellFolder *>(this);
            AddRef();
            return S_OK;
        }
        *Out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++Refs); }
    // Never deletes: the fakes are local variables of the tests, and their counts are read after
    // the last release.
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--Refs); }
    STDMETHODIMP ParseDisplayName(HWND, IBindCtx *, LPWSTR, ULONG *, PIDLIST_RELATIVE *, ULONG *) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP EnumObjects(HWND, SHCONTF, IEnumIDList **) override { return E_NOTIMPL; }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, IBindCtx *, REFIID, void **Out) override
    {
        return Answer(Bind, Out, bound);
    }
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, IBindCtx *, REFIID, void **) override { return E_NOTIMPL; }
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    STDMETHODIMP CreateViewObject(HWND, REFIID, void **Out) override { return Answer(View, Out, view); }
    STDMETHODIMP GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF *) override { return E_NOTIMPL; }
    STDMETHODIMP GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT *, void **Out) override
    {
        return Answer(UIObject, Out, uiObject);
    }
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET *) override { return E_NOTIMPL; }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD *) override { return E_NOTIMPL; }

    // The folders this one hands out.
    static inline TFakeFolder *bound = nullptr, *uiObject = nullptr, *view = nullptr;

private:
    // Given gets a reference for the caller, as a real folder would. Junk gets none, so a caller
    // that releases it takes its count from 1 to 0, where the tests see it.
    HRESULT Answer(TAnswer How, void **Out, TFakeFolder *Given)
    {
        switch (How) {
        case Give:
            Given->AddRef();
            *Out = static_cast<IShellFolder *>(Given);
            return S_OK;
        case FailWithJunk:
            *Out = static_cast<IShellFolder *>(Junk);
            return E_FAIL;
        default:
            *Out = nullptr;
            return E_FAIL;
        }
    }
};

} // namespace

TEST(ShellFolderOf, AFailedCallNeverOverwritesOrReleasesAGoodAnswer)
{
    TFakeFolder bound, uiObject, view, junk;
    TFakeFolder::bound = &bound;
    TFakeFolder::uiObject = &uiObject;
    TFakeFolder::view = &view;
    using A = TFakeFolder::TAnswer;
    // The table fixes the precedence: the bound folder wins when binding succeeds; otherwise the
    // view object, and after it the UI object. A failure of either kind counts as no answer.
    const struct {
        A Bind, UIObject, View;
        TFakeFolder *Expected; // nullptr: none of the parent's
    } cases[] = {
        {A::Give, A::Give, A::Give, &bound},
        {A::Fail, A::Give, A::Fail, &uiObject},
        {A::Fail, A::Give, A::FailWithJunk, &uiObject},
        {A::FailWithJunk, A::Give, A::FailWithJunk, &uiObject},
        {A::Fail, A::Give, A::Give, &view},          // the view object is written last
        {A::Fail, A::FailWithJunk, A::Give, &view},
        {A::FailWithJunk, A::FailWithJunk, A::FailWithJunk, nullptr},
    };
    // The item is a real one (the root of C:), so that with every way of the
    // parent failing the desktop binds to it.
    TekRoot root = "C:\\";
    // The item is a plain pointer that owns nothing, so drive is kept alive beside it for the
    // whole test.
    const auto drive = ResolveRootFolder("", root);
    LPCITEMIDLIST item = drive->AbsoluteID();
    for (const auto &c : cases) {
        // The answers print as numbers, Fail 0, FailWithJunk 1 and Give 2, so the trace "021"
        // means Bind failed, UIObject gave and View failed with junk.
        SCOPED_TRACE(testing::Message() << c.Bind << c.UIObject << c.View);
        TFakeFolder parent;
        parent.Bind = c.Bind;
        parent.UIObject = c.UIObject;
        parent.View = c.View;
        parent.Junk = &junk;
        {
            // Lives in an inner block so that its reference is given back before the counts are
            // checked below.
            TekComPtr<IShellFolder> got = GetShellFolderOf(&parent, item);
            if (c.Expected) {
                EXPECT_EQ(got.Get(), static_cast<IShellFolder *>(c.Expected));
            } else {
                ASSERT_TRUE(got) << "the desktop's answer";
                for (TFakeFolder *f : {&bound, &uiObject, &view, &junk})
                    EXPECT_NE(got.Get(), static_cast<IShellFolder *>(f));
            }
            EXPECT_EQ(junk.Refs, 1) << "a failed call's out parameter was released";
        }
        // Every reference handed out was given back.
        for (TFakeFolder *f : {&bound, &uiObject, &view, &junk})
            EXPECT_EQ(f->Refs, 1);
    }
}

// The one way every answer of the shell is taken (the folder of an item, and
// the details interfaces of a folder): a held answer is replaced only by one
// from a call that succeeded, and a failing call's out parameter is neither
// kept nor released.
TEST(ShellAnswers, OnlyASucceedingCallReplacesWhatIsHeld)
{
    TFakeFolder held, given, junk;
    // The last case matters as much as the failures: success with a null pointer is no answer
    // either, and the held folder stays.
    const struct {
        HRESULT Result;
        TFakeFolder *Out;
        bool Taken;
    } cases[] = {{S_OK, &given, true}, {E_FAIL, &junk, false}, {E_FAIL, nullptr, false}, {S_OK, nullptr, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Result << " " << (c.Out == &junk ? "junk" : "answer"));
        {
            // Share adds a reference, so held stands at 2 while ptr keeps it and falls to 1 once
            // another answer has replaced it.
            TekComPtr<IShellFolder> ptr = TekComPtr<IShellFolder>::Share(&held);
            // Plays the part of a COM call: it adds a reference only when it succeeds with a
            // folder. Junk is handed out without one, so its count must not move.
            EXPECT_EQ(ptr.TakeFrom([&](void **Out) {
                if (c.Out && c.Result == S_OK)
                    c.Out->AddRef();
                *Out = c.Out ? static_cast<IShellFolder *>(c.Out) : nullptr;
                return c.Result;
            }),
                      c.Taken);
            EXPECT_EQ(ptr.Get(), static_cast<IShellFolder *>(c.Taken ? &given : &held));
            EXPECT_EQ(held.Refs, c.Taken ? 1 : 2) << "the held answer was released or kept";
            EXPECT_EQ(junk.Refs, 1) << "a failed call's out parameter was released";
        }
        // With ptr gone, whichever folder it ended up holding must be back at its starting count.
        for (TFakeFolder *f : {&held, &given, &junk})
            EXPECT_EQ(f->Refs, 1);
    }
}

TEST_F(ShellTree, DisplayNamesFollowTheExtensionRule)
{
    TekShellFolder *notes = items->Find("notes.txt");
    TekShellFolder *sub = items->Find("sub");
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(sub, nullptr);
    // The extension rule touches files only: "notes.txt" loses its extension with seHide, while
    // the folder "sub" reads the same either way.
    EXPECT_EQ(notes->DisplayName(seShow), "notes.txt");
    EXPECT_EQ(notes->DisplayName(seHide), "notes");
    EXPECT_EQ(sub->DisplayName(seShow), "sub");
    EXPECT_EQ(sub->DisplayName(seHide), "sub");
    EXPECT_TRUE(SameText(notes->PathName(), temp.File("notes.txt")));
    EXPECT_EQ(top->Level(), 0);   // a child of the desktop item
    EXPECT_EQ(notes->Level(), 1); // its parent has one ancestor, the desktop
    EXPECT_EQ(PidlItemCount(notes->RelativeID()), 1);
    // An absolute list is the parent's absolute list followed by the item's relative one.
    EXPECT_TRUE(PidlSame(notes->AbsoluteID(), PidlJoin(top->AbsoluteID(), notes->RelativeID())));

    // A virtual item's parsing name is a class identifier: its normal name is used.
    TekRoot computer = "rfMyComputer";
    auto item = ResolveRootFolder("", computer);
    const String path = item->PathName();
    EXPECT_FALSE(path.empty());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // path begins with a class identifier.
    EXPECT_NE(path.rfind("::{", 0), 0u) << path;
}

TEST_F(ShellTree, AttributesOfFoldersFilesAndZipNames)
{
    TekShellFolder *sub = items->Find("sub");
    TekShellFolder *notes = items->Find("notes.txt");
    TekShellFolder *locked = items->Find("locked.txt");
    TekShellFolder *zip = items->Find("pack.zip");
    ASSERT_TRUE(sub && notes && locked && zip);

    EXPECT_TRUE(sub->IsFolder());
    EXPECT_TRUE(sub->IsFileFolder());
    EXPECT_FALSE(sub->IsFile());
    EXPECT_NE(sub->ShellFolder(), nullptr);
    EXPECT_TRUE(sub->Properties().Contains(fpFileSystem));

    EXPECT_FALSE(notes->IsFolder());
    EXPECT_TRUE(notes->IsFile());
    EXPECT_FALSE(notes->IsFileFolder());
    EXPECT_TRUE(notes->Properties().Contains(fpFileSystem));
    EXPECT_FALSE(notes->IsReadOnly());
    EXPECT_TRUE(notes->Capabilities().Contains(fcCanRename));

    EXPECT_TRUE(locked->IsReadOnly());
    EXPECT_TRUE(locked->Properties().Contains(fpReadOnly));

    // A ".zip" name is a file, not a folder, unless zip files are opened.
    EXPECT_TRUE(zip->IsFolder("", true));
    EXPECT_FALSE(zip->IsFolder("", false));
    EXPECT_TRUE(zip->IsFile("", false));
    // A passed name with an upper-case extension gets the same answer as the item's own name.
    EXPECT_FALSE(zip->IsFolder("Other.ZIP", false));

    EXPECT_TRUE(top->SubFolders());
    EXPECT_TRUE(HasChildItems(top->ShellFolder(), SHCONTF_FOLDERS));
    // "sub" is empty, so even asking for folders and files together finds nothing.
    EXPECT_FALSE(HasChildItems(sub->ShellFolder(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS));
    // Index 0 is a valid image; only a negative one would mean there is none.
    EXPECT_GE(notes->ImageIndex(false), 0);
}

TEST_F(ShellTree, SortingPutsFoldersBeforeFiles)
{
    std::vector<TekShellFolder *> all = items->All();
    // Reversed first, so that a listing which already comes in order cannot pass without being
    // sorted.
    std::reverse(all.begin(), all.end());
    SortShellFolders(all, true);
    std::vector<String> names;
    for (TekShellFolder *item : all)
        names.push_back(ExtractFileName(item->PathName()));
    // Two alphabetical runs, folders and then files. "pack.zip" stands among the folders because
    // it is a directory on disk.
    const std::vector<String> expected = {"Alpha", "pack.zip", "sub", "apple.dat", "beta.txt",
                                          "locked.txt", "notes.txt"};
    // Must stop the test on a mismatch, since the loop indexes both vectors by the same i.
    ASSERT_EQ(names.size(), expected.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(SameText(names[i], expected[i])) << i << ": " << names[i];
}

TEST_F(ShellTree, DetailsFromTheFileSystemWhenNoFolderDescribesThem)
{
    TekShellFolder *notes = items->Find("notes.txt");
    TekShellFolder *sub = items->Find("sub");
    ASSERT_TRUE(notes && sub);
    try {
        // Details have to be loaded first; asking earlier raises an error that names the item.
        notes->GetDetails(1);
        ADD_FAILURE() << "details before loading";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), notes->DisplayName() + ": Missing call to LoadColumnDetails");
    }

    // With both pointers null no shell folder describes the item, so the columns come from the
    // file system: 1 is the size, 2 the extension, 3 the modified date and 4 the attributes.
    notes->LoadColumnDetails(nullptr, nullptr, 4);
    EXPECT_EQ(notes->GetDetails(1), "5");
    EXPECT_EQ(notes->GetDetails(2), ".txt");
    // The text of the date depends on the clock and the regional settings, so only its presence is
    // checked.
    EXPECT_FALSE(notes->GetDetails(3).empty());
    // Read from the disk again rather than fixed, because the system may set further attributes,
    // such as archive, on a new file.
    EXPECT_EQ(notes->GetDetails(4), IntToStr(GetFileAttributesA(temp.File("notes.txt").c_str())));

    // A folder has no size and no modified date to show.
    sub->LoadColumnDetails(nullptr, nullptr, 4);
    EXPECT_EQ(sub->GetDetails(1), "-1");
    EXPECT_EQ(sub->GetDetails(2), "");
    EXPECT_EQ(sub->GetDetails(3), "");
    // The directory bit is 0x10, so the column reads "16" in decimal.
    EXPECT_EQ(sub->GetDetails(4), IntToStr(FILE_ATTRIBUTE_DIRECTORY));

    // The folder that lists the items describes them when it can.
    TekShellFolder *beta = items->Find("beta.txt");
    // Here the texts are the shell's own and vary between systems, so only the number of columns
    // is checked.
    beta->LoadColumnDetails(top.get(), nullptr, 3);
    EXPECT_EQ(beta->Details()->Count(), 3);

    // An item that vanished from the disk cannot be described.
    TekShellFolder *apple = items->Find("apple.dat");
    // The item was listed in SetUp and outlives its file, which is how a stale item arises.
    DeleteFileA(temp.File("apple.dat").c_str());
    try {
        apple->LoadColumnDetails(nullptr, nullptr, 4);
        ADD_FAILURE() << "details of a missing file";
    } catch (const Exception &e) {
        // The code is written in hexadecimal with a dollar sign; 2 is the system's "file not
        // found".
        EXPECT_EQ(e.Message(), "Unable to retrieve folder details for \"" + apple->DisplayName() +
                                   "\". Error code $2");
    }
}

TEST_F(ShellTree, RenameMovesTheFileAndTheItemFollows)
{
    TekShellFolder *notes = items->Find("notes.txt");
    ASSERT_NE(notes, nullptr);
    // The item itself takes on the new path, as checked below, so from here on Find would no
    // longer know it as "notes.txt".
    EXPECT_TRUE(notes->Rename(L"renamed.txt"));
    EXPECT_TRUE(FileExists(temp.File("renamed.txt")));
    EXPECT_FALSE(FileExists(temp.File("notes.txt")));
    EXPECT_TRUE(SameText(notes->PathName(), temp.File("renamed.txt")));

    // A name the file system refuses.
    TekShellFolder *beta = items->Find("beta.txt");
    try {
        // A backslash separates folders and cannot be part of a name. The failure raises an
        // exception instead of returning false, and the file keeps its old name.
        beta->Rename(L"bad\\name.txt");
        ADD_FAILURE() << "renamed to a path";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Rename to bad\\name.txt failed");
    }
    EXPECT_TRUE(FileExists(temp.File("beta.txt")));
}

TEST(ShellWildcards, MatcherTable)
{
    const struct {
        const char *text, *mask;
        bool match;
    } cases[] = {
        {"README.TXT", "*.txt", true},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"abc", "a?c", true},
        {"abc", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"photo.jpeg", "*.jp*g", true},
        {"photo.png", "*.jp*g", false},
        {"ab", "a*b*b", false}, // the tail may not reuse what a middle part matched
        {"abb", "a*b*b", true},
        {"abab", "a*b*ab", true},
        {"xaay", "x*a*y", true},
        {"\xE9t\xE9", "\xC9T\xC9", true},
        {"data.tar.gz", "*.gz", true},
        {"data.tar.gz", "data*", true},
        {"data.tar.gz", "*tar*", true},
        {"data.tar.gz", "*zip*", false},
    };
    // The mask must cover the whole text, ignoring case, accented letters included. For "abab"
    // against "a*b*ab" the first "a" is fixed, the middle "b" takes the second letter and the tail
    // "ab" the last two; "ab" against "a*b*b" has no letter left for its tail.
    for (const auto &c : cases)
        EXPECT_EQ(G_ValidateWildText(c.text, c.mask, '?', '*'), c.match) << c.text << " ~ " << c.mask;

    // Positions count from 1, and so does the start of the search, given last: from 1 the first
    // "b" is at 2, from 3 the next one is at 4. Zero means not found.
    EXPECT_EQ(G_CharPos('b', "abcb", 1), 2);
    EXPECT_EQ(G_CharPos('b', "abcb", 3), 4);
    EXPECT_EQ(G_CharPos('z', "abcb", 1), 0);
    // Compares letter by letter without a star, so text and mask must be equally long: "abc" fits
    // "A?C" but not "ab".
    EXPECT_TRUE(G_ValidateMask("abc", "A?C", '?'));
    EXPECT_FALSE(G_ValidateMask("abc", "ab", '?'));
}
