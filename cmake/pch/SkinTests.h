// Precompiled for the test programs of the skinning library and the program:
// GoogleTest with the library's set.
#pragma once

#include "Skin.h"

#include <gtest/gtest.h>
