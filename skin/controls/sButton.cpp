#include "sButton.h"

#include "TypInfo.h"

namespace {
constexpr int ButtonCategory = 93;
}

TsButton::TsButton(TComponent *AOwner) : TsSkinnedControl(AOwner, ButtonCategory) {}

static const auto RegisteredTsButton =
    RegisterClassInfo<TsButton, TButton>("TsButton").Object("SkinData", &TsButton::SkinData, nullptr);
