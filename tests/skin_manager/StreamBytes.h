// The bytes a memory stream holds, as a string to compare.
#pragma once
#include <string>
#include "Classes.h"

inline std::string Bytes(TMemoryStream *S)
{
    return std::string(static_cast<const char *>(S->Memory()), std::size_t(S->Size()));
}
