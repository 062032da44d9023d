// sGraphUtils: the working bitmaps every painter composes in and a bevelled
// frame drawn on a device context. No state.
//
// The colour arithmetic painters use (colour bytes, mixes, the conversions
// between RGB and hue, saturation and value, the per-colour re-tints) and
// rounding to the even neighbour come with this header from ekUtils, where
// the skin loader, which re-tints skins, finds them too.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "Buttons.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "Types.h"
#include "ekUtils.h"
#include "sConst.h"
#include "sStyleSimply.h"

class TCanvas;
class TGraphic;
class TPicture;
struct TsMaskData;
class TFont;
class TsSkinManager;
class TsCommonData;

// ---- Painting globals (UI thread only) --------------------------------------

// Both hold 0xFF00FF (no colour) unless a painter has set them for the
// duration of one paint.
// ParentCenterColor, the flat colour standing for the parent's background
// (answer slot of EK_GETBGCOLOR), lives in sStyleSimply: the skin state
// writes it, painting only reads it.
// The parent's colour while a control paints: key-coloured parts of a section
// and leftover strips of discrete tiles take it when there is no parent image.
extern TColor CtrlParentColor;

// ---- Working bitmaps --------------------------------------------------------

// A new pf24bit device-independent bitmap of the given size; every pixel is 0
// (black). The caller owns it.
TBitmap *CreateBmp24(int Width, int Height);
// The same with pixel format pf32bit (bytes B, G, R, A).
TBitmap *CreateBmp32(int Width, int Height);
// A new pf24bit bitmap as large as Bmp, whatever Bmp's own format.
TBitmap *CreateBmpLike(TBitmap *Bmp);
void InitCI(TCacheInfo &CI, TBitmap *Bmp, int X, int Y);

// ---- The bevelled frame ------------------------------------------------------

// A bevelled frame Width pixels thick inside R: top and left in ColorTop
// (system colours converted), bottom and right in ColorBottom (an RGB value).
// On return R is the rectangle inside the frame and Width is 0.
void DrawRectangleOnDC(HDC DC, TRect &R, TColor ColorTop, TColor ColorBottom, int &Width);

// ---- A gradient of three bands ---------------------------------------------------

// Fills R (clipped to the bitmap, which is made pf24bit) with Color1 moving
// toward the mean of both colours (AverageColor) over a first band, the mean
// in the middle, and the mean moving toward Color2 over a last band (ending
// on Color2). The bands are Max(Percent * Size div 100, 1) pixels wide, each
// at most the extent; gtTopBottom lays them down the rows of R, gtLeftRight
// across its columns, gtAsBorder from every edge of R inward (the last band
// at its middle). Both colours are taken through ColorToRGB.
void GradientBmp(TBitmap *Bmp, const TRect &R, TsColor Color1, TsColor Color2, TGradientTypes Kind,
                 std::uint8_t Percent1, std::uint8_t Percent2, int Size);


// ---- Small drawing routines ---------------------------------------------------

// Fills R with a solid brush of ColorToRGB(Color); the DC's state is saved
// and restored.
void FillDC(HDC DC, const TRect &R, TColor Color);
// The four border strips, BorderWidth thick, of the rectangle (X, Y, Width,
// Height), each inside it: left, top, right, bottom. None when BorderWidth
// or the rectangle is empty.
std::vector<TRect> BorderStrips(int X, int Y, int Width, int Height, int BorderWidth);
// Copies (SRCCOPY) the border strips of (X, Y, Width, Height) from SrcDC at
// (XSrc, YSrc): the window's frame from an off-screen image.
void BitBltBorder(HDC DestDC, int X, int Y, int Width, int Height, HDC SrcDC, int XSrc, int YSrc,
                  int BorderWidth);
// Every pixel of a 24-bit bitmap becomes (B + G + R) div 3 in all three bytes.
void GrayScale(TBitmap *Bmp);
// The same, leaving pixels of exactly TransColor as they are.
void GrayScaleTrans(TBitmap *Bmp, const TsColor &TransColor);
// Which image of a glyph bitmap of NumGlyphs images a button shows: 0 when
// enabled (state 0 or 1), the fourth (or last) pressed, the second (or last)
// disabled.
int GlyphImageIndex(int NumGlyphs, bool Enabled, int State);
// Draws one image of Glyph at R's top-left of DstBmp (pf24bit), the colour of
// the image's bottom-left pixel transparent. One image: disabled, greyed
// (dgGrayed) and half blended over DstBmp (dgBlended) or copied; enabled,
// greyed in state 0 when Grayed, blended with Blend per cent of DstBmp kept
// in state 0 when Blend > 0, else copied. Several images side by side: the
// image of GlyphImageIndex, copied, or blended when disabled in state 0 with
// Blend > 0. NumGlyphs below 1 draws nothing.
void DrawGlyphEx(TBitmap *Glyph, TBitmap *DstBmp, const TRect &R, int NumGlyphs, bool Enabled, bool Grayed,
                 TsDisabledGlyphKind DisabledKind, int State, int Blend);
// A check mark inside R (shrunk by an eighth of its width on each side): in
// Color, or embossed in the 3D light and button shadow colours when disabled.
void PaintCheck(TCanvas *Canvas, const TRect &R, bool Enabled, TColor Color);

// ---- Tiling and textures --------------------------------------------------------
//
// A section's texture is one skin image repeated or stretched over a
// rectangle by the image's fill mode. The tilers paint it and hand back, in
// their var rectangle, the part they left for the section's plain colour:
// NoRest means nothing is left.

inline constexpr TRect NoRest{-1, -1, -1, -1};

// One block of a texture layout: Dst in the destination takes Src of the tile
// (coordinates within the tile). Equal sizes copy; different sizes stretch.
struct TTileBlock {
    TRect Dst;
    TRect Src;
    constexpr bool operator==(const TTileBlock &) const = default;
};

// Where a texture goes in R: either one stretched block (StretchSrc of the
// tile over Area) or tiles over Area on the grid through Origin; and the part
// of R left for the colour.
struct TTileLayout {
    int W = 0, H = 0;          // the tile's size
    bool Stretched = false;
    TRect Area;                // empty: nothing is painted
    TPoint Origin;             // top-left of one tile of the grid
    TRect StretchSrc;          // the part of the tile a stretch shows
    TRect Rest = NoRest;       // what the caller fills with the colour
    // Every block the layout paints.
    std::vector<TTileBlock> Blocks() const;
};

// Tiles W x H laid from Origin over Area: every tile that meets Area, cut to
// it. Nothing for an empty area or tile.
std::vector<TTileBlock> TileGrid(const TRect &Area, int W, int H, TPoint Origin);
// The layout of a W x H tile over R by fill mode:
//  - fmTiled, fmDisTiled: tiles over all of R from its top-left;
//  - fmStretched: the tile stretched over R;
//  - fmTiledHorz, fmDiscHorTop: one row of tiles along the top;
//    fmTiledVert, fmDiscVertLeft: one column down the left;
//    fmTileHorBtm, fmDiscHorBottom: one row along the bottom;
//    fmTileVertRight, fmDiscVertRight: one column down the right;
//  - fmStretchHorz, fmStretchHorBtm: the tile stretched across the top or
//    the bottom; fmStretchVert, fmStretchVertRight: down the left or the right;
// a band leaves the rest of R for the colour. A tile of no extent, or an
// unknown mode, lays nothing and leaves all of R.
TTileLayout TextureLayout(const TRect &R, int W, int H, TekFillMode Mode);
// Whole W x H tiles only, from R's top-left: the area they cover together
// (empty when none fits) and the two strips no tile covered, below the last
// row and right of the last column (each all of R when no tile fits).
struct TDiscreteTiles {
    TRect Whole;
    TRect Bottom;
    TRect Right;
};
TDiscreteTiles DiscreteTiles(const TRect &R, int W, int H);

// Repeats a whole bitmap or JPEG image over R from its top-left, the last
// column and row cut; other graphics paint nothing.
void TileBitmap(TCanvas *Canvas, const TRect &R, TGraphic *Graphic);
// A texture by fill mode: Graphic (when given and not empty) is tiled whole
// over R and nothing is left; else the image area MaskData.R of the master
// bitmap is laid by TextureLayout. R becomes what is left for the colour; it
// stays as it was when nothing is painted (no manager, an image outside the
// master bitmap).
void TileBitmap(TCanvas *Canvas, TRect &R, TGraphic *Graphic, const TsMaskData &MaskData, TekFillMode FillMode);
// A masked texture (one state is width(MR) div ImageCount wide, half of MR
// high) over Bmp, mixed with what Bmp holds: fmTiled covers R, cut tiles at
// the right and bottom; fmDisTiled places whole tiles only and fills the
// strips no tile covers from the parent's image (CI) or with CtrlParentColor
// (left alone when neither is there). Other modes paint nothing and leave R.
void TileMasked(TBitmap *Bmp, TRect &R, const TCacheInfo &CI, const TsMaskData &MaskData, TekFillMode FillMode);
// Repeats the area MaskData.R of the image's own bitmap over R.
void TileBitmapFromOther(TCanvas *Canvas, const TRect &R, const TsMaskData &MaskData);

// ---- Layout helpers ---------------------------------------------------------------

// Places a glyph and a caption in a button's client rectangle: GlyphPos
// (the glyph's top-left) and TextBounds (the caption's rectangle). Margin -1
// centres or spaces them automatically; Spacing -1 spreads them. BiDiFlags
// holding DT_RIGHT swaps left and right layouts.
void CalcButtonLayout(const TRect &Client, const TPoint &GlyphSize, const TSize &TextSize, TButtonLayout Layout,
                      TAlignment Alignment, int Margin, int Spacing, TPoint &GlyphPos, TRect &TextBounds,
                      int BiDiFlags);
// The font's tmHeight on the screen, plus 6.
int GetFontHeight(HFONT Font);
// The text's size in the font on the screen; (0, 0) when that fails.
TSize GetStringSize(HFONT Font, const String &Text);
// A dotted focus frame: a black pixel every third along R's edges, a white
// one up and left of each.
void FocusRect(TCanvas *Canvas, const TRect &R);
// The same frame on Bmp: written straight into the pixels of a 24-bit bitmap
// whose canvas draws unclipped and untransformed (as its canvas would set
// them, without a call to the system for each dot), else through its canvas.
void FocusRect(TBitmap *Bmp, const TRect &R);
// Loads a .jpg/.jpeg (grey when Gray) or .bmp file (made 24-bit, greyed when
// Gray) into Picture; a missing file clears it.
void LoadJpegOrBmp(TPicture *Picture, const String &FileName, bool Gray);

// ---- Regions from key-coloured pixels ----------------------------------------------
//
// A window whose border image has key-coloured corners gets a region without
// those pixels. Key pixels are gathered as runs, one rectangle per run of a
// row: (first column, row, last column + 1, row + 1).

// Appends every run of pixels of Color (B, G, R compared) in Bmp (pf24bit).
void AddRgnBmp(std::vector<TRect> &Rects, TBitmap *Bmp, TsColor Color);
// Rgn := a new region of (0, 0, Bmp.Width, Bmp.Height) less every pixel of
// Color; the caller deletes it.
void GetRgnFromBmp(HRGN &Rgn, TBitmap *Bmp, TColor Color);
// Appends the key-coloured runs of the two top corners (Bottom False) or the
// two bottom corners (Bottom True) of state 0 of an image, placed in a window
// Width wide with the corners' first row at Y.
void AddRgn(std::vector<TRect> &Rects, int Width, const TsMaskData &MaskData, int Y, bool Bottom);
// The region of a Width x Height window whose four corners lose the key
// pixels of image Index of the manager (or the default manager); 0 when the
// index is not valid or nothing is cut. The caller deletes it.
HRGN GetRgnForMask(int Index, int Width, int Height, TObject *Manager);
// One region made of the rectangles (0 when there are none); the caller
// deletes it.
HRGN RegionFromRects(const std::vector<TRect> &Rects);

// ---- Skinned text -------------------------------------------------------------------
//
// Captions are drawn in their section's colours: a font colour for the
// normal and for the hot state, and up to four contour colours (left, top,
// right, bottom; -1 for none) that draw the text once more shifted one pixel
// that way first. Disabled text takes 40 % font colour and 60 % section colour.

// Text in the colours of section SkinIndex of SkinManager (or the default
// manager when none is given), with a clear brush; R is not changed. Nothing
// without a manager, a valid section or a text.
void WriteTextEx(TCanvas *Canvas, const char *Text, bool Enabled, TRect &R, unsigned Flags, int SkinIndex, bool Hot,
                 TObject *SkinManager);
// What a control's caption needs of the control: its skin, section, font and
// whether it keeps a font colour of its own.
struct TControlText {
    TsSkinManager *Manager = nullptr; // the control's manager or the default one
    int SkinIndex = -1;
    String SkinSection;
    TFont *Font = nullptr; // the control's font, or nullptr to keep the canvas's
    bool CustomFont = false;
};
// A control's caption in its own font and its section's colours, clipped to
// R: contours and the state's font colour unless the control keeps its own
// font colour; a hot "WEBBUTTON" is underlined; without a skin plain text.
void WriteControlText(TCanvas *Canvas, const char *Text, bool Enabled, const TRect &R, unsigned Flags,
                      const TControlText &Control, bool Hot);
// WriteControlText for the control that owns SkinData: its manager (or the
// default one), section, font and CustomFont.
void WriteTextEx(TCanvas *Canvas, const char *Text, bool Enabled, TRect &R, unsigned Flags, TsCommonData *SkinData,
                 bool Hot);
// The same; SkinManager is not used.
void ekWriteTextEx(TCanvas *Canvas, const char *Text, bool Enabled, TRect &R, unsigned Flags, TsCommonData *SkinData,
                   bool Hot, TObject *SkinManager = nullptr);
// DrawText of the whole string; its result.
int ekDrawText(HDC DC, const String &Text, TRect &R, unsigned Flags);
int ekTextWidth(TCanvas *Canvas, const String &Text);
int ekTextHeight(TCanvas *Canvas, const String &Text);
TSize ekTextExtent(TCanvas *Canvas, const String &Text);
void ekTextRect(TCanvas *Canvas, const TRect &R, int X, int Y, const String &Text);
// The canvas's text at the left of T, vertically centred in it, clipped to it.
void CentredText(TCanvas *Canvas, const TRect &T, const String &Text);
// Text shortened to MaxWidth pixels: as it is when it fits, else as many
// leading characters as fit followed by "..." (empty when none fits, and for
// a MaxWidth below 1).
String CutText(TCanvas *Canvas, const String &Text, int MaxWidth);
// Where WriteText draws a text of Size in R: centred (DT_CENTER), at the right
// edge (DT_RIGHT) or at the left edge, centred vertically.
TRect FitTextRect(const TRect &R, TSize Size, unsigned Flags);
// Plain text in the canvas's font, embossed in the 3D colours when disabled.
// Unless Flags holds DT_WORDBREAK, R becomes the text's rectangle grown by one
// pixel each way.
void WriteText(TCanvas *Canvas, const char *Text, bool Enabled, TRect &R, unsigned Flags);
// The same on a device context, after SetBkMode(TRANSPARENT).
void WriteTextOnDC(HDC DC, const char *Text, bool Enabled, TRect &R, unsigned Flags);

// ---- Layered windows ----------------------------------------------------------
// USER32's UpdateLayeredWindow when the system has it (looked up at run time by
// the hint unit, which is its only caller); nullptr otherwise.
namespace sGraphUtils {
using TUpdateLayeredWindowProc = BOOL(WINAPI *)(HWND Wnd, HDC DstDC, POINT *DstPoint, SIZE *Size,
                                                HDC SrcDC, POINT *SrcPoint, COLORREF Key,
                                                BLENDFUNCTION *Blend, DWORD Flags);
extern TUpdateLayeredWindowProc UpdateLayeredWindow;
} // namespace sGraphUtils

// ---- Section painting entries ---------------------------------------------------
// Painting one skin section's face into a bitmap (PaintItemFast: background,
// texture, border image) and writing text in a section's colours (WriteTextEx)
// belong to this unit's section painter. Callers reach them through these
// entries; WriteTextExEntry is filled, PaintItemFastEntry stays empty until
// the section painter fills it, and while it is empty no hint counts as
// skinned and hints keep their own look.
//
// PaintItemFastEntry paints section SkinIndex in State into R of the pf24bit
// ItemBmp with the border image MaskIndex and the textures, over the parent
// image of CI when it is ready; ParentColor stands for the parent's colour
// under transparent parts while the face is painted (clFuchsia: none).
using TPaintItemFastEntry = void (*)(TBitmap *ItemBmp, const TRect &R, int SkinIndex, int MaskIndex,
                                     int TextureIndex, int HotTextureIndex, int State,
                                     const TCacheInfo &CI, TColor ParentColor, TObject *SkinManager);
// WriteTextExEntry writes Text into R of Canvas with the DrawText Flags in the
// font and contour colours of section SkinIndex (hot or normal state).
using TWriteTextExEntry = void (*)(TCanvas *Canvas, const String &Text, bool Enabled, TRect &R,
                                   unsigned Flags, int SkinIndex, bool Hot, TObject *SkinManager);
extern TPaintItemFastEntry PaintItemFastEntry;
extern TWriteTextExEntry WriteTextExEntry;

// ---- Section painting -------------------------------------------------------------
//
// One skin section painted in one state into a rectangle R of a pf24bit
// bitmap (usually a control's cached image). Up to three layers are mixed:
// the section's texture (an image tiled by its fill mode, or a JPEG
// pattern), its gradient and its plain colour. ImagePercent is the
// texture's share against the gradient; ImagePercent + GradientPercent (S)
// is their share together against the colour (0: the colour alone, 100 or
// more: no colour). The result lies over the parent's image by the
// section's transparency: CI is the parent's cached image, and Offset the
// place in the parent's client area of R's top-left, so the background under
// R is read at (CI.X + Offset.X, CI.Y + Offset.Y). State 0 takes the normal
// values, any other the hot ones. A missing manager (the given one, else the
// default one), an invalid section, a rectangle outside the bitmap or a
// bitmap of any format but pf24bit paints nothing.

class TsCommonData;

// The background of the section: texture, gradient and colour over the
// parent's image. TextureIndex and HotTextureIndex name the texture images
// of the two states (-1: the section's own "PATTERN" and "HOTPATTERN", or
// its JPEG patterns of those names); a masked image in the discrete tiling
// mode is drawn over the finished background in state 0 instead.
// CustomColor other than 0xFF00FF replaces the section's colour.
void PaintItemBG(int SkinIndex, const String &SkinSection, const TCacheInfo &CI, int State, const TRect &R,
                 const TPoint &Offset, TBitmap *ItemBmp, TObject *SkinManager = nullptr, int TextureIndex = -1,
                 int HotTextureIndex = -1, TColor CustomColor = clFuchsia);
// The same for a control: its section, manager and textures, and its own
// colour (its form's, for a form's skin state) when it keeps a custom colour.
// The two trailing integers have no effect.
void PaintItemBG(TsCommonData *SkinData, const TCacheInfo &CI, int State, const TRect &R, const TPoint &Offset,
                 TBitmap *ItemBmp, int = 0, int = 0);
// The background with texture indexes that the caller looked up once per
// skin: the index of the state is taken as it is (no lookup by name, no JPEG
// patterns, no masked overlay, no custom colour).
void PaintItemBGFast(int SkinIndex, int TextureIndex, int HotTextureIndex, const String &SkinSection,
                     const TCacheInfo &CI, int State, const TRect &R, const TPoint &Offset, TBitmap *ItemBmp,
                     TObject *SkinManager = nullptr);
// The background and the section's "BORDERSMASK" image, nine-sliced over R
// (its centre piece only with Filling).
void PaintItem(int SkinIndex, const String &SkinSection, const TCacheInfo &CI, bool Filling, int State,
               const TRect &R, const TPoint &Offset, TBitmap *ItemBmp, TObject *SkinManager = nullptr,
               int TextureIndex = -1, int HotTextureIndex = -1);
// The same painted through a working bitmap of R's size onto a device
// context at R; the DC's state is saved and restored.
void PaintItem(int SkinIndex, const String &SkinSection, const TCacheInfo &CI, bool Filling, int State,
               const TRect &R, const TPoint &Offset, HDC DC, TObject *SkinManager = nullptr);
// PaintItemBGFast and the border image MaskIndex (-1: none).
void PaintItemFast(int SkinIndex, int MaskIndex, int TextureIndex, int HotTextureIndex, const String &SkinSection,
                   const TCacheInfo &CI, bool Filling, int State, const TRect &R, const TPoint &Offset,
                   TBitmap *ItemBmp, TObject *SkinManager = nullptr);
// As PaintItem with the section's own textures, its border drawn by
// DrawSmallSkinRect (borders a third of the image each way).
void PaintSmallItem(int SkinIndex, const String &SkinSection, const TCacheInfo &CI, bool Filling, int State,
                    const TRect &R, const TPoint &Offset, TBitmap *ItemBmp, TObject *SkinManager = nullptr);
// A control's face: the parent's colour stands for its background while it
// paints (ParentCenterColor, CtrlParentColor, both 0xFF00FF again
// afterwards), then the background, the control's border image (not for a
// "MENUITEM" in state 0; UpdateCorners refreshes its corners over the
// parent) and the section's corner images "IMGTOPLEFT", "IMGTOPRIGHT",
// "IMGBTMLEFT", "IMGBTMRIGHT" at R's corners. The trailing integers go to
// PaintItemBG.
void PaintItem(TsCommonData *SkinData, const TCacheInfo &CI, bool Filling, int State, const TRect &R,
               const TPoint &Offset, TBitmap *ItemBmp, bool UpdateCorners, int = 0, int = 0);
