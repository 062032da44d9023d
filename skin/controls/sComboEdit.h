// sComboEdit: the plain edit with a button: the button shows an ellipsis
// and only raises OnButtonClick.
#pragma once
#include "sCustomComboEdit.h"

class TsComboEdit : public TsCustomComboEdit {
    using Inherited = TsCustomComboEdit;

public:
    DECLARE_CLASSNAME(TsComboEdit)
    explicit TsComboEdit(TComponent *AOwner);
    // The button is sized to its glyph once the edit has been read.
    void Loaded() override;
};
