// sButton: the skinned push button.
// For now the framework's control itself; the skin comes with its own units.
#pragma once
#include "StdCtrls.h"

class TsButton : public TButton {
public:
    DECLARE_CLASSNAME(TsButton)
    explicit TsButton(TComponent *AOwner);
};
