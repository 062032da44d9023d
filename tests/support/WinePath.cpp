/*
 * Turns /a/b into Z:\a\b; a relative path gets no drive.
 */
#include "WinePath.h"

std::string WinePath(std::string UnixPath)
{
    if (!UnixPath.empty() && UnixPath[0] == '/')
        UnixPath = "Z:" + UnixPath;
    for (char &c : UnixPath)
        if (c == '/')
            c = '\\';
    return UnixPath;
}
