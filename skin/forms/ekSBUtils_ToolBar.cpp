// ekSBUtils_ToolBar: the wrapper of tool bars: the bar's background from the
// parent's image and each button painted as "TOOLBUTTON" with its image and
// its caption on one or two lines.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>
#include "ekSBUtils_Scopes.h"
#include "ekSBUtils_Small.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

using namespace ekScopes;

// A resize marks the cached face stale before the base handles the message, so painting sent from
// within that handling already rebuilds it. WM_NCPAINT is then sent at once, because a new size
// also moves the frame around the buttons.
void TekToolBarWnd::ekWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // The erase is swallowed because WM_PAINT copies a finished face over the whole client
        // area; erasing first would show as flicker.
        Message.Result = 0;
        return;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        SkinData->BGChanged = true;
        TekMainWnd::ekWndProc(Message);
        SendMessageA(CtrlHandle, WM_NCPAINT, 0, 0);
        return;
    case WM_NCPAINT:
        if (GetWindowLongPtrA(CtrlHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
            Ek_WMNCPaint();
            return;
        }
        break; // the platform's own frame
    case WM_PAINT:
        Ek_WMPaint(Message);
        return;
    default:
        break;
    }
    TekMainWnd::ekWndProc(Message);
    if (Message.Msg == WM_MOUSEMOVE)
        TrackActive();
}

// InitCtrlData runs before the early return, so the window is measured even when the cache is
// fresh. The stale mark is cleared last, once face and corners are complete.
void TekToolBarWnd::PrepareCache()
{
    InitCtrlData(this);
    if (!SkinData->BGChanged)
        return;
    // The client area where the window has it: a frame need not be the
    // same all round (a divider above the buttons and nothing else).
    ClientR = EKClientRect(CtrlHandle);
    ::PrepareCache(SkinData, CtrlHandle, false);
    UpdateWndCorners(SkinData, 0, this);
    SkinData->BGChanged = false;
}

// The wait test comes first: while painting is held back nothing is rebuilt, and BGChanged stays
// set for the next paint.
TBitmap *TekToolBarWnd::PreparedCache()
{
    if (RefreshUpdating())
        return nullptr;
    PrepareCache();
    return ReadyCache();
}

void TekToolBarWnd::Ek_WMNCPaint()
{
    TBitmap *cache = PreparedCache();
    if (!cache)
        return;
    HDC dc = GetWindowDC(CtrlHandle);
    if (!dc)
        return;
    // The face around the client area, whatever each side's width.
    ExcludeClipRect(dc, ClientR.Left, ClientR.Top, ClientR.Right, ClientR.Bottom);
    // A window DC starts at the window's top-left, as the cached image does, so both sides of the
    // copy use (0, 0).
    BitBlt(dc, 0, 0, W(), H(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    ReleaseDC(CtrlHandle, dc);
}

void TekToolBarWnd::Ek_WMPaint(TMessage &Message)
{
    TPaintScope paint(CtrlHandle);
    TBitmap *cache = PreparedCache();
    if (!cache)
        return;
    // The buttons go onto a copy, because the cache must stay the bare bar: DrawBtn takes it as
    // the background under a button and as what a disabled one fades into. Drawn into the cache,
    // an old hot or pressed look would show through later.
    const std::unique_ptr<TBitmap> face(CreateBmpLike(cache));
    DrawButtons(face.get());
    TMessageDC dc(CtrlHandle, Message.WParam);
    if (!dc.DC())
        return;
    // The face is in window coordinates and the DC in client ones. With ClientR starting at (0,
    // 2), row 2 of the face lands on row 0 of the client area.
    BitBlt(dc.DC(), 0, 0, ClientR.Width(), ClientR.Height(), face->Canvas()->Handle(), ClientR.Left, ClientR.Top,
           SRCCOPY);
}

void TekToolBarWnd::DrawButtons(TBitmap *Bmp)
{
    TBitmap *cache = SkinData->FCacheBmp.get();
    BitBlt(Bmp->Canvas()->Handle(), 0, 0, Bmp->Width(), Bmp->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    const int count = static_cast<int>(SendMessageA(CtrlHandle, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item{};
        // The tool bar gives no rectangle for a hidden button, which is skipped here.
        if (!SendMessageA(CtrlHandle, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item)))
            continue;
        TRect r(item);
        OffsetRect(r, ClientR.Left, ClientR.Top);
        DrawBtn(i, r, Bmp);
    }
}

namespace {

// Turns a stored channel value into linear light from 0 to 1; the scale is far from even, as 128
// gives about 0.22, not one half.
double ChannelLight(std::uint8_t V)
{
    const double c = V / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Pure blue reaches only 0.0722 and
// therefore counts as dark.
double Luminance(TsColor C)
{
    return 0.2126 * ChannelLight(C.R) + 0.7152 * ChannelLight(C.G) + 0.0722 * ChannelLight(C.B);
}

// The text of a tool button, read at its full length.
String ButtonText(HWND Bar, int Command)
{
    // A call without a buffer returns the length without the closing zero, or -1 on failure. The
    // button is named by its command identifier here, not by its index as in TB_GETBUTTON.
    const LRESULT length = SendMessageA(Bar, TB_GETBUTTONTEXTA, Command, 0);
    if (length <= 0)
        return String();
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got = SendMessageA(Bar, TB_GETBUTTONTEXTA, Command, reinterpret_cast<LPARAM>(text.data()));
    if (got <= 0)
        return String();
    return String(text.data(), static_cast<size_t>(std::min<LRESULT>(got, length)));
}

} // namespace

TsColor ReadableGlyphPixel(TsColor Glyph, TsColor Under)
{
    const double under = Luminance(Under), glyph = Luminance(Glyph);
    // The 0.05 on both sides keeps the division defined for black. Black over a grey of 40 gives
    // about 0.071 / 0.05 = 1.4, well under 3, so it is turned over.
    const double contrast = (std::max(under, glyph) + 0.05) / (std::min(under, glyph) + 0.05);
    // A face darker than a fifth of white counts as dark.
    if (under >= 0.2 || contrast >= 3.0)
        return Glyph;
    // Lightness (max + min) / 2 turned to 1 − lightness moves every channel
    // by the same amount, 255 − max − min, which keeps hue and saturation.
    const int shift = 255 - std::max({Glyph.R, Glyph.G, Glyph.B}) - std::min({Glyph.R, Glyph.G, Glyph.B});
    // A dark blue (0, 0, 128) has a shift of 127 and becomes (127, 127, 255). The results lie
    // between 255 − max and 255 − min, so the clamp only secures the narrowing.
    auto move = [shift](std::uint8_t V) { return std::uint8_t(std::clamp(V + shift, 0, 255)); };
    return TsColor{move(Glyph.R), move(Glyph.G), move(Glyph.B), Glyph.A};
}

void MakeGlyphReadable(TBitmap *Bmp, const TRect &R, TBitmap *Under)
{
    // The loop steps three bytes per pixel, so bitmaps of another format are left unchanged.
    if (!Bmp || !Under || Bmp->PixelFormat() != pf24bit || Under->PixelFormat() != pf24bit)
        return;
    // Only the part of R inside both bitmaps.
    const int left = std::max<int>(R.Left, 0), top = std::max<int>(R.Top, 0);
    const int right = std::min<int>({R.Right, Bmp->Width(), R.Left + Under->Width()});
    const int bottom = std::min<int>({R.Bottom, Bmp->Height(), R.Top + Under->Height()});
    for (int y = top; y < bottom; ++y) {
        auto *row = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        // Rows of Under count from R.Top, not from the clipped top: with R.Top = -2, row 0 of Bmp
        // is compared with row 2 of Under.
        const auto *old = static_cast<const std::uint8_t *>(Under->ScanLine(y - R.Top));
        for (int x = left; x < right; ++x) {
            std::uint8_t *p = row + 3 * x;
            const std::uint8_t *u = old + 3 * (x - R.Left);
            if (p[0] == u[0] && p[1] == u[1] && p[2] == u[2])
                continue; // not the glyph's
            const TsColor c = ReadableGlyphPixel(TsColor{p[2], p[1], p[0], 0}, TsColor{u[2], u[1], u[0], 0});
            p[0] = c.B;
            p[1] = c.G;
            p[2] = c.R;
        }
    }
}

// Builds one button in a bitmap of its own: skinned face, image, caption, then the disabled fade,
// and copies it to Dst. R is in window coordinates, as the cached bar is.
void TekToolBarWnd::DrawBtn(int Index, const TRect &R, TBitmap *Dst)
{
    TBBUTTON button{};
    if (!SendMessageA(CtrlHandle, TB_GETBUTTON, Index, reinterpret_cast<LPARAM>(&button)) || R.IsEmpty())
        return;
    if (button.fsStyle & BTNS_SEP)
        return; // separators show the bar
    TsSkinManager *m = Manager();
    TBitmap *cache = SkinData->FCacheBmp.get();
    const std::unique_ptr<TBitmap> bmp(CreateBmp24(R.Width(), R.Height()));
    const int section = m ? m->GetSkinIndex("TOOLBUTTON") : -1;

    POINT cursor{};
    GetCursorPos(&cursor);
    TRect screen = R;
    // R plus the window's screen position gives screen coordinates, the ones GetCursorPos answers
    // in.
    OffsetRect(screen, WndRect.Left, WndRect.Top);
    int offset = 0;
    // The call also fills offset, which moves image, arrow and caption together.
    const int state = ekLayout::ToolButtonState(button.fsState, screen.Contains(TPoint(cursor)), offset);

    PaintItem(section, "TOOLBUTTON", MakeCacheInfo(cache, 0, 0), true, state, TRect(0, 0, R.Width(), R.Height()),
              R.TopLeft(), bmp.get(), m);
    HDC dc = bmp->Canvas()->Handle();

    // The image, with the drop-down arrow of a whole-drop-down button.
    int iconW = 0, iconH = 0;
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(CtrlHandle, TB_GETIMAGELIST, 0, 0));
    // Negative image numbers, which stand for no image or a callback, are passed over. The icon
    // size then stays 0 and the caption box is laid out without an image.
    if (images && button.iBitmap >= 0 && button.iBitmap < ImageList_GetImageCount(images)) {
        ImageList_GetIconSize(images, &iconW, &iconH);
        // Without a background colour ILD_NORMAL draws through the mask, so the skinned face shows
        // around the image.
        ImageList_SetBkColor(images, CLR_NONE);
        int x = (R.Width() - iconW) / 2 + offset;
        const int y = 4 + offset;
        if (button.fsStyle & BTNS_WHOLEDROPDOWN) {
            const int arrow = m ? m->GetMaskIndex("SCROLLBTNBOTTOM", "GLYPHMASK") : -1;
            if (m && m->IsValidImgIndex(arrow)) {
                const TsMaskData &mask = m->Masks[arrow];
                const int aw = mask.R.Width() / std::max(1, mask.ImageCount);
                const int ah = mask.R.Height() / (mask.MaskType + 1);
                DrawSkinGlyph(bmp.get(), TPoint(bmp->Width() - 2 - aw + offset, (bmp->Height() - ah) / 2 + offset),
                              state, 1, mask);
                // Image and arrow are centred as one group: in a button 60 wide, an icon of 24 and
                // an arrow of 8 start at 14 instead of 18.
                x = (R.Width() - iconW - aw) / 2 + offset;
            }
        }
        // The dialog's images are drawn for a light bar: over a dark face their
        // dark lines are turned light.
        const TRect place(x, y, x + iconW, y + iconH);
        const std::unique_ptr<TBitmap> under(CreateBmp24(iconW, iconH));
        // The face must be saved before the image is drawn, since the comparison with it is what
        // tells glyph pixels from background.
        BitBlt(under->Canvas()->Handle(), 0, 0, iconW, iconH, dc, x, y, SRCCOPY);
        ImageList_Draw(images, static_cast<int>(button.iBitmap), dc, x, y, ILD_NORMAL);
        MakeGlyphReadable(bmp.get(), place, under.get());
    }

    // The caption, on two lines when it does not fit on one.
    const String text = ButtonText(CtrlHandle, button.idCommand);
    if (!text.empty()) {
        TCanvas *canvas = bmp->Canvas();
        if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0)))
            canvas->Font()->SetHandle(font);
        canvas->Brush()->SetStyle(bsClear);
        const int lineHeight = canvas->TextHeight("Wg");
        const TRect box = ekLayout::ToolButtonTextBox(R.Width(), R.Height(), iconH, offset);
        const ekLayout::TCaptionLines lines = ekLayout::SplitToolCaption(
            text, box.Width(), [canvas](const String &S) { return canvas->TextWidth(S); });
        const bool enabled = (button.fsState & TBSTATE_ENABLED) != 0;
        auto write = [&](const String &S, TRect Place, UINT Flags) {
            // A button in state 0 shows the bar's face, so its text takes the bar's colours; in
            // other states it takes those of the button section.
            if (state != 0)
                WriteTextEx(canvas, S.c_str(), enabled, Place, Flags, section, true, m);
            else
                WriteTextEx(canvas, S.c_str(), enabled, Place, Flags, SkinData, false);
        };
        if (!lines.First.empty() && !lines.Second.empty()) {
            write(lines.First, TRect(box.Left, box.Top, box.Right, box.Top + lineHeight), DT_CENTER | DT_SINGLELINE);
            write(lines.Second, TRect(box.Left, box.Top + lineHeight, box.Right, box.Bottom),
                  DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        } else {
            write(text, box, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
        }
    }

    // The fade comes last so that face, image and caption lose strength together.
    if (!(button.fsState & TBSTATE_ENABLED))
        BlendTransRectangle(bmp.get(), 0, 0, cache, TRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1), 0.4,
                            TsColor{0, 0, 0, 255});
    BitBlt(Dst->Canvas()->Handle(), R.Left, R.Top, R.Width(), R.Height(), dc, 0, 0, SRCCOPY);
}
