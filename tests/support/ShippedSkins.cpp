/*
 * Reads the skin list line by line, dropping a trailing carriage return; a list that cannot be
 * opened gives no names.
 */
#include "ShippedSkins.h"

#include <fstream>

std::vector<std::string> ShippedSkins(const std::string &SkinsDir)
{
    std::vector<std::string> names;
    std::ifstream in(SkinsDir + "/skins.txt");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            names.push_back(line);
    }
    return names;
}
