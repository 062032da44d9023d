// sLabel: the skinned label.
// For now the framework's control itself; the skin comes with its own units.
#pragma once
#include "StdCtrls.h"

class TsLabel : public TLabel {
public:
    DECLARE_CLASSNAME(TsLabel)
    explicit TsLabel(TComponent *AOwner);
};
