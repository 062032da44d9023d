#include "sComboEdit.h"

#include "TypInfo.h"

TsComboEdit::TsComboEdit(TComponent *AOwner) : Inherited(AOwner)
{
    SetDefaultGlyphName("BTN_ELLIPSIS");
    GlyphMode()->AssignDefaultBitmap();
}

void TsComboEdit::Loaded()
{
    Inherited::Loaded();
    // Taken off the edit while it is sized, so the edit does not align and
    // repaint it at a width it is about to lose.
    Button()->SetParent(nullptr);
    GlyphMode()->AssignDefaultBitmap();
    Button()->SetParent(this);
    SetEditRect();
}

namespace {
const auto registeredComboEdit = RegisterClassInfo<TsComboEdit, TsCustomComboEdit>("TsComboEdit");
} // namespace
