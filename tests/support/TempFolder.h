// A fresh folder under the temporary folder for one test, removed with all it
// holds when the test ends.
#pragma once
#include <string>

class TempFolder {
public:
    // The folder is named Prefix, the process id and a serial number.
    explicit TempFolder(const std::string &Prefix = "lumetra-test");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &Path() const { return path_; } // without a trailing "\"
    std::string File(const std::string &name) const { return path_ + "\\" + name; }

    // Deletes a folder and everything below it, read-only files included.
    static void RemoveTree(const std::string &dir);

private:
    std::string path_;
};
