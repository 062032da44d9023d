#include "sComboBox.h"

#include "TypInfo.h"

TsComboBox::TsComboBox(TComponent *AOwner) : TComboBox(AOwner) {}

static const auto RegisteredTsComboBox = RegisterClassInfo<TsComboBox, TComboBox>("TsComboBox");
