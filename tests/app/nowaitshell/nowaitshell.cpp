// Stands in for the command interpreter in the converter's tests: it starts
// the command that follows "/c" on its own command line and ends at once,
// without waiting for it, as an interpreter does with a program it does not
// wait for. The converter, pointed at it through COMSPEC, then sees its
// interpreter end while the encoder it started has not yet begun its work.
#include <windows.h>

#include <string>
#include <vector>

int main()
{
    const std::string line = GetCommandLineA();
    const std::string::size_type c = line.find(" /c ");
    if (c == std::string::npos)
        return 1;
    std::vector<char> command(line.begin() + static_cast<std::ptrdiff_t>(c + 4), line.end());
    command.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return 1;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 0;
}
