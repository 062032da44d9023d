// A fresh folder under the system's temporary folder, removed with all it holds.
#pragma once
#include <windows.h>
#include <string>
#include "TempFolder.h"

// The folder itself comes from the shared TempFolder; this keeps the skin
// tests' spelling: a path with its trailing backslash and small file helpers.
class TempDir {
public:
    TempDir() : folder_("skincore"), path_(folder_.Path() + "\\") {}
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // The folder with its trailing backslash.
    const std::string &Path() const { return path_; }

    void Write(const std::string &Name, const std::string &Bytes) const
    {
        HANDLE h = CreateFileA((path_ + Name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return;
        DWORD written = 0;
        WriteFile(h, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr);
        CloseHandle(h);
    }

    // The whole file, or "(missing)".
    std::string Read(const std::string &Name) const { return ReadFile(path_ + Name); }

    // The whole file at Path, or "(missing)".
    static std::string ReadFile(const std::string &Path)
    {
        HANDLE h = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return "(missing)";
        std::string data;
        char buffer[65536];
        DWORD got = 0;
        while (::ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0)
            data.append(buffer, got);
        CloseHandle(h);
        return data;
    }

    bool Exists(const std::string &Name) const
    {
        return GetFileAttributesA((path_ + Name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    TempFolder folder_;
    std::string path_;
};
