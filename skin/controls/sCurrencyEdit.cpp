#include "sCurrencyEdit.h"

#include "TypInfo.h"

namespace {
constexpr int CurrencyEditCategory = 41;
} // namespace

TsCurrencyEdit::TsCurrencyEdit(TComponent *AOwner) : Inherited(AOwner)
{
    SkinData()->ControlCategory = CurrencyEditCategory;
    SetWidth(80);
    // No glyph: the button is no wide.
    GlyphMode()->AssignDefaultBitmap();
}

namespace {
const auto registeredCurrencyEdit = RegisterClassInfo<TsCurrencyEdit, TsCustomNumEdit>("TsCurrencyEdit");
} // namespace
