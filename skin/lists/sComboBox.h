// sComboBox: the skinned combo box.
// For now the framework's control itself; the skin comes with its own units.
#pragma once
#include "StdCtrls.h"

class TsComboBox : public TComboBox {
public:
    DECLARE_CLASSNAME(TsComboBox)
    explicit TsComboBox(TComponent *AOwner);
};
