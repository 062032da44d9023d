#include "sMemo.h"

#include "TypInfo.h"

TsMemo::TsMemo(TComponent *AOwner) : TMemo(AOwner) {}

static const auto RegisteredTsMemo = RegisterClassInfo<TsMemo, TMemo>("TsMemo");
