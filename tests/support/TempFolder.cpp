#include "TempFolder.h"

#include <windows.h>

TempFolder::TempFolder(const std::string &Prefix)
{
    char base[MAX_PATH + 1] = {};
    GetTempPathA(sizeof(base), base);
    static unsigned serial = 0;
    // A name left behind by an earlier run of the same process id is skipped.
    do {
        path_ = std::string(base) + Prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++serial);
    } while (!CreateDirectoryA(path_.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

void TempFolder::RemoveTree(const std::string &dir)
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
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(h, &data));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}
