/*
 * Turns image-list entries and glyph bitmaps into the pictures seen on buttons, with one key
 * colour standing for transparent. ListImage renders an entry over the key into a temporary
 * bitmap, the grey or blended look is worked out with that copy, and the copy goes onto the target
 * with its key pixels left out. CopyGlyph prepares a glyph ahead of painting, while
 * DrawButtonGlyph and CopyToolBtnGlyph draw straight into a skinned face.
 */
#include "sThirdParty.h"

#include <algorithm>
#include <memory>
#include "sBlendGraph.h"
#include "sGraphUtils.h"

namespace {

// A null list counts as 0 images and fails for every index, so after this test the callers may
// dereference the list.
bool InList(TCustomImageList *Images, int Index) { return Index >= 0 && Index < GetImageCount(Images); }

// Image Index of the list as a 24-bit bitmap of the list's image size, over
// the key colour Key (or over the list's own BkColor when it has one).
std::unique_ptr<TBitmap> ListImage(TCustomImageList *Images, int Index, TColor Key)
{
    auto bmp = std::unique_ptr<TBitmap>(CreateBmp24(Images->Width(), Images->Height()));
    TCanvas *c = bmp->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Key);
    c->FillRect(TRect(0, 0, bmp->Width(), bmp->Height()));
    Images->Draw(c, 0, 0, Index, true);
    return bmp;
}

// Src drawn at (X, Y) of Dst, its Key pixels left out: blended with Blend
// (the share of Dst kept) when Blend > 0, else copied.
void PutKeyed(TBitmap *Dst, TBitmap *Src, int X, int Y, double Blend, TsColor Key)
{
    // Blend is a fraction here, 0.5 for half; a caller that holds per cent divides by 100 first.
    if (Blend > 0)
        BlendTransRectangle(Dst, X, Y, Src, TRect(0, 0, Src->Width() - 1, Src->Height() - 1), Blend, Key);
    else
        CopyTransBitmaps(Dst, Src, X, Y, Key);
}

} // namespace

bool UseStdDialogs() { return false; }

int GetImageCount(TCustomImageList *ImageList) { return ImageList ? ImageList->Count() : 0; }

TColor ImageListKeyColor(TCustomImageList *ImageList)
{
    if (!ImageList || ImageList->BkColor() == clNone)
        return clFuchsia;
    // BkColor may be a system colour; it is resolved to plain RGB because the key has to match
    // real pixels.
    return ColorToRGB(ImageList->BkColor());
}

void CopyGlyph(TControl *Control, TsCommonData *SkinData, int ImageIndex, TCustomImageList *Images, TBitmap *Glyph,
               TsDisabledGlyphKind DisabledGlyphKind, int &NumGlyphs)
{
    if (!Glyph || (Control && Control->ComponentState().Contains(csDesigning) &&
                   Control->ComponentState().Contains(csLoading)))
        return;
    if ((SkinData && SkinData->Skinned(false)) || !InList(Images, ImageIndex))
        return;
    const TColor key = ImageListKeyColor(Images);
    const TsColor skey = ColorToSColor(key);
    std::unique_ptr<TBitmap> image = ListImage(Images, ImageIndex, key);
    const int w = image->Width(), h = image->Height();

    // The two halves are made in a 24-bit bitmap and handed to the glyph in
    // its own pixel format.
    const TPixelFormat format = Glyph->PixelFormat();
    // For a 16 by 16 list this is 32 by 16, the normal image in columns 0 to 15 and the disabled
    // one in 16 to 31.
    std::unique_ptr<TBitmap> both(CreateBmp24(2 * w, h));
    BitBlt(both->Canvas()->Handle(), 0, 0, w, h, image->Canvas()->Handle(), 0, 0, SRCCOPY);
    if (DisabledGlyphKind.Empty()) {
        BitBlt(both->Canvas()->Handle(), w, 0, w, h, image->Canvas()->Handle(), 0, 0, SRCCOPY);
    } else {
        // Greying changes image in place, so the normal half must have been copied before this.
        if (DisabledGlyphKind.Contains(dgGrayed))
            GrayScaleTrans(image.get(), skey);
        TCanvas *c = both->Canvas();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(TRect(w, 0, 2 * w, h));
        if (DisabledGlyphKind.Contains(dgBlended)) {
            PutKeyed(both.get(), image.get(), w, 0, 0.5, skey);
        } else {
            CopyTransBitmaps(both.get(), image.get(), w, 0, skey);
            // The disabled image's bottom-left pixel names its key.
            c->SetPixel(w, h - 1, key);
        }
    }
    Glyph->Assign(both.get());
    // Assign brings the 24-bit format along, so the glyph's own format, read before it, is set
    // again.
    if (format != pf24bit && format != pfDevice)
        Glyph->SetPixelFormat(format);
    Glyph->SetTransparentColor(key);
    Glyph->SetTransparent(true);
    NumGlyphs = 2;
}

void DrawButtonGlyph(const TsButtonGlyph &Button, TBitmap *Cache, const TRect &R, int State, bool Active)
{
    if (!Cache)
        return;
    if (Button.Glyph && Button.Glyph->Width() > 0) {
        DrawGlyphEx(Button.Glyph, Cache, R, Button.NumGlyphs, Button.Enabled, Button.Grayed, Button.DisabledGlyphKind,
                    State, Button.Blend);
        return;
    }
    if (!InList(Button.Images, Button.ImageIndex))
        return;
    const TsColor key = ColorToSColor(ImageListKeyColor(Button.Images));
    std::unique_ptr<TBitmap> image = ListImage(Button.Images, Button.ImageIndex, ImageListKeyColor(Button.Images));
    // A disabled button ends in this branch, so Active, Grayed and Blend have no effect on its
    // list image.
    if (!Button.Enabled) {
        if (Button.DisabledGlyphKind.Contains(dgGrayed))
            GrayScaleTrans(image.get(), key);
        PutKeyed(Cache, image.get(), R.Left, R.Top, Button.DisabledGlyphKind.Contains(dgBlended) ? 0.5 : 0, key);
        return;
    }
    if (!Active) {
        if (Button.Grayed)
            GrayScaleTrans(image.get(), key);
        // Blend 30 becomes 0.3, so 30 per cent of the face is kept; Blend 0 is a plain copy.
        PutKeyed(Cache, image.get(), R.Left, R.Top, Button.Blend >= 1 ? Button.Blend / 100.0 : 0, key);
        return;
    }
    CopyTransBitmaps(Cache, image.get(), R.Left, R.Top, key);
}

TSize ButtonGlyphSize(TBitmap *Glyph, int NumGlyphs, TCustomImageList *Images, int ImageIndex)
{
    // The divisor is at least 1, so NumGlyphs 0 does not divide by zero; a 32 by 16 glyph with
    // NumGlyphs 2 gives 16 by 16.
    if (Glyph && Glyph->Width() > 0)
        return TSize(Glyph->Width() / std::max(1, NumGlyphs), Glyph->Height());
    if (Images && ImageIndex >= 0)
        return TSize(Images->Width(), Images->Height());
    return TSize(0, 0);
}

TRect ButtonGlyphRect(const TsGlyphPlace &P)
{
    const int w = P.Width - P.ArrowWidth, h = P.Height;
    const int gw = int(P.Glyph.cx), gh = int(P.Glyph.cy), tw = int(P.Text.cx), th = int(P.Text.cy);
    const int m = P.Margin;
    // Spacing counts only when there is both a glyph and a caption to keep apart.
    const int sp = P.Captioned && gw > 0 ? P.Spacing : 0;
    // What is left on each side of the block, less the margin.
    const int d = (w - gw - sp - tw) / 2 - m;
    const int e = (h - gh - sp - th) / 2 - m;
    int x = 0, y = 0;
    switch (P.Layout) {
    case blGlyphLeft:
        // With w 100, glyph 16, spacing 4, text 40 and margin 4, d is 16: x is 4 at the left, 20
        // centred and 36 at the right.
        x = P.Alignment == taLeftJustify ? m : P.Alignment == taCenter ? m + d : m + 2 * d;
        y = (h - gh) / 2;
        break;
    case blGlyphRight:
        x = P.Alignment == taLeftJustify ? w - m - 2 * d - sp - gw
            : P.Alignment == taCenter    ? (w - gw + sp + tw) / 2
                                         : w - gw - m;
        y = (h - gh) / 2;
        break;
    case blGlyphTop:
        x = (w - gw) / 2 + 1;
        y = m + e;
        break;
    case blGlyphBottom:
        x = (w - gw) / 2 + 1;
        // With h 60, glyph 16, spacing 4, text 12 and margin 0, e is 14 and the glyph starts at
        // 30, below the caption.
        y = h - m - e - gh;
        break;
    }
    if (P.Pressed) {
        ++x;
        ++y;
    }
    return TRect(x, y, x + gw, y + gh);
}

int ToolBtnGlyphState(TCustomDrawState State)
{
    // The test is for disabled alone: disabled with checked still gives 2, and disabled with hot
    // gives 1.
    if (State.Empty() || State == TCustomDrawState{cdsDisabled})
        return 0;
    if (State.Contains(cdsSelected) || State.Contains(cdsChecked))
        return 2;
    return 1;
}

TRect ToolBtnGlyphRect(const TsToolButtonGlyph &Button, int GlyphState)
{
    const int iw = Button.Images ? Button.Images->Width() : 0;
    const int ih = Button.Images ? Button.Images->Height() : 0;
    TPoint p;
    if (Button.List) {
        p = TPoint(5, (Button.Height - ih) / 2);
    } else {
        p.X = (Button.Width - iw) / 2 + 1 - (Button.DropDown ? 8 : 0);
        p.Y = (Button.Height - ih - Button.CaptionHeight) / 2;
    }
    TRect r(p.X, p.Y, p.X + iw, p.Y + ih);
    if (GlyphState == 2)
        OffsetRect(r, 1, 1);
    return r;
}

void CopyToolBtnGlyph(const TsToolButtonGlyph &Button, TCustomDrawState State, TBitmap *Bmp)
{
    if (!Bmp || !Button.Images)
        return;
    const int s = ToolBtnGlyphState(State);
    TCustomImageList *list = Button.Images;
    // The hot list may be shorter than the normal one; an index past its end falls back to the
    // normal image.
    if (s != 0 && Button.HotImages && Button.HotImages->Count() > Button.ImageIndex)
        list = Button.HotImages;
    if (!InList(list, Button.ImageIndex))
        return;
    const TColor key = ImageListKeyColor(Button.Images);
    const TRect r = ToolBtnGlyphRect(Button, s);
    std::unique_ptr<TBitmap> image = ListImage(list, Button.ImageIndex, key);
    CopyTransBitmaps(Bmp, image.get(), r.Left, r.Top, ColorToSColor(key));
}

void DoActionChanging(TControl *, TObject *) {}
