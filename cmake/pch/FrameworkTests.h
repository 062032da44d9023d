// Precompiled for the framework's test programs: GoogleTest with the
// platform's and the standard library's headers and the framework's base
// units (some of these tests declare names of their own that the units above
// would hide).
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

#include <gtest/gtest.h>
