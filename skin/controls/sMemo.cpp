#include "sMemo.h"

#include "TypInfo.h"

namespace {
constexpr int MemoCategory = 7;
}

TsMemo::TsMemo(TComponent *AOwner) : TsSkinnedControl(AOwner, MemoCategory, "EDIT") {}

static const auto RegisteredTsMemo =
    RegisterClassInfo<TsMemo, TMemo>("TsMemo").Object("SkinData", &TsMemo::SkinData, nullptr);
