// sComboBox: the skinned combo box.
// It owns its skin state (section "COMBOBOX" unless another is named) and
// answers the library's message; its skinned face comes with its painting.
#pragma once
#include "StdCtrls.h"
#include "sCommonData.h"

class TsComboBox : public TsSkinnedControl<TComboBox> {
public:
    DECLARE_CLASSNAME(TsComboBox)
    explicit TsComboBox(TComponent *AOwner);
};
