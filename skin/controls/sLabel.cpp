#include "sLabel.h"

#include "TypInfo.h"

TsLabel::TsLabel(TComponent *AOwner) : TLabel(AOwner) {}

static const auto RegisteredTsLabel = RegisterClassInfo<TsLabel, TLabel>("TsLabel");
