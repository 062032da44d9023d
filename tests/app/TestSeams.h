// The framework's seams set for the converter's window tests: the open and
// folder dialogs (the platform's browser and the library's folder picker)
// answer from the test, the shell and HTML Help are recorded,
// message boxes are counted and answered OK. Everything is put back by Remove.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PathPickerDriver;
class TPathDialogForm;

class TestSeams {
public:
    void Install();
    void Remove();

    // The open dialog: these files, or cancelled.
    std::vector<std::string> OpenDialogFiles;
    bool OpenDialogCancels = false;
    // The last open dialog's flags (OFN_...).
    DWORD OpenDialogFlags = 0;
    // The folder browser and the folder picker: this folder, or cancelled
    // when empty.
    std::string ChosenFolder;
    // Called with each folder picker as it shows, before the answer.
    std::function<void(TPathDialogForm *)> OnPicker;
    // The folder pickers answered so far.
    int PickersShown() const;

    struct ShellCall {
        HWND Owner;
        std::string Verb, File, Parameters, Directory;
        int Show;
    };
    std::vector<ShellCall> ShellCalls;
    std::function<void()> OnShellExecute; // called on the thread that opens the folder

    struct HelpCall {
        std::string File;
        UINT Command;
        DWORD_PTR Data;
    };
    std::vector<HelpCall> HelpCalls;

    int MessageBoxes = 0;

private:
    std::shared_ptr<PathPickerDriver> picker_;
};
