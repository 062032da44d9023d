// The lines of a string list as a vector, for comparing with a list of expected lines.
#pragma once
#include <string>
#include <vector>
#include "Classes.h"

inline std::vector<std::string> Lines(const TStrings &s)
{
    std::vector<std::string> r;
    for (int i = 0; i < s.Count(); ++i)
        r.push_back(s[i]);
    return r;
}
