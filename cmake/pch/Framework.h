// Precompiled for every unit of the framework and of the layers above it: the
// platform's headers, the standard library's and the framework's most used
// units. Parsing them took about four seconds of every translation unit's
// compile; the build parses them once (see cmake/precompiled.cmake). Nothing
// here may depend on a macro that a source file defines before its includes.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "System.h"
#include "Classes.h"
#include "Graphics.h"
#include "Controls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TypInfo.h"
