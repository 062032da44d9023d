// A fresh folder under the system's temporary folder, removed with all it holds.
#pragma once
#include <windows.h>
#include <string>

class TempDir {
public:
    TempDir()
    {
        char base[MAX_PATH + 1];
        GetTempPathA(sizeof(base), base);
        static unsigned counter = 0;
        for (;;) {
            path_ = std::string(base) + "skincore_" + std::to_string(GetCurrentProcessId()) + "_" +
                    std::to_string(++counter) + "\\";
            if (CreateDirectoryA(path_.c_str(), nullptr))
                break;
        }
    }
    ~TempDir() { Remove(path_); }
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
    std::string Read(const std::string &Name) const
    {
        HANDLE h = CreateFileA((path_ + Name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return "(missing)";
        std::string data;
        char buffer[65536];
        DWORD got = 0;
        while (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0)
            data.append(buffer, got);
        CloseHandle(h);
        return data;
    }

    bool Exists(const std::string &Name) const
    {
        return GetFileAttributesA((path_ + Name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    static void Remove(const std::string &Dir)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((Dir + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = fd.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string full = Dir + name;
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(full + "\\");
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(Dir.c_str());
    }
    std::string path_;
};
