// sGraphUtils_Skin: the one place where the painting units read the loaded
// skin of a manager: its images (own bitmap or area of the master bitmap) and
// its sections, looked up by index with the index checked.
#pragma once
#include "Graphics.h"

class TObject;
class TsSkinManager;
struct TsMaskData;
struct TsGeneralData;

// The given manager, or the default manager when none is given.
TsSkinManager *PaintManager(TObject *SkinManager);
// The manager's master bitmap; nullptr for no manager or none loaded.
TBitmap *MasterBitmapOf(const TsSkinManager *Manager);
// The bitmap an image's pixels lie in: its own bitmap, else its manager's
// master bitmap; nullptr when it has neither.
TBitmap *MaskBitmap(const TsMaskData &Mask);
// Image Index of the manager's skin; nullptr for no manager or an invalid index.
const TsMaskData *SkinMask(TsSkinManager *Manager, int Index);
// Section Index of the manager's skin; nullptr for no manager or an invalid index.
const TsGeneralData *SkinSection(TsSkinManager *Manager, int Index);
// The JPEG texture Index of the manager's skin; nullptr for no manager, an
// invalid index or a pattern without an image.
TGraphic *SkinPattern(TsSkinManager *Manager, int Index);
