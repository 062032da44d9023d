// sLabel: the skinned label.
// A label carries no skin state of its own, only the name of a section to be
// painted behind its text; it answers the library's message as one of the
// library's controls. Its skinned painting comes with its own unit's work.
#pragma once
#include "StdCtrls.h"

class TsLabel : public TLabel {
public:
    DECLARE_CLASSNAME(TsLabel)
    explicit TsLabel(TComponent *AOwner);

    // The section painted behind the text; empty for none.
    const String &SkinSection() const { return skinSection_; }
    void SetSkinSection(const String &Value);

    void WndProc(TMessage &Message) override;

private:
    String skinSection_;
};
