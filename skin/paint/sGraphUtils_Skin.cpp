// sGraphUtils_Skin: the painters' reading of the skin manager's data.
#include "sGraphUtils_Skin.h"
#include "sSkinManager.h"

// Resolves which manager paints, then reads its bitmaps, images, sections and patterns by plain
// pointer. The results point into data that others own, so callers must not free them, and a
// failed lookup gives nullptr, which callers must check.
TsSkinManager *PaintManager(TObject *SkinManager)
{
    if (auto *Given = dynamic_cast<TsSkinManager *>(SkinManager))
        return Given;
    // An object of another class fails the cast just as a null one does, so both end here.
    return DefaultManager;
}

TBitmap *MasterBitmapOf(const TsSkinManager *Manager) { return Manager ? Manager->MasterBitmap.get() : nullptr; }

TBitmap *MaskBitmap(const TsMaskData &Mask)
{
    if (Mask.Bmp)
        return Mask.Bmp.get();
    return MasterBitmapOf(Mask.Manager);
}

const TsMaskData *SkinMask(TsSkinManager *Manager, int Index)
{
    if (!Manager || !Manager->IsValidImgIndex(Index))
        return nullptr;
    return &Manager->Masks[std::size_t(Index)];
}

const TsGeneralData *SkinSection(TsSkinManager *Manager, int Index)
{
    if (!Manager || !Manager->IsValidSkinIndex(Index))
        return nullptr;
    return &Manager->GeneralData[std::size_t(Index)];
}

TGraphic *SkinPattern(TsSkinManager *Manager, int Index)
{
    if (!Manager || Index < 0 || Index >= int(Manager->Patterns.size()))
        return nullptr;
    return Manager->Patterns[std::size_t(Index)].Image.get();
}
