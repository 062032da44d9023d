// sMemo: the skinned memo.
// For now the framework's control itself; the skin comes with its own units.
#pragma once
#include "StdCtrls.h"

class TsMemo : public TMemo {
public:
    DECLARE_CLASSNAME(TsMemo)
    explicit TsMemo(TComponent *AOwner);
};
