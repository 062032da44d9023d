// sCurrencyEdit: the numeric edit without a button (the colour dialog's
// number fields are of this class).
#pragma once
#include "sCurrEdit.h"

class TsCurrencyEdit : public TsCustomNumEdit {
    using Inherited = TsCustomNumEdit;

public:
    DECLARE_CLASSNAME(TsCurrencyEdit)
    explicit TsCurrencyEdit(TComponent *AOwner);
    // It has no button: no glyph, a button of no width, an inert ClickKey.
    bool ShowsButtonGlyph() const override { return false; }
    // Nor a calculator, whoever clicks.
    void PopupWindowShow() override {}
};
