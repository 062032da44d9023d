// Runs one of the build's programs (lying beside the test program) and
// collects what it printed on standard output.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct ToolRun {
    DWORD Status = 0;
    std::vector<std::string> Lines;    // without line ends
    std::vector<std::string> ErrLines; // what it printed on standard error
};

// Runs Program (a file name beside the test program) with Args; its standard
// output goes through the file OutFile, its standard error through OutFile
// with ".err" added; both are left behind. A program that
// cannot be started fails the test and gives an empty result.
ToolRun RunBesideTest(const std::string &Program, const std::string &Args, const std::string &OutFile);
