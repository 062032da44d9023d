// The shell list view and shell combo box on temporary folders: the rows of a
// folder in each view style with folders first, wildcard masks, ten thousand
// files fetched only as they show, renaming in place, new folders, the three
// shell controls following each other, the folders known to the combo box
// kept between navigations, the watcher refreshing the list, and pictures of
// the linked controls and of the open form in every shipped skin.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include "ShellRows.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Forms.h"
#include "GalleryShots.h"
#include "GuiTest.h"
#include "ScopedValue.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "ekShellCtrls.h"
#include "sDialogs.h"
#include "sEdit.h"
#include "sFileCtrl.h"
#include "sOpenDialog.h"
#include "sSkinManager.h"

namespace {

// The captions of the combo box's items, each led by two blanks per indent.
std::vector<String> ComboTexts(TekCustomShellComboBox *Combo)
{
    // Captions come back in item order, so an index into this vector is also the combo box's item
    // index. The tests use that to read ItemIndex against the expected rows.
    std::vector<String> texts;
    for (int i = 0; i < Combo->ItemsEx()->Count(); ++i) {
        TsComboItem *item = Combo->ItemsEx()->Items(i);
        // An item at indent 2 gets four blanks, so "deep" becomes "    deep". A negative indent is
        // raised to 0 first, because cast to size_t it would ask for a huge string.
        texts.push_back(String(static_cast<size_t>(std::max(item->Indend(), 0)) * 2, ' ') + item->Caption());
    }
    return texts;
}

// Each test gets a fresh folder of three folders and four files at the top, and a shown form that
// owns the controls. Sorted, the top rows are 0 Alpha, 1 beta, 2 sub, 3 a.txt, 4 b.log, 5 c.TXT, 6
// d.bin, and the tests pick rows by these numbers.
class ShellViews : public testing::Test {
protected:
    void SetUp() override
    {
        // Parents stand before their children, since CreateDirectoryA makes only the last part of
        // a path and fails when the part above it is absent.
        for (const char *dir : {"sub", "Alpha", "beta", "sub\\deep", "sub\\deep\\deeper"})
            CreateDirectoryA(temp.File(dir).c_str(), nullptr);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before a control lists them.
        for (const char *file : {"b.log", "a.txt", "c.TXT", "d.bin", "sub\\deep\\inner.txt"})
            std::ofstream(temp.File(file)) << "text";
        form = std::make_unique<TForm>(nullptr, 0);
        form->SetBounds(40, 40, 640, 420);
        form->Show();
    }
    void TearDown() override
    {
        // Freeing the form frees the controls it owns while the folder and the application still
        // exist. The messages this leaves behind are then pumped before those two go.
        form.reset();
        PumpFor(10);
    }
    TsShellListView *MakeList(TViewStyle Style = vsList)
    {
        // The form owns the list, so a test may leave it to TearDown or delete it sooner.
        auto *list = new TsShellListView(form.get());
        list->AfterConstruction();
        list->SetBounds(210, 40, 420, 300);
        list->SetViewStyle(Style);
        // Style and root are set before the parent, so the list already knows its folder when it
        // joins the form.
        list->SetRoot(temp.Path());
        list->SetParent(form.get());
        return list;
    }
    TsShellComboBox *MakeCombo()
    {
        auto *combo = new TsShellComboBox(form.get());
        combo->AfterConstruction();
        combo->SetBounds(8, 8, 400, 22);
        combo->SetRoot(temp.Path());
        combo->SetParent(form.get());
        return combo;
    }
    TsShellTreeView *MakeTree()
    {
        auto *tree = new TsShellTreeView(form.get());
        tree->AfterConstruction();
        tree->SetBounds(8, 40, 195, 300);
        // The selected node stays visible while another control has the focus.
        tree->SetHideSelection(false);
        tree->SetRoot(temp.Path());
        tree->SetParent(form.get());
        return tree;
    }

    // Members are destroyed from the last to the first, so the application outlives both the
    // folder and the form.
    PrivateApplication app;
    TempFolder temp{"shellviews"};
    std::unique_ptr<TForm> form;
};

TEST_F(ShellViews, EachViewStyleListsFoldersFirstThenFilesInTheFoldersOrder)
{
    // Names sort without regard to case, folders before files. What lies inside sub, such as deep,
    // is not part of these rows.
    const std::vector<String> expected = {"Alpha", "beta", "sub", "a.txt", "b.log", "c.TXT", "d.bin"};
    for (TViewStyle style : {vsIcon, vsSmallIcon, vsList, vsReport}) {
        TsShellListView *list = MakeList(style);
        EXPECT_EQ(RowTexts(list), expected) << style;
        // The window is asked as well as the control: in a virtual list the native count is set
        // separately from the items, and the two must agree on 3 folders plus 4 files.
        EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 7);
        EXPECT_TRUE(list->OwnerData());
        EXPECT_TRUE(SameText(list->ShownFolder()->PathName(), temp.Path()));
        // Every row has the system's icon for its kind.
        EXPECT_GE(list->Items()->Item(0)->ImageIndex(), 0);
        // Only the report style has columns to compare. Row 3 is a.txt, the first file after the
        // three folders.
        if (style == vsReport) {
            ASSERT_GE(list->Columns()->Count(), 2);
            // Each row's details are the shell's texts of the columns.
            TListItem *file = list->Items()->Item(3);
            // The first column is the caption itself, so the sub items are one fewer than the
            // columns, and sub item c belongs to column c + 1. The assert also guards the index
            // used below.
            ASSERT_EQ(file->SubItems()->Count(), list->Columns()->Count() - 1);
            for (int c = 0; c < file->SubItems()->Count(); ++c)
                std::printf("column %s: %s\n", list->Columns()->Items(c + 1)->Caption().c_str(),
                            file->SubItems()->Strings(c).c_str());
            EXPECT_FALSE(file->SubItems()->Strings(0).empty());
        }
        // A new view style keeps the folder shown.
        list->SetViewStyle(style == vsList ? vsReport : vsList);
        EXPECT_EQ(RowTexts(list), expected);
        // The list goes before the next style's list is made, so the form holds one at a time.
        delete list;
    }
}

TEST_F(ShellViews, MasksAndSortingDecideWhichFilesShowAndInWhatOrder)
{
    // The folders appear in each case, even for "*.none": masks filter files only. Matching
    // ignores case, so "*.txt" finds c.TXT, and "*.LOG; a*" is two masks, the first giving b.log
    // and the second a.txt.
    struct Case {
        const char *mask;
        bool sorted;
        std::vector<String> rows;
    };
    const Case cases[] = {
        {"*.txt", true, {"Alpha", "beta", "sub", "a.txt", "c.TXT"}},
        {"*.LOG; a*", true, {"Alpha", "beta", "sub", "a.txt", "b.log"}},
        {"*.none", true, {"Alpha", "beta", "sub"}},
        {"", true, {"Alpha", "beta", "sub", "a.txt", "b.log", "c.TXT", "d.bin"}},
    };
    TsShellListView *list = MakeList();
    for (const Case &c : cases) {
        // One list serves all the cases, so each mask must fully replace the one before it.
        list->SetMask(c.mask);
        list->SetSorted(c.sorted);
        EXPECT_EQ(RowTexts(list), c.rows) << c.mask;
    }
    // Unsorted, the rows come in the order the shell lists them: the same
    // names, folders no longer necessarily first.
    list->SetSorted(false);
    std::vector<String> rows = RowTexts(list);
    // The shell's own order is not fixed, so the rows are sorted here before comparing. In this
    // order "a.txt" precedes "Alpha", because '.' comes before 'l'.
    std::sort(rows.begin(), rows.end(), [](const String &A, const String &B) { return CompareText(A, B) < 0; });
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(rows, (std::vector<String>{"a.txt", "Alpha", "b.log", "beta", "c.TXT", "d.bin", "sub"}));
}

TEST_F(ShellViews, TenThousandFilesAreCountedButOnlyTheShownOnesAreFetched)
{
    TempFolder many{"shellmany"};
    for (int i = 0; i < 10000; ++i) {
        char name[32];
        // Five padded digits make the order of names the order of numbers, so f09120.dat is row
        // 9120. The leading backslash joins the name to the folder's path.
        snprintf(name, sizeof(name), "\\f%05d.dat", i);
        // CREATE_NEW fails when the file is already there, so passing the assert each time proves
        // ten thousand distinct files.
        HANDLE h = CreateFileA((many.Path() + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
    }
    auto *list = new TsShellListView(form.get());
    list->AfterConstruction();
    list->SetBounds(8, 8, 400, 300);
    list->SetViewStyle(vsReport);
    list->SetRoot(many.Path());
    list->SetParent(form.get());
    EXPECT_EQ(list->Items()->Count(), 10000);
    EXPECT_EQ(list->FolderCount(), 10000);
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 10000);
    // Painting happens now rather than at some later message, so the visible rows have asked for
    // their details before they are counted.
    UpdateWindow(list->Handle());
    // Only the rows on screen asked for their details.
    int withDetails = 0;
    for (int i = 0; i < list->FolderCount(); ++i)
        withDetails += list->GetFolder(i)->Details()->Count() > 0 ? 1 : 0;
    // Above zero proves that painting did fetch details. The upper bound leaves ample room for the
    // rows that fit a list 300 pixels high, yet is far below ten thousand.
    EXPECT_GT(withDetails, 0);
    EXPECT_LT(withDetails, 100);
    EXPECT_EQ(list->Items()->Item(9999)->Caption(), "f09999.dat");
    // Typing the first letters finds a row far below.
    LVFINDINFOA find{};
    // The partial search takes the text as a prefix, which ten files share, f09120.dat to
    // f09129.dat. Starting at -1 means from the top, so the answer is the first of them, found in
    // spite of the capital F.
    find.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    char typed[] = "F0912";
    find.psz = typed;
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)),
              9120);
    // The list must go here, because the folder it shows is a local that is removed at the end of
    // this test, before TearDown frees the form.
    delete list;
}

TEST_F(ShellViews, AnotherFolderOfTheSameKindKeepsTheColumnsAndShowsWhatAFullRepaintDraws)
{
    TsShellListView *list = MakeList(vsReport);
    // The handle is taken once and used after both changes of folder, so the checks also rely on
    // the list keeping its window.
    const HWND h = list->Handle();
    const HWND header = reinterpret_cast<HWND>(SendMessageA(h, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    const int columns = list->Columns()->Count();
    ASSERT_GE(columns, 2);
    const LRESULT firstWidth = SendMessageA(h, LVM_GETCOLUMNWIDTH, 0, 0);
    // Copies the pixels now on the list's client area without asking for a repaint, so that two
    // states of the screen can be compared.
    auto client = [&] {
        RECT r{};
        GetClientRect(h, &r);
        HDC dc = GetDC(h);
        std::vector<std::uint8_t> rgb = ReadRgb(dc, dc, r.right, r.bottom);
        ReleaseDC(h, dc);
        return rgb;
    };
    // The user sizes the first column; a folder of the same kind shows the
    // columns at their first widths again, as a new folder always did.
    SendMessageA(h, LVM_SETCOLUMNWIDTH, 0, firstWidth + 40);
    list->SetRoot(temp.File("sub"));
    EXPECT_EQ(SendMessageA(h, LVM_GETCOLUMNWIDTH, 0, 0), firstWidth);
    // Back to the first folder: the same columns, its own rows with their
    // details, and on screen what a full repaint draws.
    list->SetRoot(temp.Path());
    // This paints only what the change of folder marked as invalid. A row that was wrongly left
    // unmarked keeps its old pixels and shows up in the comparison below.
    UpdateWindow(h);
    PumpFor(20);
    EXPECT_EQ(list->Columns()->Count(), columns);
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), columns);
    EXPECT_EQ(RowTexts(list), (std::vector<String>{"Alpha", "beta", "sub", "a.txt", "b.log", "c.TXT", "d.bin"}));
    TListItem *file = list->Items()->Item(3);
    ASSERT_EQ(file->SubItems()->Count(), columns - 1);
    EXPECT_FALSE(file->SubItems()->Strings(0).empty());
    const std::vector<std::uint8_t> shown = client();
    SaveWindowPng(h, "shellviews_same_kind_folder");
    // The whole client area is invalidated and erased, which gives the picture that the earlier
    // partial paint has to equal.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(20);
    // The comparison is made inside EXPECT_TRUE, so a failure prints the sentence and not two
    // buffers full of bytes.
    EXPECT_TRUE(client() == shown) << "the rows shown after the change are the rows a full repaint draws";
}

TEST_F(ShellViews, ARowRenamedInPlaceRenamesTheFile)
{
    TsShellListView *list = MakeList();
    list->SetItemIndex(3); // a.txt
    list->EditText();
    ASSERT_TRUE(list->IsEditing());
    // The list view creates its edit control for each edit, so the handle has to be fetched again
    // for the second rename.
    HWND edit = reinterpret_cast<HWND>(SendMessageA(list->Handle(), LVM_GETEDITCONTROL, 0, 0));
    SetWindowTextA(edit, "renamed.txt");
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    // The end of editing is waited for, as it may need messages that are still in the queue.
    EXPECT_TRUE(PumpUntil([&] { return !list->IsEditing(); }, 1000));
    EXPECT_TRUE(FileExists(temp.File("renamed.txt")));
    EXPECT_FALSE(FileExists(temp.File("a.txt")));
    // The row keeps its place after the rename. Sorted afresh, renamed.txt would follow d.bin and
    // be row 6 instead of 3.
    EXPECT_EQ(list->Items()->Item(3)->Caption(), "renamed.txt");
    // Escape leaves the name alone.
    list->SetItemIndex(4);
    list->EditText();
    edit = reinterpret_cast<HWND>(SendMessageA(list->Handle(), LVM_GETEDITCONTROL, 0, 0));
    SetWindowTextA(edit, "other.log");
    SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(PumpUntil([&] { return !list->IsEditing(); }, 1000));
    EXPECT_TRUE(FileExists(temp.File("b.log")));
}

TEST_F(ShellViews, NewFoldersTakeTheNextFreeNameAndOpenForEditing)
{
    for (bool watched : {false, true}) {
        // Each pass has its own folder, so the numbering starts again at "New Folder" both with
        // and without the watcher.
        TempFolder place{"shellnew"};
        TsShellListView *list = MakeList();
        list->SetRoot(place.Path());
        list->SetAutoRefresh(watched);
        // The first name carries no number and the next one is (2), not (1). Each call finds the
        // names of the calls before it already taken.
        const String names[] = {"New Folder", "New Folder(2)", "New Folder(3)"};
        for (const String &name : names) {
            list->MakeNewFolder();
            EXPECT_TRUE(DirectoryExists(place.File(name))) << name;
            ASSERT_NE(list->SelectedFolder(), nullptr);
            EXPECT_EQ(list->SelectedFolder()->DisplayName(), name);
            EXPECT_TRUE(list->IsEditing());
            // Watching is as it was before.
            EXPECT_EQ(list->AutoRefresh(), watched);
            // A notifier exists exactly while the list is watching, so this checks the object
            // behind the property as well as its value.
            EXPECT_EQ(list->Notifier() != nullptr, watched);
            // The label edit is ended in two ways: LVM_CANCELEDITLABEL is known only to version 6
            // of the common controls, while LVM_EDITLABEL with item -1 cancels under older ones
            // too.
            SendMessageA(list->Handle(), LVM_CANCELEDITLABEL, 0, 0);
            SendMessageA(list->Handle(), LVM_EDITLABELA, static_cast<WPARAM>(-1), 0);
        }
        // The list leaves before its folder is removed at the end of the pass.
        delete list;
    }
}

TEST_F(ShellViews, RefreshKeepsTheSelectedRowEvenTheLast)
{
    TsShellListView *list = MakeList();
    // The last row is the edge case: 6 is the highest valid index of seven rows, so an upper limit
    // that is off by one would lose it.
    list->SetItemIndex(6); // d.bin, the last row
    list->Refresh();
    EXPECT_EQ(list->ItemIndex(), 6);
    list->SetItemIndex(2);
    list->Refresh();
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(ShellViews, TheComboShowsTheRootItsChildrenAndTheChainDownToTheFolder)
{
    TsShellComboBox *combo = MakeCombo();
    // The root item is captioned with the folder's bare name, without the path before it.
    const String root = ExtractFileName(temp.Path());
    EXPECT_EQ(ComboTexts(combo), (std::vector<String>{root, "  Alpha", "  beta", "  sub"}));
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_TRUE(SameText(combo->Path(), temp.Path() + "\\"));
    // Only the chain to the chosen folder is added, below the root's own children. Each level has
    // one more indent, so deeper stands at indent 3 and, after root, Alpha, beta, sub and deep, at
    // index 5.
    combo->SetPath(temp.File("sub\\deep\\deeper"));
    EXPECT_EQ(ComboTexts(combo),
              (std::vector<String>{root, "  Alpha", "  beta", "  sub", "    deep", "      deeper"}));
    EXPECT_EQ(combo->ItemIndex(), 5);
    EXPECT_TRUE(SameText(combo->Path(), temp.File("sub\\deep\\deeper") + "\\"));
    // Back up to a child of the root: the old chain goes.
    combo->SetPath(temp.File("beta"));
    EXPECT_EQ(ComboTexts(combo), (std::vector<String>{root, "  Alpha", "  beta", "  sub"}));
    EXPECT_EQ(combo->ItemIndex(), 2);
    // The root's folders were listed once for all of it.
    EXPECT_EQ(combo->Enumerations(), 1);
    // This drops the remembered folders, so the next SetPath lists the root again and the count
    // goes from 1 to 2. The three navigations before it shared a single listing.
    combo->FoldersChanged();
    combo->SetPath(temp.File("sub\\deep"));
    EXPECT_EQ(combo->Enumerations(), 2);
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_THROW(combo->SetPath(temp.File("missing\\nowhere")), Exception);
    // The exception is caught by hand here to compare its text, which quotes the path exactly as
    // it was given.
    try {
        combo->SetPath(temp.File("missing"));
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Error setting path: \"" + temp.File("missing") + "\"");
    }
}

TEST_F(ShellViews, TreeComboAndListFollowEachOther)
{
    TsShellTreeView *tree = MakeTree();
    TsShellComboBox *combo = MakeCombo();
    TsShellListView *list = MakeList();
    // Each link is set from one side only, and the partner learns of it by itself, as the three
    // checks below confirm.
    tree->SetShellComboBox(combo);
    tree->SetShellListView(list);
    list->SetShellComboBox(combo);
    EXPECT_EQ(combo->ShellTreeView(), tree);
    EXPECT_EQ(list->ShellTreeView(), tree);
    EXPECT_EQ(combo->ShellListView(), list);

    // The combo box's path ends in a backslash while the others may not, so all of them are
    // brought to that form before comparing. Each line prints the path of the control that fell
    // behind.
    auto shows = [&](const String &Dir) {
        const String want = IncludeTrailingPathDelimiter(Dir);
        EXPECT_TRUE(SameText(IncludeTrailingPathDelimiter(tree->Path()), want)) << tree->Path();
        EXPECT_TRUE(SameText(combo->Path(), want)) << combo->Path();
        EXPECT_TRUE(SameText(IncludeTrailingPathDelimiter(list->ShownFolder()->PathName()), want))
            << list->ShownFolder()->PathName();
    };
    // The tree leads.
    tree->SetPath(temp.File("sub\\deep"));
    shows(temp.File("sub\\deep"));
    EXPECT_EQ(RowTexts(list), (std::vector<String>{"deeper", "inner.txt"}));
    // The list leads: a folder entered, then back up twice.
    list->SetItemIndex(0);
    list->SetPathFromID(list->SelectedFolder()->AbsoluteID());
    shows(temp.File("sub\\deep\\deeper"));
    // Back goes to the parent folder and not through a history: from deeper to deep, then to sub,
    // although sub itself was never shown before.
    list->Back();
    list->Back();
    shows(temp.File("sub"));
    // The combo box leads, as a pick from its closed list does.
    const int beta = combo->IndexFromID(list->ShownFolder()->AbsoluteID()) - 1;
    ASSERT_GE(beta, 0);
    combo->SetItemIndex(beta);
    // Setting the index from code sends no CBN_SELCHANGE, so the notification that a user's pick
    // would cause is sent to the form by hand.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->Handle()));
    shows(temp.File("beta"));
    EXPECT_TRUE(RowTexts(list).empty());
    // Free partners are forgotten.
    delete combo;
    EXPECT_EQ(tree->ShellComboBox(), nullptr);
    EXPECT_EQ(list->ShellComboBox(), nullptr);
    tree->SetPath(temp.File("Alpha"));
    EXPECT_TRUE(SameText(list->ShownFolder()->PathName(), temp.File("Alpha")));
}

TEST_F(ShellViews, TheWatcherRefreshesTheListWhenAFileAppears)
{
    TsShellListView *list = MakeList();
    list->SetAutoRefresh(true);
    ASSERT_NE(list->Notifier(), nullptr);
    EXPECT_EQ(list->Items()->Count(), 7);
    std::ofstream(temp.File("appeared.txt")) << "new";
    // The change is reported from outside this thread's control, so the count is polled while
    // messages run, up to a limit.
    EXPECT_TRUE(PumpUntil([&] { return list->Items()->Count() == 8; }, 3000));
    const std::vector<String> rows = RowTexts(list);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "appeared.txt"), rows.end());
    list->SetAutoRefresh(false);
    EXPECT_EQ(list->Notifier(), nullptr);
}

TEST_F(ShellViews, ADoubleClickEntersAFolderOrOpensAFileAndTheDialogListOnlyTellsItsHandler)
{
    String opened;
    // The hook stands in for the shell only while this object lives, so no program starts and the
    // file name can be checked.
    TScopedValue<TShellExecuteHook> hook(ShellExecuteHook, [&](HWND, const String &, const String &File,
                                                               const String &, const String &, int) {
        opened = File;
        // ShellExecute reports success with a value above 32, so 33 is the smallest answer that
        // counts as opened.
        return reinterpret_cast<HINSTANCE>(33);
    });
    TsShellListView *list = MakeList();
    list->SetItemIndex(3);
    list->DblClick();
    EXPECT_TRUE(SameText(opened, temp.File("a.txt")));
    list->SetItemIndex(2);
    list->DblClick();
    EXPECT_TRUE(SameText(list->ShownFolder()->PathName(), temp.File("sub")));

    auto *dialogList = new TsDlgShellListView(form.get());
    dialogList->AfterConstruction();
    dialogList->SetRoot(temp.Path());
    dialogList->SetParent(form.get());
    int clicks = 0;
    // The event type binds an object and one of its methods, hence a small TObject class where a
    // lambda would otherwise do.
    struct Counter : TObject {
        int *n;
        void Count(TObject *) { ++*n; }
    } counter;
    counter.n = &clicks;
    dialogList->OnDblClick = TNotifyEvent(&counter, &Counter::Count);
    // Row 2 is sub, the same folder that the plain list entered above. Here the handler is called
    // once and the folder shown stays the root.
    dialogList->SetItemIndex(2);
    dialogList->DblClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(SameText(dialogList->ShownFolder()->PathName(), temp.Path()));
}

TEST_F(ShellViews, KeysGoBackEnterOpenShowPropertiesAndRefresh)
{
    // What the shell was asked to run, through its seam: nothing is started.
    std::vector<std::pair<String, String>> runs;
    TScopedValue<TShellRunHook> hook(ShellRunHook, [&](TekShellFolder *Item, const String &Verb) {
        runs.emplace_back(ExtractFileName(Item->PathName()), Verb);
        return true;
    });
    TsShellListView *list = MakeList();
    std::vector<WORD> heard; // the keys that reach the list's own handler
    struct Listener : TObject {
        std::vector<WORD> *keys;
        void KeyDown(TObject *, Word &Key, TShiftState) { keys->push_back(Key); }
    } listener;
    listener.keys = &heard;
    list->OnKeyDown = TKeyEvent(&listener, &Listener::KeyDown);
    // The keys are meant for the focused window, so the form has to be active and the list focused
    // before any are pressed.
    ActivateWindow(form->Handle());
    list->SetFocus();
    PumpFor(10);
    auto shows = [&](const String &Dir) {
        return SameText(ExcludeTrailingPathDelimiter(list->ShownFolder()->PathName()), ExcludeTrailingPathDelimiter(Dir));
    };
    // Rows are looked up by caption because their numbers change as files come and go. A failing
    // ASSERT_GE leaves only this lambda, not the test.
    auto select = [&](const String &Caption) {
        const int row = RowOf(list, Caption);
        ASSERT_GE(row, 0) << Caption;
        list->SetItemIndex(row);
        list->SetFocus();
    };

    // Enter on a folder enters it; Backspace goes back up.
    select("sub");
    KeyPress(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return shows(temp.File("sub")); })) << list->ShownFolder()->PathName();
    EXPECT_EQ(RowTexts(list), (std::vector<String>{"deep"}));
    KeyPress(VK_BACK);
    ASSERT_TRUE(PumpUntil([&] { return shows(temp.Path()); })) << list->ShownFolder()->PathName();
    EXPECT_TRUE(runs.empty());

    // Enter on a file runs its default verb; Alt+Enter its properties, and
    // the list's own handler never hears that Enter.
    select("a.txt");
    heard.clear();
    KeyPress(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return runs.size() == 1; }));
    EXPECT_EQ(runs[0], std::make_pair(String("a.txt"), String()));
    EXPECT_NE(std::find(heard.begin(), heard.end(), WORD(VK_RETURN)), heard.end());
    select("b.log");
    heard.clear();
    // The second argument tells whether the key goes up, so Alt is held around the Enter and
    // released before any other key is pressed.
    KeyEvent(VK_MENU, false);
    KeyPress(VK_RETURN);
    KeyEvent(VK_MENU, true);
    ASSERT_TRUE(PumpUntil([&] { return runs.size() == 2; }));
    EXPECT_EQ(runs[1], std::make_pair(String("b.log"), String("properties")));
    EXPECT_EQ(std::find(heard.begin(), heard.end(), WORD(VK_RETURN)), heard.end()) << "Alt+Enter went on";
    EXPECT_TRUE(shows(temp.Path()));

    // F5 reads the folder again: a file made meanwhile shows.
    std::ofstream(temp.File("later.txt")) << "new";
    // The list is not watching here, so the new file stays unseen until F5 is pressed.
    EXPECT_EQ(RowOf(list, "later.txt"), -1);
    KeyPress(VK_F5);
    EXPECT_TRUE(PumpUntil([&] { return RowOf(list, "later.txt") >= 0; }));

    // Without AutoNavigate the keys are the list's alone.
    list->SetAutoNavigate(false);
    select("sub");
    KeyPress(VK_RETURN);
    // Nothing is expected to happen, so there is no condition to wait for. Messages are pumped for
    // a while to let an unwanted navigation come to light.
    PumpFor(30);
    EXPECT_TRUE(shows(temp.Path()));
    EXPECT_EQ(runs.size(), 2u);
}

TEST(ShellViewsGallery, EachShippedSkin)
{
    PrivateApplication app;
    TempFolder temp{"shellgallery"};
    for (const char *dir : {"Documents", "Music", "Pictures", "Pictures\\Holidays"})
        CreateDirectoryA(temp.File(dir).c_str(), nullptr);
    for (const char *file : {"notes.txt", "report.doc", "song.mp3", "Pictures\\beach.jpg"})
        std::ofstream(temp.File(file)) << "data";
    gallery::EachShippedSkin("shellviews", 640, 360, [&](gallery::GalleryShot &Shot) {
        TForm *form = Shot.Form();
        auto *tree = new TsShellTreeView(form);
        tree->AfterConstruction();
        tree->SetBounds(8, 40, 200, 310);
        tree->SetRoot(temp.Path());
        tree->SetParent(form);
        auto *combo = new TsShellComboBox(form);
        combo->AfterConstruction();
        combo->SetBounds(8, 8, 420, 22);
        combo->SetRoot(temp.Path());
        combo->SetParent(form);
        auto *list = new TsShellListView(form);
        list->AfterConstruction();
        list->SetBounds(216, 40, 416, 310);
        list->SetViewStyle(vsReport);
        list->SetRoot(temp.Path());
        list->SetParent(form);
        tree->SetShellComboBox(combo);
        tree->SetShellListView(list);
        list->SetShellComboBox(combo);
        // Moving the tree is enough: the linked combo box and list follow, so the picture shows
        // all three on Pictures.
        tree->SetPath(temp.File("Pictures"));
        Shot.Save("report");
        list->SetViewStyle(vsIcon);
        // Back returns to the root folder, so the icon picture shows folders and files together.
        list->Back();
        Shot.Save("icons");
        // The library's open form in the same skin, on the same folder.
        auto dialog = std::make_unique<TsOpenDialog>(nullptr);
        auto open = std::make_unique<TsOpenDialogForm>(Application);
        open->AfterConstruction();
        open->SetDialog(dialog.get());
        open->FileTypeBox->SetFilter("All files|*.*|Texts|*.txt");
        open->DriveComboBox->SetPath(temp.Path());
        // The list is led to the combo box's current folder by its absolute ID, after SetPath has
        // made that folder the selected item.
        open->FileListView->TreeUpdate(open->DriveComboBox->GetFolder(open->DriveComboBox->ItemIndex())->AbsoluteID());
        open->FileNameEdit->SetText("notes.txt");
        open->Show();
        gallery::Settle(open->Handle());
        SaveWindowPng(open->Handle(), "shellviews_" + Shot.Skin() + "_openform");
    });
}

} // namespace
