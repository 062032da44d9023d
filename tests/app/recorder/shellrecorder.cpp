// Stands in for the shell's folder window in the end-to-end test: the test
// points the shell's "explorer" at this program, which appends its command
// line to the log the environment names (SHELLRECORDER_LOG, set by the test;
// else shellrecorder.log beside itself) and ends at once, so that no Explorer
// window outlives the converter under test.
#include <windows.h>

#include <string>
#include <vector>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::vector<char> path(32768);
    std::string log;
    DWORD n = GetEnvironmentVariableA("SHELLRECORDER_LOG", path.data(), static_cast<DWORD>(path.size()));
    if (n > 0 && n < path.size()) {
        log.assign(path.data(), n);
    } else {
        n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0 || n >= path.size())
            return 1;
        log.assign(path.data(), n);
        log = log.substr(0, log.find_last_of("\\/") + 1) + "shellrecorder.log";
    }
    // Recorders started one right after another run side by side; appends
    // from two processes at once can land at the same place (a line lost), so
    // each writes alone: the log is opened shared for reading only, and a
    // recorder that finds another writing tries again.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        file = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION)
            break;
        Sleep(10);
    }
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    SetFilePointer(file, 0, nullptr, FILE_END);
    std::string line = std::string(GetCommandLineA()) + "\r\n";
    DWORD written = 0;
    const BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == line.size() ? 0 : 1;
}
