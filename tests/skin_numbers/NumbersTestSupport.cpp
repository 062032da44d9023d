/*
 * Sets clipboard text and counts differing pixels for the tests; GetWindowDC makes the coordinates
 * start at the window's outer corner, frame included.
 */
#include "NumbersTestSupport.h"

#include "Clipbrd.h"

namespace numbers {

void SetClipboardText(const String &Text) { Clipboard()->SetAsText(Text); }

int InkIn(HWND Wnd, int X0, int X1, int Y0, int Y1, TColor Background)
{
    HDC dc = GetWindowDC(Wnd);
    int n = 0;
    for (int y = Y0; y < Y1; ++y)
        for (int x = X0; x < X1; ++x)
            n += TColor(GetPixel(dc, x, y)) != Background;
    ReleaseDC(Wnd, dc);
    return n;
}

} // namespace numbers
