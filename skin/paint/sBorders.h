// sBorders: shaped borders: a border image painted nine-slice over a whole
// control image while the key-coloured pixels of its corners are cut out of
// the control's window region, so a button can be rounded or shaped.
#pragma once
#include <windows.h>
#include "Graphics.h"

struct TsMaskData;

// Paints state State of the border image over a face of Extent's size (all
// of Bmp, pf24bit, when Extent is empty; a face kept only as far as it can
// show is Bmp's part of it), nine-slice with the border widths shrunk to fit
// as DrawSkinRect shrinks them, the edges (and with Filling the centre)
// tiled, and removes from Rgn every run of key-coloured pixels of the four
// corners, also of those past Bmp's edges. Key pixels of edges and centre
// keep what Bmp held and stay in the region. An image with no states counts
// as one state over its own bitmap.
void PaintRgnBorder(TBitmap *Bmp, HRGN Rgn, bool Filling, const TsMaskData &MaskData, int State,
                    TSize Extent = TSize(0, 0));
// Copies one piece of the image (rectangles inclusive; the smaller of the two
// is copied, cut to both bitmaps) into Bmp: a masked image (MaskType 1)
// blended through its opacity picture, any other copied. With UpdateRgn its
// key pixels keep the destination and are removed from Rgn.
void CopyMask(int DstX1, int DstY1, int DstX2, int DstY2, int SrcX1, int SrcY1, int SrcX2, int SrcY2, TBitmap *Bmp,
              HRGN Rgn, const TsMaskData &MaskData, bool UpdateRgn);
