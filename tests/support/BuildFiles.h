// Files the build made, read from a test or a benchmark running under Wine.
// Header-only, so the benchmarks can use it without the test support library.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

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
