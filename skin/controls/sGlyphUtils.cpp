/*
 * Finds the bitmap for a button inside an edit or combo box, and keeps that button's size and
 * painting in step with the glyph settings. Glyph names map to resources, which are loaded through
 * a cache shared by all TsGlyphMode objects. Most setters store their value and then go through
 * RefreshOwner, which messages the owner and ends in Invalidate. Invalidate sizes and repaints an
 * edit's button, or hands any other owner to GlyphOwnerRepaint.
 */
#include "sGlyphUtils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include "Forms.h"
#include "TypInfo.h"
#include "sCustomComboEdit.h"
#include "sMessages.h"
#include "sVclUtils.h"

std::function<void(TWinControl *Owner)> GlyphOwnerRepaint;

const char *DefaultGlyphResource(const String &Name)
{
    static const struct {
        const char *Name;
        const char *Resource;
    } glyphs[] = {{"BTN_OPENFILE", "SF"}, {"BTN_OPENFOLDER", "SR"}, {"BTN_DATE", "SD"},
                  {"BTN_ELLIPSIS", "SE"}, {"BTN_CALC", "SC"}};
    for (const auto &g : glyphs)
        if (Name == g.Name)
            return g.Resource;
    return nullptr;
}

TBitmap *GetResBmp(const String &Name)
{
    const char *resource = DefaultGlyphResource(Name);
    if (!resource)
        return nullptr;
    // Loaded once each; a resource the program lacks is asked for once too.
    static std::map<String, std::unique_ptr<TBitmap>> loaded;
    // Keyed by resource, not by glyph name. The map owns the bitmaps, so callers must not delete
    // the pointer they get.
    auto found = loaded.find(resource);
    if (found == loaded.end()) {
        auto bmp = std::make_unique<TBitmap>();
        try {
            bmp->LoadFromResourceName(GetModuleHandleA(nullptr), resource);
            bmp->SetPixelFormat(pf24bit);
        } catch (const Exception &) {
            // The empty pointer is stored below like a loaded bitmap, so later calls find it and
            // return nullptr without trying the load again.
            bmp.reset();
        }
        found = loaded.emplace(resource, std::move(bmp)).first;
    }
    return found->second.get();
}

int GlyphBlendAlpha(int Blend)
{
    // For example, 50 gives 128 and 1 gives 3 (2.56 rounded); 100 gives 256, which the next line
    // lowers to 255.
    const int a = int(std::lround(std::clamp(Blend, 0, 100) * 2.56));
    return std::min(a, 255);
}

// ---- TsGlyphMode ---------------------------------------------------------------------------

namespace {

// Null for a null owner as well as for one of another class, so callers need a single test.
TsCustomComboEdit *ComboEditOf(TWinControl *Owner) { return dynamic_cast<TsCustomComboEdit *>(Owner); }


} // namespace

TsGlyphMode::TsGlyphMode(TWinControl *Owner) : owner_(Owner), glyph_(std::make_unique<TBitmap>()) {}

TsGlyphMode::~TsGlyphMode() = default;

void TsGlyphMode::RefreshOwner()
{
    // While the owner is loading, neither the message nor the repaint below happens.
    if (!owner_ || Loading(owner_))
        return;
    TsCommonData *sd = SkinDataOf(owner_);
    owner_->Perform(SM_VORNICCMD, VornicWParam(EK_REFRESH),
                    reinterpret_cast<LPARAM>(sd ? sd->GetSkinManager() : nullptr));
    Invalidate();
}

void TsGlyphMode::SetBlend(int Value)
{
    // Clamped before the comparison, so setting 150 when Blend is already 100 counts as no change.
    Value = std::clamp(Value, 0, 100);
    if (Value == blend_)
        return;
    blend_ = Value;
    Invalidate();
}

void TsGlyphMode::SetGrayed(bool Value)
{
    if (Value == grayed_)
        return;
    grayed_ = Value;
    RefreshOwner();
}

void TsGlyphMode::SetUseDefaultGlyph(bool Value)
{
    if (Value == useDefaultGlyph_)
        return;
    useDefaultGlyph_ = Value;
    if (Value)
        AssignDefaultBitmap();
    RefreshOwner();
}

void TsGlyphMode::SetGlyph(TBitmap *Value)
{
    glyph_->Assign(Value);
    // Cleared before AssignDefaultBitmap, because Width reads the flag to choose which bitmap to
    // measure.
    useDefaultGlyph_ = false;
    AssignDefaultBitmap();
    RefreshOwner();
}

String TsGlyphMode::Hint() const
{
    if (TsCustomComboEdit *edit = ComboEditOf(owner_); edit && edit->Button())
        return edit->Button()->Hint();
    return owner_ ? owner_->Hint() : String();
}

void TsGlyphMode::SetHint(const String &Value)
{
    if (TsCustomComboEdit *edit = ComboEditOf(owner_); edit && edit->Button())
        edit->Button()->SetHint(Value);
}

TBitmap *TsGlyphMode::Bitmap() const
{
    if (!useDefaultGlyph_ && glyph_->Width() > 0)
        return glyph_.get();
    TsCustomComboEdit *edit = ComboEditOf(owner_);
    return edit ? GetResBmp(edit->DefaultGlyphName()) : nullptr;
}

int TsGlyphMode::Width() const
{
    TsCustomComboEdit *edit = ComboEditOf(owner_);
    if (edit && !edit->ShowsButtonGlyph())
        return 0;
    // When the default resource is missing, the user glyph's width is tried next, then 16.
    if (useDefaultGlyph_ && edit)
        if (TBitmap *bmp = GetResBmp(edit->DefaultGlyphName()))
            return bmp->Width() / 3;
    if (glyph_->Width() > 0)
        return glyph_->Width() / 3;
    return 16;
}

int TsGlyphMode::Height() const
{
    TsCustomComboEdit *edit = ComboEditOf(owner_);
    if (useDefaultGlyph_ && edit)
        if (TBitmap *bmp = GetResBmp(edit->DefaultGlyphName()))
            return bmp->Height() / 2;
    return glyph_->Height() / 2;
}

bool TsGlyphMode::AssignDefaultBitmap()
{
    const int w = Width();
    // A bitmap 48 pixels wide has frames of 16, which makes the button 18 wide.
    if (TsCustomComboEdit *edit = ComboEditOf(owner_); edit && edit->Button())
        edit->Button()->SetWidth(w < 1 ? 0 : w + 2);
    return w != 0;
}

void TsGlyphMode::Invalidate()
{
    if (TsCustomComboEdit *edit = ComboEditOf(owner_)) {
        if (TsEditButton *button = edit->Button()) {
            if (edit->ShowButton())
                AssignDefaultBitmap();
            // Marks the button's skinned background as changed before the repaint is requested.
            button->SkinData()->BGChanged = true;
            button->Invalidate();
        }
        return;
    }
    if (!owner_)
        return;
    if (GlyphOwnerRepaint)
        GlyphOwnerRepaint(owner_);
    else
        owner_->Invalidate();
}

void TsGlyphMode::Assign(TPersistent *Source)
{
    auto *src = dynamic_cast<TsGlyphMode *>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // The fields are copied directly, not through the setters: SetGlyph would turn
    // useDefaultGlyph_ off, and each setter would refresh the owner separately.
    blend_ = src->blend_;
    grayed_ = src->grayed_;
    glyph_->Assign(src->glyph_.get());
    useDefaultGlyph_ = src->useDefaultGlyph_;
    RefreshOwner();
}

namespace {
// The defaults given here match the field initialisers in the class; keep the two in step. Setting
// Glyph turns UseDefaultGlyph off, so whichever of the two is set last decides which glyph is
// used.
const auto registeredGlyphMode =
    RegisterClassInfo<TsGlyphMode, TPersistent>("TsGlyphMode")
        .Int("Blend", &TsGlyphMode::Blend, &TsGlyphMode::SetBlend, 0)
        .Range(0, 100)
        .Bool("Grayed", &TsGlyphMode::Grayed, &TsGlyphMode::SetGrayed, false)
        .Object("Glyph", &TsGlyphMode::Glyph, &TsGlyphMode::SetGlyph)
        .Bool("UseDefaultGlyph", &TsGlyphMode::UseDefaultGlyph, &TsGlyphMode::SetUseDefaultGlyph, true)
        .String("Hint", &TsGlyphMode::Hint, &TsGlyphMode::SetHint);
} // namespace
