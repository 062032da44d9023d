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

namespace {
// Removes the folder Dir (a "\\?\" path) with everything in it.
void RemoveLongTree(const std::wstring &Dir)
{
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((Dir + L"\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring full = Dir + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveLongTree(full);
            else {
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
    RemoveDirectoryW(Dir.c_str());
}
} // namespace

void TempFolder::RemoveTree(const std::string &dir)
{
    // What a test writes may end past MAX_PATH (a skin entry with a name of
    // 250 characters, unpacked into a scratch folder): the tree is walked
    // with "\\?\" paths, which the length limit does not apply to.
    std::wstring wide(dir.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, dir.c_str(), int(dir.size()), wide.data(), int(wide.size()));
    if (n <= 0)
        return;
    wide.resize(std::size_t(n));
    const DWORD need = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (need == 0)
        return;
    std::wstring full(need, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), need, full.data(), nullptr);
    if (got == 0 || got >= need)
        return;
    full.resize(got);
    if (full.rfind(L"\\\\", 0) != 0)
        full = L"\\\\?\\" + full;
    RemoveLongTree(full);
}
