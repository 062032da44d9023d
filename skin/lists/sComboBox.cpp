#include "sComboBox.h"

#include "TypInfo.h"

namespace {
constexpr int ComboBoxCategory = 3;
}

TsComboBox::TsComboBox(TComponent *AOwner) : TsSkinnedControl(AOwner, ComboBoxCategory, "COMBOBOX") {}

static const auto RegisteredTsComboBox =
    RegisterClassInfo<TsComboBox, TComboBox>("TsComboBox").Object("SkinData", &TsComboBox::SkinData, nullptr);
