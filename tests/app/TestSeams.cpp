/*
 * Replaces the program's dialog, help and shell hooks with lambdas that answer from the fields of
 * a TestSeams object or record the call there. Install saves the old hooks and Remove restores
 * them, so the two run in pairs, and the object must live until Remove because the lambdas hold
 * its address. The folder picker form is answered separately, by a driver that exists between the
 * two calls.
 */
#include "TestSeams.h"

#include <cstring>
#include <tuple>

#include "Dialogs.h"
#include "Forms.h"
#include "HelpIntfs.h"
#include "PathPickerDriver.h"
#include "ekShellCtrls.h"

namespace {
// Writes the dialog's answer as GetOpenFileNameA does: one full path, or the
// folder followed by the names, each ended by a zero, and a final zero.
bool FillFileNames(OPENFILENAMEA *Ofn, const std::vector<std::string> &Files)
{
    std::string text;
    if (Files.size() == 1) {
        text = Files[0];
        text.push_back('\0');
    } else {
        // The folder comes from the first file alone, so all files must share it: C:\v\a.avi and
        // C:\v\b.avi give "C:\v", "a.avi", "b.avi".
        const std::string &first = Files[0];
        text = first.substr(0, first.find_last_of('\\'));
        text.push_back('\0');
        for (const std::string &f : Files) {
            text += f.substr(f.find_last_of('\\') + 1);
            text.push_back('\0');
        }
    }
    text.push_back('\0');
    // The size counts every zero, so a single path needs its length plus two. On failure the
    // buffer stays untouched.
    if (!Ofn->lpstrFile || text.size() > Ofn->nMaxFile)
        return false;
    std::memcpy(Ofn->lpstrFile, text.data(), text.size());
    return true;
}
} // namespace

namespace {
// The program's own seams, each listed once: saved by Install, put back by Remove.
auto Seams()
{
    // A tuple of references: reading it copies the hooks out, assigning to it sets them. The order
    // must match the types of Saved.
    return std::tie(MessageBoxHook, HtmlHelpHook, GetOpenFileNameHook, SelectDirectoryHook, ShellExecuteHook);
}
std::tuple<TMessageBoxHook, std::function<HWND(HWND, const char *, UINT, DWORD_PTR)>, TGetFileNameHook,
           TSelectDirectoryHook, TShellExecuteHook>
    Saved;
} // namespace

void TestSeams::Install()
{
    Saved = Seams();
    MessageBoxHook = [this](HWND, const String &, const String &, UINT) {
        ++MessageBoxes;
        return IDOK;
    };
    HtmlHelpHook = [this](HWND, const char *File, UINT Command, DWORD_PTR Data) -> HWND {
        HelpCalls.push_back({File ? File : "", Command, Data});
        return nullptr;
    };
    GetOpenFileNameHook = [this](OPENFILENAMEA *Ofn) -> BOOL {
        OpenDialogFlags = Ofn->Flags;
        // The platform's dialog moves the current folder unless told not to.
        if (!(Ofn->Flags & OFN_NOCHANGEDIR) && !OpenDialogFiles.empty()) {
            // The folder moves even when the dialog is then cancelled.
            const std::string &f = OpenDialogFiles[0];
            SetCurrentDirectoryA(f.substr(0, f.find_last_of('\\')).c_str());
        }
        if (OpenDialogCancels || OpenDialogFiles.empty())
            return FALSE;
        return FillFileNames(Ofn, OpenDialogFiles) ? TRUE : FALSE;
    };
    SelectDirectoryHook = [this](HWND, const String &, const String &, String &Directory) {
        if (ChosenFolder.empty())
            return false;
        Directory = ChosenFolder;
        return true;
    };
    ShellExecuteHook = [this](HWND Wnd, const String &Operation, const String &File,
                              const String &Parameters, const String &Directory,
                              int ShowCmd) -> HINSTANCE {
        // Runs before the call is recorded, so ShellCalls does not hold it yet.
        if (OnShellExecute)
            OnShellExecute();
        ShellCalls.push_back({Wnd, Operation, File, Parameters, Directory, ShowCmd});
        // ShellExecute reports success with a value above 32.
        return reinterpret_cast<HINSTANCE>(33);
    };

    picker_ = std::make_shared<PathPickerDriver>();
    picker_->Act = [this](TPathDialogForm *Form) {
        if (OnPicker)
            OnPicker(Form);
        // Read after OnPicker, which may therefore still change ChosenFolder.
        picker_->PressOk = !ChosenFolder.empty();
        if (!ChosenFolder.empty())
            Form->sShellTreeView1->SetPath(ChosenFolder);
    };
}

void TestSeams::Remove()
{
    // PickersShown gives 0 from here on, so read it before Remove.
    picker_.reset();
    Seams() = Saved;
}

int TestSeams::PickersShown() const { return picker_ ? picker_->Shown : 0; }
