// Precompiled for the skinning library above its core, the program and the
// tools and benchmarks built on them: the framework's set with the core and
// painting units that most of them include.
#pragma once

#include "Framework.h"

#include "sConst.h"
#include "ekUtils.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sCommonData.h"
#include "sGraphUtils.h"
#include "sBlendGraph.h"
#include "sVclUtils.h"
