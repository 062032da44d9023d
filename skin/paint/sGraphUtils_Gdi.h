// sGraphUtils_Gdi: scoped guards for GDI objects and their selection (the DC
// state guard is the framework's TSavedDC), so
// the painters restore and delete what they create on every path, also when
// an exception passes.
#pragma once
#include <windows.h>

namespace sPaintGdi {

// Owns a pen, brush, font or region and deletes it at the end of the scope
// (deselect it first: a TSavedDC of Graphics made after it, or TSelected).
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
