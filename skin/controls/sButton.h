// sButton: the skinned push button.
// It owns its skin state and answers the library's message; its skinned face
// comes with its painting.
#pragma once
#include "StdCtrls.h"
#include "sCommonData.h"

class TsButton : public TsSkinnedControl<TButton> {
public:
    DECLARE_CLASSNAME(TsButton)
    explicit TsButton(TComponent *AOwner);
};
