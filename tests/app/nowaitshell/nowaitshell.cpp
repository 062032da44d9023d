// Stands in for the command interpreter in the converter's tests: it starts
// the command that follows "/c" on its own command line and ends at once,
// without waiting for it, as an interpreter does with a program it does not
// wait for. The converter, pointed at it through COMSPEC, then sees its
// interpreter end while the encoder it started has not yet begun its work.
// Like the interpreter, it takes away the first and the last quote of the
// command when it holds more than two.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

int main()
{
    const std::string line = GetCommandLineA();
    const std::string::size_type c = line.find(" /c ");
    if (c == std::string::npos)
        return 1;
    std::string command = line.substr(c + 4);
    if (!command.empty() && command.front() == '"' && std::count(command.begin(), command.end(), '"') > 2) {
        command.erase(0, 1);
        command.erase(command.rfind('"'), 1);
    }
    std::vector<char> buffer(command.begin(), command.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return 1;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 0;
}
