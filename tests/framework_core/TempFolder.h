// A fresh folder under the temporary folder for one test, removed with all it
// holds when the test ends.
#pragma once
#include <windows.h>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        char base[MAX_PATH + 1] = {};
        GetTempPathA(MAX_PATH, base);
        // The tick count advances in steps of several milliseconds, so two folders made in quick
        // succession could share it; the serial number keeps them apart within the process.
        static int serial = 0;
        path_ = std::string(base) + "lumetra-core-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount()) + "-" + std::to_string(++serial);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder() { RemoveTree(path_); }
    // A copy would remove the folder in its destructor while the original still uses it.
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &Path() const { return path_; }
    std::string File(const std::string &name) const { return path_ + "\\" + name; }

private:
    // Works from the inside out, because RemoveDirectoryA removes only empty folders.
    static void RemoveTree(const std::string &dir)
    {
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = data.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string full = dir + "\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(full);
                else {
                    // DeleteFileA refuses read-only files, so the attributes are reset first.
                    SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(full.c_str());
                }
            } while (FindNextFileA(h, &data));
            // The search holds the folder open and must end before the folder can go.
            FindClose(h);
        }
        RemoveDirectoryA(dir.c_str());
    }
    std::string path_;
};
