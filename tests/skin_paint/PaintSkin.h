// A skin made by hand for painting tests: a manager that holds a master
// bitmap, images placed in it (or with bitmaps of their own) and sections,
// without loading anything from files. The only place where the tests write
// into a manager's skin data.
#pragma once
#include <memory>
#include <utility>
#include "sSkinManager.h"

// The manager's friend for hand-made skins: the one writer besides loading.
class TsSkinEditor {
public:
    static TsLoadedSkin &Skin(TsSkinManager &Manager) { return Manager.skin_; }
    // Lookups by name go through the manager's index of the skin: made again
    // after every change, as a load does.
    static void Reindex(TsSkinManager &Manager) { Manager.IndexSkin(); }
};

class TPaintSkin {
public:
    // The manager takes Master (it frees it with the skin).
    explicit TPaintSkin(TBitmap *Master = nullptr)
    {
        Manager = std::make_unique<TsSkinManager>(nullptr);
        Skin().MasterBitmap.reset(Master);
    }
    TBitmap *Master() const { return Manager->MasterBitmap.get(); }
    // Adds an image of this skin; returns its index. An own bitmap is taken
    // over by the manager.
    int AddMask(TsMaskData M)
    {
        M.Manager = Manager.get();
        Skin().Masks.push_back(std::move(M));
        TsSkinEditor::Reindex(*Manager);
        return int(Manager->Masks.size()) - 1;
    }
    const TsMaskData &Mask(int Index) const { return Manager->Masks[std::size_t(Index)]; }
    int AddSection(TsGeneralData G)
    {
        Skin().GeneralData.push_back(std::move(G));
        TsSkinEditor::Reindex(*Manager);
        return int(Manager->GeneralData.size()) - 1;
    }

    std::unique_ptr<TsSkinManager> Manager;

private:
    TsLoadedSkin &Skin() { return TsSkinEditor::Skin(*Manager); }
};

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
