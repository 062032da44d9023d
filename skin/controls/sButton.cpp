#include "sButton.h"

#include "TypInfo.h"

TsButton::TsButton(TComponent *AOwner) : TButton(AOwner) {}

static const auto RegisteredTsButton = RegisterClassInfo<TsButton, TButton>("TsButton");
