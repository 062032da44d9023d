// The names of the skins the program ships, as the build lists them.
#pragma once
#include <string>
#include <vector>

// The names in SkinsDir/skins.txt, one a line (empty lines skipped).
std::vector<std::string> ShippedSkins(const std::string &SkinsDir);
