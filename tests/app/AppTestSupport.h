// Helpers shared by the converter's tests: a clean product key for each test,
// a scratch folder, small file and registry shortcuts, and running a program.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Convert.h" // ProductKey
#include "SysUtils.h"  // FileExists
#include "TempFolder.h"
#include "WindowShot.h"

namespace apptest {


// Empties the product key for one test and puts back the stored output folder
// afterwards, so that a test run leaves the user's setting as it found it.
class ProductKeySandbox {
public:
    ProductKeySandbox();
    ~ProductKeySandbox();
    ProductKeySandbox(const ProductKeySandbox &) = delete;
    ProductKeySandbox &operator=(const ProductKeySandbox &) = delete;

private:
    bool hadFolder_ = false;
    std::string folder_;
};

// A fresh folder under the temporary folder, removed with everything in it.
class ScratchFolder : public TempFolder {
public:
    std::string operator/(const std::string &name) const { return File(name); }
};

// A window's text, however long.
std::string TextOf(HWND Wnd);

void WriteFile(const std::string &path, const std::string &content);
bool ReadFile(const std::string &path, std::string &content);
// The framework's own test for a file (not a folder).
using ::FileExists;

// Registry under HKEY_CURRENT_USER; a missing key or value gives false.
bool ReadRegString(const std::string &key, const char *name, std::string &value);
bool ReadRegDword(const std::string &key, const char *name, DWORD &value);
void WriteRegString(const std::string &key, const char *name, const std::string &value);
void WriteRegDword(const std::string &key, const char *name, DWORD value);
bool KeyExists(const std::string &key);
// The names of the subkeys of a key (the task keys under the product key).
std::vector<std::string> SubKeys(const std::string &key);
// The names of the values of a key.
std::vector<std::string> ValueNames(const std::string &key);

// Sets or clears an environment variable for one scope (programs started
// meanwhile inherit it).
class EnvironmentOverride {
public:
    EnvironmentOverride(const char *name, const char *value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    const char *name_;
    bool had_ = false;
    std::string old_;
};

// Points the shell's folder window at the recorder (shellrecorder.exe beside
// the test) for one scope, so that folders opened through the shell are
// written down in a log of this test process's own instead of shown.
class ShellRedirect {
public:
    ShellRedirect();
    ~ShellRedirect();
    ShellRedirect(const ShellRedirect &) = delete;
    ShellRedirect &operator=(const ShellRedirect &) = delete;
    static std::string Log();
    // The folders opened so far, one line each.
    int Calls() const;
};

// The folder of the running test program, with its trailing "\".
std::string ProgramFolder();

// Runs a command line and waits; the exit code, or -1 when it did not start
// or did not end within the time limit (then it is ended).
long RunAndWait(const std::string &commandLine, DWORD timeoutMs = 60000);

// How long a program of the build may take to end once its main form is
// closed. The end is quick work (about a tenth of a second on a quiet
// machine, half a second with two cores crowded by four other busy
// processes) but some six hundred requests to the wine server, most of them
// the form's windows going one by one: each waits until the server gets a
// processor again, which on two cores crowded with a whole test run and other
// work can take each of them a scheduling slice. A program that hangs at its
// end still fails.
constexpr DWORD ProgramEndMs = 30000;

// How long a run of files may take (the tests run three at most). Each file
// starts the encoder stand-in through the command interpreter and opens the
// output folder (the shell's stand-in: one more process). A three-file run
// takes a quarter to half a minute on a machine with some other work, and
// over a minute on two cores crowded by a whole test run and other work,
// where every process start under Wine waits for its turn.
constexpr DWORD ThreeFileRunMs = 180000;

// A program of the build, started from beside the test program in that
// folder; ended at the close of the scope whatever happens.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
    // Starts File (beside the test program, or a full path) with Args (may
    // be empty); false when it did not start.
    bool Start(const std::string &File = "lumetra.exe", const std::string &Args = "");
    DWORD Id() const { return info_.dwProcessId; }
    bool WaitForExit(DWORD ms);
    // The call stacks of the program's threads, as the debugger prints them:
    // what a program that does not end is waiting for.
    std::string Threads() const;
    // Waits (up to ms) until the program waits for input with none pending.
    void WaitForIdle(DWORD ms) const;
    // The exit code once it ended (STILL_ACTIVE before).
    DWORD ExitCode() const;

private:
    PROCESS_INFORMATION info_ = {};
};

// The helpers the encoder stand-in left running (CONVERTER_HELPER), by the
// process ids its log at LogPath names, in the order it started them.
std::vector<DWORD> HelpersLeftRunning(const std::string &LogPath);
// Whether the process Id still runs.
bool ProcessRunning(DWORD Id);
// Ends, at the close of a scope, every helper the stand-in's log at LogPath
// names by then: a test leaves none of them running.
class HelperReaper {
public:
    explicit HelperReaper(std::string LogPath) : log_(std::move(LogPath)) {}
    ~HelperReaper();
    HelperReaper(const HelperReaper &) = delete;
    HelperReaper &operator=(const HelperReaper &) = delete;

private:
    std::string log_;
};

// Polls Condition every 50 ms until it holds (true) or TimeoutMs passed (false).
bool WaitUntil(const std::function<bool()> &Condition, DWORD TimeoutMs);
// The first visible top-level window of Process with that class and title
// (nullptr matches any); nullptr when there is none.
HWND FindWindowOf(DWORD Process, const char *ClassName, const char *Title);
// The first child window of Parent, at any depth, with the text Text;
// nullptr when there is none (the window may belong to another process).
HWND FindChild(HWND Parent, const char *Text);
// The first child window of Parent, at any depth, of the window class Class
// (letter case aside); nullptr when there is none.
HWND FindChildOfClass(HWND Parent, const char *Class);
// Types Text into the platform's file dialog's name box and presses Open.
void EnterInFileDialog(HWND Dialog, const std::string &Text);
// The real mouse's left button pressed and let go at a screen point; the
// pointer then goes to the screen's far corner.
void ClickWithTheMouse(POINT At);
// The screen point at the centre of the caption button of Wnd (a window of
// another program) that answers the hit test with Hit (HTMAXBUTTON,
// HTMINBUTTON, HTCLOSE): a coarse search leftwards from the right end of the
// top band, where the caption's buttons stand, then the button's edges from
// the point found. Each hit test is a message to another program, slow on a
// loaded machine: some dozens of them, not the band's thousands. None:
// (-1, -1).
POINT CaptionButtonOf(HWND Wnd, LRESULT Hit);

} // namespace apptest
