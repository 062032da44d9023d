// The common dialogs, the folder browser and message dialogs, driven through
// their seams so that no real dialog opens.
#include <gtest/gtest.h>
#include <cstring>
#include "Dialogs.h"
#include "GuiTest.h"
#include "ScopedValue.h"
#include "StdCtrls.h"

namespace {

// What the file dialog was asked, and what it answers.
struct FakeFileDialog {
    DWORD flags = 0;
    String initialFile;
    String filter;
    String title;
    String defExt;
    DWORD filterIndex = 0;
    std::string answer; // with embedded NULs
    BOOL result = TRUE;
    int calls = 0;
    // Notes the request first and answers second, because both go through the same structure:
    // lpstrFile and nFilterIndex are overwritten by the answer.
    BOOL operator()(OPENFILENAMEA *Ofn)
    {
        ++calls;
        flags = Ofn->Flags;
        initialFile = Ofn->lpstrFile;
        // The filter is a list of strings ended by an empty one. Each string is added with a bar
        // after it, so the pair "All files" and "*.*" reads "All files|*.*|". The text adds up
        // over calls, so it is compared after the first Execute.
        if (Ofn->lpstrFilter) {
            const char *p = Ofn->lpstrFilter;
            while (*p) {
                filter += p;
                filter += '|';
                p += std::strlen(p) + 1;
            }
        }
        title = Ofn->lpstrTitle ? Ofn->lpstrTitle : "";
        defExt = Ofn->lpstrDefExt ? Ofn->lpstrDefExt : "";
        filterIndex = Ofn->nFilterIndex;
        if (result) {
            // The answer needs its own length plus two NULs. If the caller's buffer is smaller,
            // the call fails and the buffer is left as it was.
            if (answer.size() + 2 > Ofn->nMaxFile)
                return FALSE;
            std::memcpy(Ofn->lpstrFile, answer.data(), answer.size());
            // Two NULs close the list, as a multiple selection needs; for a single path the second
            // one has no effect.
            Ofn->lpstrFile[answer.size()] = '\0';
            Ofn->lpstrFile[answer.size() + 1] = '\0';
            // A fixed choice, written after the asked index was noted, so a test can see that the
            // dialog reads the index back.
            Ofn->nFilterIndex = 2;
        }
        return result;
    }
};

TEST(DialogsTest, TheOpenDialogAsksForWhatItsOptionsSayAndNeverChangesTheFolder)
{
    FakeFileDialog fake;
    // The length is given because the text has NULs inside: 9 characters of folder, 12 and 9 of
    // names, and three NULs make 33. Built from the pointer alone it would end after the folder.
    fake.answer = std::string("C:\\videos\0clip one.avi\0clip2.mpg\0", 33);
    // Passed by reference, so the calls are recorded in this very object and a later change to its
    // answer is seen by the next Execute.
    TScopedValue<TGetFileNameHook> scope(GetOpenFileNameHook, std::ref(fake));
    TOpenDialog dialog(nullptr);
    dialog.SetOptions({ofAllowMultiSelect, ofEnableSizing});
    dialog.SetFilter("Video files|*.avi;*.mpg|All files|*.*");
    dialog.SetTitle("Add files");
    dialog.SetDefaultExt(".avi");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(fake.flags & OFN_NOCHANGEDIR);
    EXPECT_TRUE(fake.flags & OFN_ALLOWMULTISELECT);
    EXPECT_TRUE(fake.flags & OFN_ENABLESIZING);
    EXPECT_TRUE(fake.flags & OFN_EXPLORER);
    EXPECT_FALSE(fake.flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(fake.filter, "Video files|*.avi;*.mpg|All files|*.*|");
    EXPECT_EQ(fake.title, "Add files");
    // The leading dot is dropped on the way to Windows, which expects the extension without it.
    EXPECT_EQ(fake.defExt, "avi");
    // Three strings came back but only two are files: the first is the folder, which is put before
    // each name.
    ASSERT_EQ(dialog.Files()->Count(), 2);
    EXPECT_EQ(dialog.Files()->Strings(0), "C:\\videos\\clip one.avi");
    EXPECT_EQ(dialog.Files()->Strings(1), "C:\\videos\\clip2.mpg");
    EXPECT_EQ(dialog.FileName(), "C:\\videos\\clip one.avi");
    EXPECT_EQ(dialog.FilterIndex(), 2);
    // Without the option the flag stays off, but OFN_NOCHANGEDIR stays on.
    dialog.SetOptions({ofFileMustExist, ofNoChangeDir});
    // No NUL inside, so this is one complete path and must not be taken for a folder followed by
    // names.
    fake.answer = "D:\\single.avi";
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(fake.flags & OFN_NOCHANGEDIR);
    EXPECT_TRUE(fake.flags & OFN_FILEMUSTEXIST);
    EXPECT_FALSE(fake.flags & OFN_ALLOWMULTISELECT);
    // The file chosen in the first run is what the second run starts from.
    EXPECT_EQ(fake.initialFile, "C:\\videos\\clip one.avi");
    ASSERT_EQ(dialog.Files()->Count(), 1);
    EXPECT_EQ(dialog.Files()->Strings(0), "D:\\single.avi");
}

TEST(DialogsTest, FilesIsEmptiedEachTimeTheDialogOpens)
{
    FakeFileDialog fake;
    fake.answer = "C:\\a.avi";
    TScopedValue<TGetFileNameHook> scope(GetOpenFileNameHook, std::ref(fake));
    TOpenDialog dialog(nullptr);
    dialog.SetOptions({ofAllowMultiSelect});
    ASSERT_TRUE(dialog.Execute());
    // Shows there was something to empty: without a first file, the count of 0 after the cancelled
    // run would prove nothing.
    ASSERT_EQ(dialog.Files()->Count(), 1);
    fake.result = FALSE; // cancelled
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Files()->Count(), 0);
}

TEST(DialogsTest, AMultipleSelectionInTheRootFolderHasNoDoubleSeparator)
{
    FakeFileDialog fake;
    // The characters written out come to 16; the 17th is the literal's own closing NUL, which
    // makes the double NUL at the end. The folder already ends in its separator, so joining it
    // with b.avi must not add another.
    fake.answer = std::string("C:\\\0a.avi\0b.avi\0", 17);
    TScopedValue<TGetFileNameHook> scope(GetOpenFileNameHook, std::ref(fake));
    TOpenDialog dialog(nullptr);
    dialog.SetOptions({ofAllowMultiSelect});
    ASSERT_TRUE(dialog.Execute());
    ASSERT_EQ(dialog.Files()->Count(), 2);
    EXPECT_EQ(dialog.Files()->Strings(1), "C:\\b.avi");
}

TEST(DialogsTest, TheSaveDialogGoesThroughItsOwnSeam)
{
    FakeFileDialog open, save;
    save.answer = "C:\\out.mp4";
    // Both hooks are replaced, so a save dialog that took the wrong one would be counted in
    // open.calls and would not reach a real dialog.
    TScopedValue<TGetFileNameHook> a(GetOpenFileNameHook, std::ref(open));
    TScopedValue<TGetFileNameHook> b(GetSaveFileNameHook, std::ref(save));
    TSaveDialog dialog(nullptr);
    dialog.SetOptions({ofOverwritePrompt});
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(open.calls, 0);
    EXPECT_EQ(save.calls, 1);
    EXPECT_TRUE(save.flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(dialog.FileName(), "C:\\out.mp4");
}

TEST(DialogsTest, SelectDirectoryAndShellExecuteGoThroughTheirSeams)
{
    String asked;
    TScopedValue<TSelectDirectoryHook> a(SelectDirectoryHook,
                                      [&](HWND, const String &Caption, const String &, String &Directory) {
                                          asked = Caption;
                                          Directory = "C:\\chosen";
                                          return true;
                                      });
    String dir = "C:\\start";
    EXPECT_TRUE(SelectDirectory("Select output folder", "", dir));
    EXPECT_EQ(dir, "C:\\chosen");
    EXPECT_EQ(asked, "Select output folder");

    std::vector<String> opened;
    TScopedValue<TShellExecuteHook> b(ShellExecuteHook, [&](HWND, const String &Op, const String &File, const String &,
                                                         const String &Dir, int Show) {
        opened.push_back(Op + " " + File + " " + Dir + " " + std::to_string(Show));
        // ShellExecute reports success by a value above 32, so 42 passes for a successful start
        // and is easy to recognise when it is handed back.
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
    });
    EXPECT_EQ(CallShellExecute(nullptr, "open", "D:\\out", "", "D:\\out", SW_SHOW),
              reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42)));
    ASSERT_EQ(opened.size(), 1u);
    // The 5 at the end is SW_SHOW, written as a number by to_string.
    EXPECT_EQ(opened[0], "open D:\\out D:\\out 5");
}

TEST(DialogsTest, MessageDlgShowsAMessageBoxThroughTheApplication)
{
    struct Box {
        String caption;
        UINT flags = 0;
    } box;
    TScopedValue<TMessageBoxHook> scope(MessageBoxHook, [&](HWND, const String &, const String &Caption, UINT Flags) {
        box.caption = Caption;
        box.flags = Flags;
        // The answer is Yes whatever buttons are offered, so each case below expects mrYes, even
        // those without a Yes button.
        return IDYES;
    });
    // The type decides the caption and the icon bits, the set of buttons decides the rest. MB_OK
    // is 0, so a box with only OK is recognised by its icon flag alone.
    struct Case {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        const char *caption;
        UINT flags;
    } cases[] = {
        {mtWarning, {mbOK}, "Warning", MB_ICONWARNING | MB_OK},
        {mtError, {mbOK, mbCancel}, "Error", MB_ICONERROR | MB_OKCANCEL},
        {mtInformation, {mbOK}, "Information", MB_ICONINFORMATION | MB_OK},
        {mtConfirmation, {mbYes, mbNo}, "Confirm", MB_ICONQUESTION | MB_YESNO},
        {mtConfirmation, {mbYes, mbNo, mbCancel}, "Confirm", MB_ICONQUESTION | MB_YESNOCANCEL},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MessageDlg("text", c.type, c.buttons, 0), mrYes);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.flags, c.flags) << c.caption;
    }
}

TEST(DialogsTest, AMessageDialogFormHasOneButtonPerAnswer)
{
    TForm *dialog = CreateMessageDialog("Delete the entry?", mtConfirmation, {mbYes, mbNo, mbCancel});
    char name[64] = {};
    GetClassNameA(dialog->Handle(), name, sizeof(name));
    EXPECT_STREQ(name, "TMessageForm");
    EXPECT_EQ(dialog->Caption(), "Confirm");
    std::vector<TButton *> buttons;
    // The form may hold controls other than buttons, so the buttons are picked out by class; their
    // order among the controls is then checked as the order of the answers.
    for (int i = 0; i < dialog->ControlCount(); ++i)
        if (auto *b = dynamic_cast<TButton *>(dialog->Controls(i)))
            buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->ModalResult(), mrYes);
    EXPECT_EQ(buttons[1]->ModalResult(), mrNo);
    EXPECT_EQ(buttons[2]->ModalResult(), mrCancel);
    EXPECT_TRUE(buttons[2]->Cancel());
    // Its buttons end the modal loop with their answers.
    PostMessageA(buttons[1]->Handle(), BM_CLICK, 0, 0);
    // The click was posted beforehand because ShowModal does not return until an answer is set. It
    // waits in the message queue until the modal loop takes it out.
    EXPECT_EQ(dialog->ShowModal(), mrNo);
    delete dialog;
}

// What the input query's test answers, from a timer while the query shows.
struct QueryAnswer {
    // Must be called before the query, which blocks its caller. The timer belongs to no window, so
    // it fires through whatever message loop is running, here the query's own. The callback
    // captures nothing, as a plain function pointer requires, which is why its state is in static
    // members.
    static void Give(bool Ok)
    {
        ok = Ok;
        SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR Id, DWORD) {
            // Windows chose the timer's id and passes it in; stopping it at once makes this a
            // single shot.
            KillTimer(nullptr, Id);
            TCustomForm *form = Screen->ActiveForm();
            auto *edit = form ? dynamic_cast<TEdit *>(form->ActiveControl()) : nullptr;
            // ActiveControl is only what the form believes; comparing with GetFocus also checks
            // the real keyboard focus.
            focused = edit && GetFocus() == edit->Handle();
            // Read before SetText replaces it, so shown holds the value the query started with.
            shown = edit ? edit->Text() : String();
            if (edit)
                edit->SetText("typed");
            // Setting the modal result ends the query's loop, just as its buttons would.
            if (form)
                form->SetModalResult(ok ? mrOk : mrCancel);
        });
    }
    static inline bool ok = false, focused = false;
    static inline String shown;
};

// The input query asks in a form of its own, the edit holding the value and
// focused; OK gives what was typed, Cancel leaves the value as it was.
TEST(DialogsTest, TheInputQueryAsksWithItsEditFocused)
{
    String value = "start";
    QueryAnswer::Give(true);
    ASSERT_TRUE(InputQuery("Query", "Name:", value));
    EXPECT_TRUE(QueryAnswer::focused) << "the edit has the focus";
    EXPECT_EQ(QueryAnswer::shown, "start");
    EXPECT_EQ(value, "typed");
    value = "kept";
    QueryAnswer::Give(false);
    EXPECT_FALSE(InputQuery("Query", "Name:", value));
    // The edit was changed to "typed" in this run too, so an unchanged value shows that Cancel
    // throws the text away.
    EXPECT_EQ(value, "kept");
}

} // namespace
