// sGraphUtils_Gdi: scoped guards for GDI objects, selections and clipping,
// so the painters delete and restore what they create on every path, also
// when an exception passes. (The DC's whole state: the framework's TSavedDC.)
#pragma once
#include <windows.h>

namespace sPaintGdi {

// Owns a pen, brush, font or region and deletes it at the end of the scope
// (deselect it first: a TSavedDC or TSelected made after it).
template <typename H> class TGdiObject {
public:
    explicit TGdiObject(H Handle) : handle_(Handle) {}
    ~TGdiObject()
    {
        if (handle_)
            DeleteObject(handle_);
    }
    TGdiObject(const TGdiObject &) = delete;
    TGdiObject &operator=(const TGdiObject &) = delete;
    H Get() const { return handle_; }
    // Gives the handle to the caller, who deletes it.
    H Release()
    {
        H h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    H handle_;
};

// Selects an object into a DC for the scope and selects the old one back.
class TSelected {
public:
    TSelected(HDC DC, HGDIOBJ Object) : dc_(DC), old_(SelectObject(DC, Object)) {}
    ~TSelected()
    {
        if (old_)
            SelectObject(dc_, old_);
    }
    TSelected(const TSelected &) = delete;
    TSelected &operator=(const TSelected &) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace sPaintGdi

namespace sPaintGdi {

// Narrows a DC's clipping to a rectangle for the scope and puts the clipping
// it had back, touching nothing else of the DC (a canvas keeps its selected
// font, pen and brush).
class TClipTo {
public:
    TClipTo(HDC DC, const RECT &R) : dc_(DC), saved_(CreateRectRgn(0, 0, 0, 0))
    {
        had_ = GetClipRgn(DC, saved_) == 1;
        IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
    }
    ~TClipTo()
    {
        SelectClipRgn(dc_, had_ ? saved_ : nullptr);
        DeleteObject(saved_);
    }
    TClipTo(const TClipTo &) = delete;
    TClipTo &operator=(const TClipTo &) = delete;

private:
    HDC dc_;
    HRGN saved_;
    bool had_ = false;
};

} // namespace sPaintGdi
