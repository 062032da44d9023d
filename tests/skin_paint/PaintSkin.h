// A skin made by hand for painting tests: a manager that holds a master
// bitmap, images placed in it (or with bitmaps of their own) and sections,
// without loading anything from files. The only place where the tests write
// into a manager's skin data.
#pragma once
#include <memory>
#include <utility>
#include "sSkinManager.h"

class TPaintSkin {
public:
    // The manager takes Master (it frees it with the skin).
    explicit TPaintSkin(TBitmap *Master = nullptr)
    {
        Manager = std::make_unique<TsSkinManager>(nullptr);
        TsLoadedSkin Skin;
        Skin.MasterBitmap.reset(Master);
        Manager->ReplaceSkin(std::move(Skin));
    }
    TBitmap *Master() const { return Manager->MasterBitmap.get(); }
    // Adds an image of this skin; returns its index. An own bitmap goes with it.
    int AddMask(TsMaskData M)
    {
        M.Manager = Manager.get();
        Edit().Masks.push_back(std::move(M));
        return int(Manager->Masks.size()) - 1;
    }
    const TsMaskData &Mask(int Index) const { return Manager->Masks[std::size_t(Index)]; }
    int AddSection(TsGeneralData G)
    {
        Edit().GeneralData.push_back(std::move(G));
        return int(Manager->GeneralData.size()) - 1;
    }

    std::unique_ptr<TsSkinManager> Manager;

private:
    // The manager hands its skin out read-only; a test builds one piece by
    // piece, so it reaches the manager's own (not const) skin here.
    TsLoadedSkin &Edit() { return const_cast<TsLoadedSkin &>(Manager->Skin()); }
};

// A copy of an image record, its own bitmap copied too.
inline TsMaskData Clone(const TsMaskData &M)
{
    TsMaskData C;
    if (M.Bmp) {
        C.Bmp = std::make_unique<TBitmap>();
        C.Bmp->Assign(M.Bmp.get());
    }
    C.SectionName = M.SectionName;
    C.PropertyName = M.PropertyName;
    C.R = M.R;
    C.ImageCount = M.ImageCount;
    C.MaskType = M.MaskType;
    C.BorderWidth = M.BorderWidth;
    C.StretchMode = M.StretchMode;
    C.ImgType = M.ImgType;
    C.Manager = M.Manager;
    C.WL = M.WL;
    C.WT = M.WT;
    C.WR = M.WR;
    C.WB = M.WB;
    return C;
}

// An image record of Rect in its bitmap with the given layout.
inline TsMaskData MaskOf(TRect R, int ImageCount, int MaskType, int WL = 0, int WT = 0, int WR = 0, int WB = 0)
{
    TsMaskData M;
    M.R = R;
    M.ImageCount = ImageCount;
    M.MaskType = MaskType;
    M.WL = WL;
    M.WT = WT;
    M.WR = WR;
    M.WB = WB;
    return M;
}
