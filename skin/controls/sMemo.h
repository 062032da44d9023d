// sMemo: the skinned memo.
// It owns its skin state (section "EDIT" unless another is named) and answers
// the library's message; its skinned face comes with its painting.
#pragma once
#include "StdCtrls.h"
#include "sCommonData.h"

class TsMemo : public TsSkinnedControl<TMemo> {
public:
    DECLARE_CLASSNAME(TsMemo)
    explicit TsMemo(TComponent *AOwner);
};
