// sGraphUtils: working bitmaps and the bevelled frame.
#include "sGraphUtils.h"
#include <algorithm>
#include <memory>
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sCommonData.h"

TColor CtrlParentColor = 0xFF00FF;

// ---- Working bitmaps --------------------------------------------------------

namespace {

// A DIB of Format; negative sizes count as 0.
TBitmap *CreateDib(int Width, int Height, TPixelFormat Format)
{
    std::unique_ptr<TBitmap> Result(new TBitmap);
    Result->SetPixelFormat(Format);
    Result->SetHandleType(bmDIB);
    Result->SetWidth(std::max(Width, 0));
    Result->SetHeight(std::max(Height, 0));
    return Result.release();
}

} // namespace

TBitmap *CreateBmp24(int Width, int Height) { return CreateDib(Width, Height, pf24bit); }

TBitmap *CreateBmp32(int Width, int Height) { return CreateDib(Width, Height, pf32bit); }

TBitmap *CreateBmpLike(TBitmap *Bmp)
{
    return CreateBmp24(Bmp->Width(), Bmp->Height());
}

void InitCI(TCacheInfo &CI, TBitmap *Bmp, int X, int Y)
{
    CI.Bmp = Bmp;
    CI.X = X;
    CI.Y = Y;
    CI.Ready = true;
}

void DrawRectangleOnDC(HDC DC, TRect &R, TColor ColorTop, TColor ColorBottom, int &Width)
{
    HPEN TopLeftPen = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(ColorTop)));
    HPEN BottomRightPen = CreatePen(PS_SOLID, 1, COLORREF(ColorBottom));
    HGDIOBJ OldPen = SelectObject(DC, TopLeftPen);
    HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));

    R.Right -= 1;
    R.Bottom -= 1;
    while (Width > 0) {
        --Width;
        // A polyline leaves out its last point, so each corner where the two
        // colours meet takes the bottom-right colour.
        SelectObject(DC, TopLeftPen);
        POINT TopLeft[3] = {{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}};
        Polyline(DC, TopLeft, 3);
        SelectObject(DC, BottomRightPen);
        POINT BottomRight[3] = {{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left - 1, R.Bottom}};
        Polyline(DC, BottomRight, 3);
        R.Left += 1;
        R.Top += 1;
        R.Right -= 1;
        R.Bottom -= 1;
    }
    R.Right += 1;
    R.Bottom += 1;

    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    DeleteObject(TopLeftPen);
    DeleteObject(BottomRightPen);
}

// The shared cache copy of the skin state (a lower layer) repairs corners
// through the painting unit. Set here, in the unit every painting program
// links, so the hook is in place whenever painting is.
namespace {
const bool CornersHooked = (UpdateCornersHook = [](TsCommonData *SkinData, int State) {
    UpdateCorners(SkinData, State);
}, true);
} // namespace

namespace sGraphUtils {
constinit TUpdateLayeredWindowProc UpdateLayeredWindow = nullptr;
} // namespace sGraphUtils

// The section painter (sGraphUtils_Sections), with the hint's parent colour
// standing for the background under transparent parts while it paints.
void PaintItemFastThroughEntry(TBitmap *ItemBmp, const TRect &R, int SkinIndex, int MaskIndex, int TextureIndex,
                               int HotTextureIndex, int State, const TCacheInfo &CI, TColor ParentColor,
                               TObject *SkinManager);
constinit TPaintItemFastEntry PaintItemFastEntry = &PaintItemFastThroughEntry;
// Section text is painted by this unit: the entry is filled from the start.
constinit TWriteTextExEntry WriteTextExEntry = [](TCanvas *Canvas, const String &Text, bool Enabled, TRect &R,
                                                  unsigned Flags, int SkinIndex, bool Hot, TObject *SkinManager) {
    WriteTextEx(Canvas, Text.c_str(), Enabled, R, Flags, SkinIndex, Hot, SkinManager);
};
