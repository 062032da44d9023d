// Files the build made, read from a test or a benchmark running under Wine.
// Header-only, so the benchmarks can use it without the test support library.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A Unix path of the build folder as a Windows path: Wine reaches "/" through
// drive Z:. Any other path is returned as it is.
inline std::string WinePath(std::string Path)
{
    if (Path.empty() || Path[0] != '/')
        return Path;
    for (char &c : Path)
        if (c == '/')
            c = '\\';
    return "Z:" + Path;
}

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string &Path)
{
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The non-empty lines of a text file, without their line ends.
inline std::vector<std::string> ReadLines(const std::string &Path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(Path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}
