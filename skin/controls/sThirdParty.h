// sThirdParty: the glyph routines between buttons and image lists. An
// unskinned button gets its image-list image as a two-state Glyph that the
// framework button paints; a skinned glyph or speed button draws its Glyph,
// or its image-list image, into its cached face; a skinned tool bar draws
// its buttons' images. No state is kept.
//
// Every image-list image is drawn over a bitmap filled with the list's key
// colour (its BkColor, or 0xFF00FF when that is clNone), and pixels of the
// key colour are transparent from then on.
#pragma once
#include "Buttons.h"
#include "ComCtrls.h"
#include "Graphics.h"
#include "ImgList.h"
#include "sCommonData.h"
#include "sConst.h"

// The library's own skinned dialogs are used, never the system's.
bool UseStdDialogs();
// The number of images in the list; 0 without a list.
int GetImageCount(TCustomImageList *ImageList);
// The colour that stands for "transparent" in the list's images.
TColor ImageListKeyColor(TCustomImageList *ImageList);

// The two-state glyph of an unskinned button: the list's image ImageIndex
// over the key colour on the left, its disabled look on the right (the same
// image without DisabledGlyphKind; else grey with dgGrayed, blended half
// over the button face with dgBlended, or copied onto the button face),
// transparent in the key colour; NumGlyphs becomes 2. Nothing while the
// control is skinned (it draws from the list itself), while it is loaded in
// the designer, or for an index outside the list.
void CopyGlyph(TControl *Control, TsCommonData *SkinData, int ImageIndex, TCustomImageList *Images, TBitmap *Glyph,
               TsDisabledGlyphKind DisabledGlyphKind, int &NumGlyphs);

// What a glyph or speed button draws its glyph from.
struct TsButtonGlyph {
    TBitmap *Glyph = nullptr; // drawn when it has a width, else the image list's image
    int NumGlyphs = 1;
    TCustomImageList *Images = nullptr;
    int ImageIndex = -1;
    bool Enabled = true;
    bool Grayed = false; // grey while not active
    TsDisabledGlyphKind DisabledGlyphKind;
    int Blend = 0; // per cent of the face kept under the glyph while not active
};

// Draws the button's glyph into its cached face Cache at R's top-left:
// Glyph through DrawGlyphEx in State (0 normal, 1 hot, 2 pressed); else the
// list's image, disabled grey (dgGrayed) and blended half (dgBlended) or
// copied, enabled and not Active grey when Grayed and blended by Blend,
// otherwise copied, always with the key colour transparent.
void DrawButtonGlyph(const TsButtonGlyph &Button, TBitmap *Cache, const TRect &R, int State, bool Active);

// The size of one image of a button's glyph: Glyph's width divided by
// NumGlyphs when it has one, else the list's image size while ImageIndex
// is not negative, else (0, 0).
TSize ButtonGlyphSize(TBitmap *Glyph, int NumGlyphs, TCustomImageList *Images, int ImageIndex);

// What places a glyph on a glyph or speed button.
struct TsGlyphPlace {
    int Width = 0, Height = 0;      // the button
    int ArrowWidth = 0;             // a drop-down part at the right, left out
    TSize Glyph;                    // one glyph image
    TSize Text;                     // the measured caption
    int Margin = 0;                 // the margin in use (0 for an automatic one)
    int Spacing = 0;                // between glyph and caption
    bool Captioned = false;         // a caption is shown beside the glyph
    TButtonLayout Layout = blGlyphLeft;
    TAlignment Alignment = taCenter;
    bool Pressed = false;           // moved one pixel right and down
};
// Where the glyph goes: the glyph-and-caption block placed across the
// button by Alignment for the side layouts, centred for top and bottom.
TRect ButtonGlyphRect(const TsGlyphPlace &Place);

// What a skinned tool bar tells about one of its buttons.
struct TsToolButtonGlyph {
    TCustomImageList *Images = nullptr;    // the tool bar's images
    TCustomImageList *HotImages = nullptr; // its hot images, or nullptr
    int ImageIndex = -1;
    int Width = 0, Height = 0; // the button's size
    bool List = false;         // the tool bar shows captions beside the images
    bool DropDown = false;     // the button has a drop-down arrow part
    // The tool bar shows captions under the images: the height of "A" in
    // its font plus 3; otherwise 0.
    int CaptionHeight = 0;
};

// The glyph state of a custom-drawn tool button: 0 normal (no state, or
// disabled alone), 2 pressed (selected or checked), 1 hot otherwise.
int ToolBtnGlyphState(TCustomDrawState State);
// Where the button's image goes for glyph state GlyphState, in the button's
// coordinates (the size of the tool bar's images; moved one pixel right and
// down when pressed).
TRect ToolBtnGlyphRect(const TsToolButtonGlyph &Button, int GlyphState);
// Draws the button's image into Bmp for the custom-draw State: the hot
// image when the button is not in its normal state and the hot list has
// it, else the normal image; the key colour of the tool bar's images is
// transparent.
void CopyToolBtnGlyph(const TsToolButtonGlyph &Button, TCustomDrawState State, TBitmap *Bmp);

// Called by the buttons when an action changes them; there is nothing to do.
void DoActionChanging(TControl *Button, TObject *Action);

// Called by the glyph and speed buttons with their cached face at the end of
// each build, so that a program can draw over it.
using TBmpPaintEvent = TEvent<void(TObject *Sender, TBitmap *Bmp)>;
