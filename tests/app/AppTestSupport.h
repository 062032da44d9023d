// Helpers shared by the converter's tests: a clean product key for each test,
// a scratch folder, small file and registry shortcuts, and running a program.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "Convert.h" // ProductKey
#include "SysUtils.h"  // FileExists
#include "TempFolder.h"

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

// Points the shell's folder window at the recorder (shellrecorder.exe beside
// the test) for one scope, so that folders opened through the shell are
// written down in shellrecorder.log instead of shown.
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

} // namespace apptest
