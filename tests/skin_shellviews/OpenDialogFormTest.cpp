// The library's own open dialog form built from its description, set up as a
// program that shows it must, typed into and driven by clicks on its buttons
// and list: a file chosen by name, by double click and by several selections,
// the type filter, back and up through the history of folders, refusals with
// their messages, the view-style button, and one whole modal run.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include "ShellRows.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "GuiTest.h"
#include "Menus.h"
#include "ScopedValue.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "ekShellCtrls.h"
#include "sButton.h"
#include "sDialogs.h"
#include "sEdit.h"
#include "sFileCtrl.h"
#include "sOpenDialog.h"
#include "sSpeedButton.h"

namespace {

// What a program does before it shows the form: the dialog component, the
// type filter, the start folder, multiple selection and the caption.
std::unique_ptr<TsOpenDialogForm> NewOpenForm(TOpenDialog *Dialog, const String &Folder)
{
    // The returned pointer owns the form, while Dialog stays the caller's and is handed on as a
    // raw pointer. Filter, options and title are read from Dialog here, so a test sets them before
    // this call.
    auto form = std::make_unique<TsOpenDialogForm>(Application);
    form->AfterConstruction();
    form->SetDialog(Dialog);
    form->FileTypeBox->SetFilter(Dialog->Filter());
    // Multiple selection is copied to the list once, at this point. Setting ofAllowMultiSelect on
    // the dialog later would not reach the list through this function.
    form->FileListView->SetMultiSelect(Dialog->Options().Contains(ofAllowMultiSelect));
    form->DriveComboBox->SetPath(Folder);
    // The list gets its folder from the combo box's current item, so SetPath must run first;
    // otherwise the list would be given whatever item was current before.
    form->FileListView->TreeUpdate(form->DriveComboBox->GetFolder(form->DriveComboBox->ItemIndex())->AbsoluteID());
    // An empty title leaves the form's own caption, which the first test expects to be "Open".
    if (!Dialog->Title().empty())
        form->SetCaption(Dialog->Title());
    return form;
}

// A click of the left button at (X, Y) of Wnd's client area.
void ClickAt(HWND Wnd, int X, int Y, bool Double = false)
{
    // X goes into the low word and Y into the high word, both relative to the client area of Wnd.
    const LPARAM at = MAKELPARAM(X, Y);
    // A list view waits for the button to come up before it returns from a
    // press: the release is queued first.
    PostMessageA(Wnd, WM_LBUTTONUP, 0, at);
    SendMessageA(Wnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PumpFor(5);
    // Windows reports a double click as press, release, double-click message, release. The first
    // pair has already been delivered above, so this adds the second, again with its release
    // queued ahead.
    if (Double) {
        PostMessageA(Wnd, WM_LBUTTONUP, 0, at);
        SendMessageA(Wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PumpFor(5);
    }
}

// A control with a window of its own is hit at its centre in its own coordinates. Otherwise the
// point is moved by Left and Top into the parent's coordinates: a button at Left 90 and 24 wide is
// hit at X = 98.
void ClickControl(TControl *Control)
{
    if (auto *windowed = dynamic_cast<TWinControl *>(Control)) {
        ClickAt(windowed->Handle(), Control->Width() / 2, Control->Height() / 2);
        return;
    }
    // A speed button has no window: its parent hears the click.
    ClickAt(Control->Parent()->Handle(), Control->Left() + Control->Width() / 3, Control->Top() + Control->Height() / 2);
}

// A click on row Index of the form's list.
void ClickRow(TsOpenDialogForm *Form, int Index, bool Double = false)
{
    // LVM_GETITEMRECT reads the left field on entry to learn which part of the row is wanted, then
    // overwrites the whole rectangle with that part's bounds.
    RECT r{LVIR_LABEL, 0, 0, 0};
    HWND list = Form->FileListView->Handle();
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    // Aiming at the middle of the label keeps the click on the text whatever the view style or
    // column width. Index must name an existing row, since the point comes wholly from the
    // returned rectangle.
    ClickAt(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2, Double);
}

// Shared ground for the tests: a temporary folder with known files, a dialog component, and a hook
// that answers message boxes. SetUp fills the folder and the dialog but builds no form, so a test
// can still change the dialog before it calls Open.
class OpenDialogForm : public testing::Test {
protected:
    void SetUp() override
    {
        // CreateDirectoryA makes just the last part of a path, so "sub" has to come before
        // "sub\\deep".
        for (const char *dir : {"sub", "sub\\deep", "Zeta"})
            CreateDirectoryA(temp.File(dir).c_str(), nullptr);
        // With the first filter type in force, the top folder shows four rows: the folders sub and
        // Zeta, then a.txt and c.txt. Several tests count on exactly these, so a new file or
        // folder here changes their results.
        for (const char *file : {"a.txt", "b.log", "c.txt", "sub\\deep\\inner.txt"})
            std::ofstream(temp.File(file)) << "text";
        dialog = std::make_unique<TsOpenDialog>(nullptr);
        // The filter is a run of name and mask pairs, so index 0 is *.txt, 1 is *.log and 2 is
        // *.*.
        dialog->SetFilter("Text files|*.txt|Logs|*.log|All files|*.*");
        dialog->SetDefaultExt("txt");
    }
    void TearDown() override
    {
        // The form was given a raw pointer to the dialog, so it goes first. Messages still waiting
        // are then pumped while the application object and the folder exist.
        form.reset();
        dialog.reset();
        PumpFor(10);
    }
    void Open()
    {
        // The dialog is read as it stands now, so options such as multiple selection must be set
        // before Open is called.
        form = NewOpenForm(dialog.get(), temp.Path());
        form->Show();
        PumpFor(10);
    }
    // Types Text into the file-name edit and clicks Open.
    void TypeAndOpen(const String &Text)
    {
        // The form is reused for several names, so the result is cleared first; an mrOk left by an
        // earlier name would otherwise pass for this one's.
        form->SetModalResult(mrNone);
        form->FileNameEdit->SetText(Text);
        ClickControl(form->sButton1);
    }

    // Members are destroyed in reverse order, so the application object, declared first, outlives
    // the form, the dialog and the folder.
    PrivateApplication app;
    TempFolder temp{"openform"};
    std::unique_ptr<TsOpenDialog> dialog;
    std::unique_ptr<TsOpenDialogForm> form;
    // Texts of the message boxes asked for, in order. Tests that check them clear the list before
    // each name they type.
    std::vector<String> boxes;
    bool yes = false;
    // Takes the place of a real message box, which would stop the test until someone answered. It
    // reads yes at the moment of the question, so a test can change the answer between clicks.
    // Being the last member, it is destroyed before boxes and yes, which it reaches through this.
    TScopedValue<TMessageBoxHook> answer{MessageBoxHook, [this](HWND, const String &Text, const String &, UINT) {
                                             boxes.push_back(Text);
                                             return yes ? IDYES : IDNO;
                                         }};
};

TEST_F(OpenDialogForm, ItOpensOnTheFolderWithFoldersFirstAndTheFormsLayout)
{
    Open();
    EXPECT_EQ(form->Caption(), "Open");
    // The first type of the filter is in force.
    EXPECT_EQ(RowTexts(form->FileListView), (std::vector<String>{"sub", "Zeta", "a.txt", "c.txt"}));
    EXPECT_EQ(form->FileTypeBox->ItemIndex(), 0);
    // The combo box gives its path with a closing backslash, while PathName of the folder shown in
    // the list has none; the comparisons in these tests differ accordingly.
    EXPECT_TRUE(SameText(form->DriveComboBox->Path(), temp.Path() + "\\"));
    EXPECT_EQ(form->FileListView->ViewStyle(), vsList);
    EXPECT_TRUE(form->List1->Checked());
    EXPECT_EQ(form->DriveComboBox->BoundLabel()->Caption(), "Folder");
    EXPECT_EQ(form->FileTypeBox->BoundLabel()->Caption(), "File type");
    ASSERT_NE(form->History(), nullptr);
    // The start folder is itself an entry, so a count of one means there is nowhere to go back to,
    // and Back is disabled.
    EXPECT_EQ(form->History()->Count(), 1);
    EXPECT_FALSE(form->BackBtn->Enabled());
    EXPECT_TRUE(form->UpBtn->Enabled());
    // The tool buttons carry their own glyphs.
    EXPECT_EQ(form->BackBtn->Glyph()->Width(), 16);
    // Resizing keeps the list and the buttons on their edges.
    const int gap = form->ClientWidth() - form->sButton1->Left();
    // The gap is measured from the right edge. A button that stayed where it was would make it 100
    // larger.
    form->SetWidth(form->Width() + 100);
    EXPECT_EQ(form->ClientWidth() - form->sButton1->Left(), gap);
}

TEST_F(OpenDialogForm, ATypedNameIsOpenedCheckedOrRefused)
{
    struct Case {
        const char *typed;
        TOpenOptions options;
        TModalResult result;
        const char *file;    // the form's FileName ("" not checked)
        const char *message; // the box shown ("" none)
    };
    // A name without an extension gets the default one, so "a" becomes a.txt and "missing" becomes
    // missing.txt. "b.log" keeps its own and is accepted although the *.txt filter hides it from
    // the list. An empty name does nothing: no result and no box.
    const Case cases[] = {
        {"a", {}, mrOk, "a.txt", ""},
        {"b.log", {}, mrOk, "b.log", ""},
        {"missing", {ofFileMustExist}, mrNone, "missing.txt", "missing.txt\r\nFile not found"},
        {"nowhere\\x.txt", {ofPathMustExist}, mrNone, "", "nowhere\\\r\nPath not found"},
        {"fresh", {ofCreatePrompt}, mrNone, "fresh.txt", "fresh.txt\r\nFile not found. Create?"},
        {"", {}, mrNone, "", ""},
    };
    Open();
    for (const Case &c : cases) {
        boxes.clear();
        // The form is already open here, so these rows also show that the checks go by the
        // dialog's options at the time of the click.
        dialog->SetOptions(c.options);
        TypeAndOpen(c.typed);
        EXPECT_EQ(form->ModalResult(), c.result) << c.typed;
        if (*c.file) {
            EXPECT_TRUE(SameText(form->FileName(), temp.File(c.file))) << form->FileName();
        }
        if (*c.message) {
            ASSERT_EQ(boxes.size(), 1u) << c.typed;
            // The expected text is searched for within the message, so a folder name in front of
            // it does no harm.
            EXPECT_NE(boxes[0].find(c.message), String::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty()) << c.typed;
        }
    }
    // "Create?" answered No created nothing; answered Yes, the file is made
    // empty and the form closes.
    EXPECT_FALSE(FileExists(temp.File("fresh.txt")));
    yes = true;
    // Both options are set, so mrOk shows that a file just made after Yes also meets the demand
    // that it must exist.
    dialog->SetOptions({ofCreatePrompt, ofFileMustExist});
    TypeAndOpen("fresh");
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(FileExists(temp.File("fresh.txt")));
}

TEST_F(OpenDialogForm, ASaveDialogAsksBeforeItOverwritesAFile)
{
    TsSaveDialog save(nullptr);
    TsSavePictureDialog savePicture(nullptr);
    TsOpenDialog open(nullptr);
    // Dialog decides whether overwriting matters at all, Options whether to ask, and Yes what the
    // hook answers. Asked is kept apart from Result because mrOk can come with or without a
    // question.
    const struct {
        TOpenDialog *Dialog;
        TOpenOptions Options;
        const char *Typed;
        bool Yes;
        TModalResult Result;
        bool Asked;
    } cases[] = {
        {&save, {ofOverwritePrompt}, "a.txt", false, mrNone, true},  // No keeps the form open
        {&save, {ofOverwritePrompt}, "a", true, mrOk, true},         // the default extension makes it a.txt
        {&savePicture, {ofOverwritePrompt}, "b.log", false, mrNone, true},
        {&savePicture, {ofOverwritePrompt}, "b.log", true, mrOk, true},
        {&save, {ofOverwritePrompt}, "new.txt", false, mrOk, false}, // nothing to overwrite
        {&save, {}, "a.txt", false, mrOk, false},                     // not asked to ask
        {&open, {ofOverwritePrompt}, "a.txt", false, mrOk, false},    // opening overwrites nothing
    };
    // These three are local and get nothing from SetUp, so the default extension has to be given
    // here for "a" to become a.txt.
    for (TOpenDialog *d : {static_cast<TOpenDialog *>(&save), static_cast<TOpenDialog *>(&savePicture),
                           static_cast<TOpenDialog *>(&open)})
        d->SetDefaultExt("txt");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Dialog->ClassName()) + " " + c.Typed + (c.Yes ? " yes" : " no"));
        // A form is tied to one dialog by SetDialog, so each case builds its own.
        form = NewOpenForm(c.Dialog, temp.Path());
        form->Show();
        PumpFor(10);
        c.Dialog->SetOptions(c.Options);
        boxes.clear();
        yes = c.Yes;
        TypeAndOpen(c.Typed);
        EXPECT_EQ(form->ModalResult(), c.Result);
        if (c.Asked) {
            ASSERT_EQ(boxes.size(), 1u);
            // The expected name comes from the form and not from what was typed: "a" must be asked
            // about as a.txt.
            const String name = ExtractFileName(form->FileName());
            EXPECT_NE(boxes[0].find(name + "\r\nFile exists. Overwrite?"), String::npos) << boxes[0];
            EXPECT_EQ(boxes[0].find(temp.Path()), String::npos) << "the name part only";
        } else {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? String() : boxes[0]);
        }
        // The form must go before the local dialogs it points to. They die at the end of this
        // test, earlier than TearDown would release the form.
        form.reset();
    }
    // Asking changed nothing on the disk.
    EXPECT_TRUE(FileExists(temp.File("a.txt")));
    // The case that typed new.txt ended in mrOk, yet accepting a new name for saving does not
    // create the file.
    EXPECT_FALSE(FileExists(temp.File("new.txt")));
}

TEST_F(OpenDialogForm, AWildcardFiltersTheListAndAFolderNameEntersIt)
{
    Open();
    TypeAndOpen("*.log");
    EXPECT_EQ(form->ModalResult(), mrNone);
    // The typed mask equals that of the second filter entry, so the type box moves to index 1
    // along with the list.
    EXPECT_EQ(form->FileTypeBox->ItemIndex(), 1);
    EXPECT_EQ(RowTexts(form->FileListView), (std::vector<String>{"sub", "Zeta", "b.log"}));
    TypeAndOpen("*c*");
    EXPECT_EQ(form->FileTypeBox->ItemIndex(), 1) << "a mask of no filter leaves the type alone";
    // Of the three files just c.txt has a "c" in its name. Folders stay in the list whatever the
    // mask.
    EXPECT_EQ(RowTexts(form->FileListView), (std::vector<String>{"sub", "Zeta", "c.txt"}));
    // The type box chooses the mask.
    form->FileTypeBox->SetItemIndex(0);
    // Changing a combo box's selection from code sends no CBN_SELCHANGE, so the notice a user's
    // choice would cause is sent to the form by hand. The code sits in the high word and the box's
    // handle in LPARAM.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(form->FileTypeBox->Handle()));
    EXPECT_EQ(RowTexts(form->FileListView), (std::vector<String>{"sub", "Zeta", "a.txt", "c.txt"}));
    // A typed folder is shown; the form stays.
    TypeAndOpen(temp.File("sub"));
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_TRUE(SameText(form->FileListView->ShownFolder()->PathName(), temp.File("sub")));
    EXPECT_TRUE(SameText(form->DriveComboBox->Path(), temp.File("sub") + "\\"));
}

TEST_F(OpenDialogForm, ADoubleClickOpensAFileOrEntersAFolder)
{
    Open();
    ClickRow(form.get(), RowOf(form->FileListView, "c.txt"), true);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(SameText(dialog->FileName(), temp.File("c.txt")));
    EXPECT_EQ(form->FileNameEdit->Text(), "c.txt");
    EXPECT_TRUE(SameText(form->FileName(), temp.File("c.txt")));
    // Clears the mrOk from the file, so that the mrNone below really tells that entering a folder
    // does not close the form.
    form->SetModalResult(mrNone);
    ClickRow(form.get(), RowOf(form->FileListView, "sub"), true);
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_TRUE(SameText(form->FileListView->ShownFolder()->PathName(), temp.File("sub")));
    EXPECT_TRUE(SameText(form->DriveComboBox->Path(), temp.File("sub") + "\\"));
}

TEST_F(OpenDialogForm, SeveralSelectedFilesAreQuotedAndAllReturned)
{
    // Must come before Open, because the list takes over this option when the form is built.
    dialog->SetOptions({ofAllowMultiSelect});
    Open();
    ASSERT_TRUE(form->FileListView->MultiSelect());
    ClickRow(form.get(), RowOf(form->FileListView, "a.txt"));
    EXPECT_EQ(form->FileNameEdit->Text(), "a.txt");
    // Ctrl+click adds the second.
    const int row = RowOf(form->FileListView, "c.txt");
    // ClickRow cannot hold a key down, so its steps are repeated here with Ctrl added.
    RECT r{LVIR_LABEL, 0, 0, 0};
    HWND list = form->FileListView->Handle();
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    BYTE keys[256];
    GetKeyboardState(keys);
    // Ctrl is given both in the thread's key table, where the high bit 0x80 marks a key as down,
    // and as MK_CONTROL in the messages, since a control may look at either.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageA(list, WM_LBUTTONUP, MK_CONTROL, at);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at);
    // Lets Ctrl go again, or the later click on Open would also count as made with Ctrl held.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    PumpFor(5);
    EXPECT_EQ(form->FileListView->SelCount(), 2);
    ASSERT_EQ(dialog->Files()->Count(), 2);
    EXPECT_TRUE(SameText(dialog->Files()->Strings(0), temp.File("a.txt")));
    EXPECT_TRUE(SameText(dialog->Files()->Strings(1), temp.File("c.txt")));
    // With several files chosen, FileName is the first entry of Files.
    EXPECT_TRUE(SameText(dialog->FileName(), temp.File("a.txt")));
    // A single name stands bare in the edit, as checked above. Two are each quoted and parted by a
    // space, which keeps names with spaces apart.
    EXPECT_EQ(form->FileNameEdit->Text(), "\"a.txt\" \"c.txt\"");
    ClickControl(form->sButton1);
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(OpenDialogForm, BackAndUpWalkTheHistoryOfFolders)
{
    Open();
    // Three folders in turn, then Back twice returns to the first.
    ClickRow(form.get(), RowOf(form->FileListView, "sub"), true);
    ClickRow(form.get(), RowOf(form->FileListView, "deep"), true);
    ASSERT_TRUE(SameText(form->DriveComboBox->Path(), temp.File("sub\\deep") + "\\"));
    // The start folder, sub and deep make three entries. The last is the folder now shown, which
    // is why the menu hides it.
    ASSERT_EQ(form->History()->Count(), 3);
    EXPECT_TRUE(form->BackBtn->Enabled());
    // Each earlier folder is an entry of the drop-down history; the last is hidden.
    ASSERT_EQ(form->HistMenu->Items()->Count(), 3);
    EXPECT_TRUE(form->HistMenu->Items()->Items(0)->Visible());
    EXPECT_FALSE(form->HistMenu->Items()->Items(2)->Visible());
    ClickControl(form->BackBtn);
    EXPECT_TRUE(SameText(form->DriveComboBox->Path(), temp.File("sub") + "\\"));
    ClickControl(form->BackBtn);
    EXPECT_TRUE(SameText(form->DriveComboBox->Path(), temp.Path() + "\\"));
    EXPECT_TRUE(SameText(form->FileListView->ShownFolder()->PathName(), temp.Path()));
    // Back drops the entry it leaves, so two clicks take the count from 3 to 1 and no way forward
    // remains.
    EXPECT_EQ(form->History()->Count(), 1);
    EXPECT_FALSE(form->BackBtn->Enabled());
    EXPECT_FALSE(form->HistMenu->Items()->Items(0)->Visible());
    // Up goes to the parent, which the history records.
    ClickControl(form->UpBtn);
    EXPECT_TRUE(SameText(form->FileListView->ShownFolder()->PathName(), ExtractFileDir(temp.Path())));
    EXPECT_EQ(form->History()->Count(), 2);
    // A folder chosen from the history adds no entry.
    form->HistMenu->Items()->Items(0)->Click();
    EXPECT_TRUE(SameText(form->FileListView->ShownFolder()->PathName(), temp.Path()));
    // Unlike Back, a choice from the menu does not shorten the history either: the parent folder's
    // entry is still there.
    EXPECT_EQ(form->History()->Count(), 2);
}

TEST_F(OpenDialogForm, TheViewButtonStepsThroughTheStylesEvenFromSmallIcons)
{
    Open();
    // The menu item is held as a pointer to member, so the table can name it without a form and
    // the loop looks it up on the open one.
    struct Step {
        TViewStyle before, after;
        TMenuItem *TsOpenDialogForm::*checked;
    };
    // The button goes round list, report, icon and back to list. Small icons are outside that
    // round, and a click from there joins it at report.
    const Step steps[] = {{vsList, vsReport, &TsOpenDialogForm::Icons1},
                          {vsReport, vsIcon, &TsOpenDialogForm::Icons2},
                          {vsIcon, vsList, &TsOpenDialogForm::List1},
                          {vsSmallIcon, vsReport, &TsOpenDialogForm::Icons1}};
    for (const Step &s : steps) {
        // Sets the starting style directly, so a step does not depend on where the previous one
        // ended.
        form->FileListView->SetViewStyle(s.before);
        ClickControl(form->KindBtn);
        EXPECT_EQ(form->FileListView->ViewStyle(), s.after) << s.before;
        for (TMenuItem *item : {form->Icons1, form->Icons2, form->List1, form->Smallicons1})
            EXPECT_EQ(item->Checked(), item == form.get()->*s.checked) << s.before << " " << item->Caption();
        // The folder shown stays.
        EXPECT_EQ(form->FileListView->Items()->Count(), 4);
    }
}

TEST_F(OpenDialogForm, CancelWhileEditingANameKeepsTheFormAndTheWatcher)
{
    Open();
    form->FileListView->SetAutoRefresh(true);
    form->FileListView->SetItemIndex(RowOf(form->FileListView, "a.txt"));
    form->FileListView->EditText();
    ASSERT_TRUE(form->FileListView->IsEditing());
    // The handler is called directly while the label is still being edited. This first cancel ends
    // the edit alone and leaves the form open.
    form->sButton2Click(form->sButton2);
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_FALSE(form->FileListView->IsEditing());
    EXPECT_TRUE(form->FileListView->AutoRefresh());
    // The same again with the watcher off: cancelling must leave the setting as it was, not simply
    // turn it on.
    form->FileListView->SetAutoRefresh(false);
    form->FileListView->EditText();
    form->sButton2Click(form->sButton2);
    EXPECT_FALSE(form->FileListView->AutoRefresh()) << "the watcher is not switched on by a cancel";
    // No edit is open any more, so the same handler now closes the form with mrCancel.
    form->sButton2Click(form->sButton2);
    EXPECT_EQ(form->ModalResult(), mrCancel);
}

TEST_F(OpenDialogForm, WithoutADialogComponentTheButtonsStillWork)
{
    // Built by hand because NewOpenForm reads its Dialog argument throughout. Without a dialog
    // there is no filter, default extension or option, so the full name "a.txt" is typed.
    auto bare = std::make_unique<TsOpenDialogForm>(Application);
    bare->AfterConstruction();
    bare->DriveComboBox->SetPath(temp.Path());
    bare->FileListView->TreeUpdate(bare->DriveComboBox->GetFolder(bare->DriveComboBox->ItemIndex())->AbsoluteID());
    bare->Show();
    bare->FileNameEdit->SetText("a.txt");
    ClickControl(bare->sButton1);
    EXPECT_EQ(bare->ModalResult(), mrOk);
    EXPECT_TRUE(SameText(bare->FileName(), temp.File("a.txt"))) << bare->FileName() << " in " << bare->DriveComboBox->Path();
    // Nothing is checked afterwards; the point is that the help button's handler returns when no
    // dialog is set.
    bare->BtnHelpClick(bare->BtnHelp);
}

// Records the component's events and their senders.
struct TEventLog : TObject {
    // The sender is kept as a plain pointer and compared by identity; nothing here owns it.
    std::vector<std::pair<String, TObject *>> seen;
    void Show(TObject *Sender) { seen.emplace_back("show", Sender); }
    void Folder(TObject *Sender) { seen.emplace_back("folder", Sender); }
    void Selection(TObject *Sender) { seen.emplace_back("selection", Sender); }
    // The flag is left as it came, so this handler does not stand in the way of closing.
    void CanClose(TObject *Sender, bool &) { seen.emplace_back("canclose", Sender); }
};

TEST_F(OpenDialogForm, AModalRunReturnsTheChosenFileAndFiresTheComponentsEvents)
{
    TEventLog log;
    dialog->OnShow = TNotifyEvent(&log, &TEventLog::Show);
    dialog->OnFolderChange = TNotifyEvent(&log, &TEventLog::Folder);
    dialog->OnSelectionChange = TNotifyEvent(&log, &TEventLog::Selection);
    dialog->OnCanClose = TCloseQueryEvent(&log, &TEventLog::CanClose);
    form = NewOpenForm(dialog.get(), temp.Path());
    TsOpenDialogForm *shown = form.get();
    // Once the form shows: a file picked from the list, then Open.
    static std::function<void()> act;
    // The timer callback must be a plain function, so its lambda can capture nothing and reaches
    // this action through the static variable. The action refers to locals of this test and is
    // meant to run while ShowModal is still on the stack.
    act = [&] {
        ClickRow(shown, RowOf(shown->FileListView, "c.txt"));
        ClickControl(shown->sButton1);
    };
    // Set before ShowModal, which does not return until the form closes; its message loop delivers
    // the timer. With no window given, the system picks the timer's id and passes it to the
    // callback.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR Id, DWORD) {
        // Stops the timer before acting. The clicks pump messages themselves, so a further tick
        // could otherwise start the action a second time inside the first.
        KillTimer(nullptr, Id);
        act();
    });
    ASSERT_NE(timer, 0u);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(SameText(form->FileName(), temp.File("c.txt")));
    EXPECT_TRUE(SameText(dialog->FileName(), temp.File("c.txt")));
    // One matching entry is enough, so neither the order of the events nor how often they fired is
    // checked.
    auto fired = [&](const String &Name, TObject *Sender) {
        for (const auto &e : log.seen)
            if (e.first == Name && e.second == Sender)
                return true;
        return false;
    };
    EXPECT_TRUE(fired("show", form.get()));
    EXPECT_TRUE(fired("folder", form.get()));
    // The selection event names the dialog component as its sender, where the other three name the
    // form.
    EXPECT_TRUE(fired("selection", dialog.get()));
    EXPECT_TRUE(fired("canclose", form.get()));
}

} // namespace
