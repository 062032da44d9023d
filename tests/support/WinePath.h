// Paths the build gives in Unix form (source and build folders), as a program
// under Wine reaches them: through drive Z:, with backslashes.
#pragma once
#include <string>

std::string WinePath(std::string UnixPath);
