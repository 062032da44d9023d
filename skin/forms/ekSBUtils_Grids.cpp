// ekSBUtils_Grids: the grid and virtual-tree wrappers.
#include "ekSBUtils_Grids.h"
#include <windows.h>
#include <memory>
#include "Graphics.h"
#include "Messages.h"
#include "TypInfo.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

namespace {

// Moves DC's origin so that logical (0, 0) lands on (DX, DY) of the old space.
void ShiftOrigin(HDC DC, int DX, int DY)
{
    // The shift adds to an origin already set, so shifts can be stacked inside one saved DC. From
    // window origin (0, 0), a shift by (2, 22) sets (-2, -22), and a drawing at logical (0, 0)
    // comes out 22 pixels lower and 2 to the right.
    POINT p{};
    GetWindowOrgEx(DC, &p);
    SetWindowOrgEx(DC, p.x - DX, p.y - DY, nullptr);
}

// A colour property of Obj, when it publishes it.
bool ReadColor(TObject *Obj, const char *Name, TColor &Value)
{
    // On false, Value keeps what it held, so a saved colour whose property is missing stays as it
    // was.
    if (!Obj || !HasProperty(Obj, Name))
        return false;
    Value = static_cast<TColor>(GetIntProp(Obj, Name));
    return true;
}
void WriteColor(TObject *Obj, const char *Name, TColor Value)
{
    // A control without the property is passed over silently. The wrappers rely on this to run one
    // list of property names over grids and trees of different classes.
    if (Obj && HasProperty(Obj, Name))
        SetIntProp(Obj, Name, Value);
}
// The Color of Obj's font-like object property Name.
bool ReadFontColor(TObject *Obj, const char *Name, TColor &Value)
{
    // The font object may be null: ReadColor tests for it and returns false.
    return Obj && HasProperty(Obj, Name) && ReadColor(GetObjProp(Obj, Name), "Color", Value);
}
void WriteFontColor(TObject *Obj, const char *Name, TColor Value)
{
    if (Obj && HasProperty(Obj, Name))
        WriteColor(GetObjProp(Obj, Name), "Color", Value);
}

// Runs Fn for every item of the collection property Name of Obj.
template <class F> void ForEachItem(TObject *Obj, const char *Name, F Fn)
{
    if (!Obj || !HasProperty(Obj, Name))
        return;
    // An object property that is not a TCollection is passed over like a missing one, so Fn
    // receives only real collection items.
    auto *items = dynamic_cast<TCollection *>(GetObjProp(Obj, Name));
    if (!items)
        return;
    for (int i = 0; i < items->Count(); ++i)
        Fn(items->Items(i));
}

// The class name is compared exactly, so a class derived from this grid is treated as an ordinary
// grid.
bool IsAdvGrid(const TObject *Obj) { return Obj && Obj->ClassName() == "TDBAdvGrid"; }

// The section of a skin state, nullptr without one.
const TsGeneralData *SectionOf(TsCommonData *SkinData) { return SkinData ? SkinData->Section() : nullptr; }

} // namespace

// ---------------------------------------------------------------------------
// TekGridWnd
// ---------------------------------------------------------------------------

TekGridWnd::~TekGridWnd() { Detach(false); }

// Null without a skin state or without an owner control; the callers test for it before they touch
// properties.
TControl *TekGridWnd::Grid() const { return SkinData ? SkinData->FOwnerControl : nullptr; }

void TekGridWnd::SaveStdParams()
{
    // The base goes first: it keeps the grid's Color and Font.Color, which RestoreStdParams later
    // also gives to the columns of a TDBAdvGrid.
    TekEditWnd::SaveStdParams();
    TControl *c = Grid();
    if (!c)
        return;
    ReadColor(c, "FixedColor", SavedFixedColor);
    ReadColor(c, "FooterColor", SavedFooterColor);
    ReadColor(c, "FooterCellColor", SavedFooterCellColor);
    ReadFontColor(c, "TitleFont", SavedTitleFontColor);
    // FixedFont shares the saved field with TitleFont. For this grid class its colour replaces the
    // one just read, and both fonts are given that one value back.
    if (IsAdvGrid(c))
        ReadFontColor(c, "FixedFont", SavedTitleFontColor);
    ReadColor(c, "TitleColor", SavedTitleColor);
    ReadColor(c, "IndicatorIconColor", SavedIndicatorColor);
}

void TekGridWnd::SetSkinParams()
{
    TekEditWnd::SetSkinParams();
    TControl *c = Grid();
    TsSkinManager *m = SkinData ? SkinData->GetSkinManager() : nullptr;
    const TsGeneralData *section = SectionOf(SkinData);
    // The base has already coloured the cells' face and text; without a manager or a section the
    // header and footer keep their own colours.
    if (!c || !m || !section)
        return;
    // The fixed cells and titles take the skin's global colours, while the data cells take those
    // of the wrapper's section.
    WriteColor(c, "FixedColor", m->GetGlobalColor());
    WriteFontColor(c, "TitleFont", m->GetGlobalFontColor());
    if (IsAdvGrid(c)) {
        WriteFontColor(c, "FixedFont", m->GetGlobalFontColor());
        // Columns carry fonts and a colour of their own, so setting the grid's alone would leave
        // them unskinned. The header font follows the global text colour, the cells follow the
        // section.
        ForEachItem(c, "Columns", [&](TObject *column) {
            WriteFontColor(column, "HeaderFont", m->GetGlobalFontColor());
            WriteFontColor(column, "Font", section->HotFontColor[0]);
            WriteColor(column, "Color", section->Color);
        });
    }
    // The index is tested because it goes straight into GeneralData; without a valid global
    // section the footer and title colours are left alone.
    if (m->IsValidSkinIndex(m->GlobalInfoIndex)) {
        const TColor global = m->GeneralData[m->GlobalInfoIndex].Color;
        WriteColor(c, "FooterColor", global);
        WriteColor(c, "FooterCellColor", global);
        WriteColor(c, "TitleColor", global);
    }
    WriteColor(c, "IndicatorIconColor", section->FontColor[0]);
}

void TekGridWnd::RestoreStdParams()
{
    TekEditWnd::RestoreStdParams();
    TControl *c = Grid();
    // A control that is being destroyed is left alone, since writing its properties would make it
    // react halfway through its teardown.
    if (!c || Destroying(c))
        return;
    WriteColor(c, "FixedColor", SavedFixedColor);
    WriteFontColor(c, "TitleFont", SavedTitleFontColor);
    if (IsAdvGrid(c)) {
        WriteFontColor(c, "FixedFont", SavedTitleFontColor);
        // Nothing is kept per column: each column gets the title, text and face colours saved from
        // the grid itself.
        ForEachItem(c, "Columns", [&](TObject *column) {
            WriteFontColor(column, "HeaderFont", SavedTitleFontColor);
            WriteFontColor(column, "Font", SavedFontColor);
            WriteColor(column, "Color", SavedColor);
        });
    }
    WriteColor(c, "FooterColor", SavedFooterColor);
    WriteColor(c, "FooterCellColor", SavedFooterCellColor);
    WriteColor(c, "TitleColor", SavedTitleColor);
    WriteColor(c, "IndicatorIconColor", SavedIndicatorColor);
}

void TekGridWnd::ekWndProc(TMessage &Message)
{
    // Messages are handled in two steps: this switch acts before the base wrapper and may end the
    // message, the second one acts on what the base and the grid have done.
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // The erase is reported as done without drawing anything, which avoids a flash of
        // background before the cells are painted.
        Message.Result = 1;
        return;
    case WM_NCPAINT:
        // The updating mark is dropped before the base sees the message, because the base holds
        // its painting while that mark is set.
        if (IsWindowVisible(CtrlHandle) && SkinData)
            SkinData->FUpdating = false;
        break;
    case WM_VSCROLL:
        if (Grid() && HasProperty(Grid(), "DataSource") && VertBar) {
            // A data grid scrolls by records: the skinned thumb follows the
            // record the grid moved to.
            const int code = LOWORD(Message.WParam);
            // Only the two thumb codes carry a position to take over; line and page steps go to
            // the grid unchanged.
            if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
                // This is a copy, so the changes below do not alter the bar's own record.
                SCROLLINFO si = VertBar->ScrollInfo;
                si.cbSize = sizeof(si);
                si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
                // With a track position of 41, releasing the thumb stores 42, and dragging it
                // stores 41. The value comes from the bar's 32-bit field, not from the 16 bits
                // that the message has room for.
                si.nPos = code == SB_THUMBPOSITION ? si.nTrackPos + 1 : si.nTrackPos;
                // The position is set before the grid handles the message. FALSE keeps the system
                // from redrawing its own bar over the skinned one.
                SetScrollInfo(CtrlHandle, SB_VERT, &si, FALSE);
            }
        }
        break;
    case WM_PRINT: {
        // The base prints the window first; the grid's content is then painted over it inside the
        // borders.
        TekEditWnd::ekWndProc(Message);
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        TBitmap *cache = SkinData ? SkinData->FCacheBmp.get() : nullptr;
        if (!dc || !cache)
            return;
        // A bar takes room only while it is shown, so a hidden one must count as 0 or the content
        // would be cut short.
        const int v = VertBar && VertBar->Visible ? GetScrollMetric(VertBar.get(), 1, false) : 0;
        const int h = HorzBar && HorzBar->Visible ? GetScrollMetric(HorzBar.get(), 1, false) : 0;
        TSavedDC saved(dc);
        ShiftOrigin(dc, BorderLeft, BorderLeft);
        // The clip is set after the shift, so it starts at the content's corner and keeps the grid
        // off the borders and bars. A window of 200 x 100 with a border of 2 and a vertical bar of
        // 17 leaves 179 x 96.
        IntersectClipRect(dc, 0, 0, WndSize.cx - 2 * BorderLeft - v, WndSize.cy - 2 * BorderLeft - h);
        // The DC travels in WParam, which framework controls take as the DC to paint into instead
        // of opening one of their own.
        SendMessageA(CtrlHandle, WM_PAINT, Message.WParam, Message.LParam);
        return;
    }
    default:
        break;
    }
    TekEditWnd::ekWndProc(Message);
    // The base may have handled the window's end; from there on the members used below must not be
    // touched.
    if (Destroyed)
        return;
    switch (Message.Msg) {
    case SM_VORNICCMD:
        // The command names the manager it is meant for in LParam, so a grid skinned by another
        // manager ignores it.
        if (VornicCommand(Message.WParam) == EK_REMOVESKIN && SkinData &&
            Message.LParam == reinterpret_cast<LPARAM>(SkinData->GetSkinManager())) {
            TControl *c = Grid();
            if (c && IsKindOf(c, "TCustomGrid") && HasProperty(c, "ScrollBars")) {
                // The grid makes its own scroll bars again.
                const std::int64_t bars = GetIntProp(c, "ScrollBars");
                // Going through 0 makes the second write a real change; writing back the value the
                // property already holds could be ignored by its setter.
                SetIntProp(c, "ScrollBars", 0);
                SetIntProp(c, "ScrollBars", bars);
            }
        }
        break;
    case WM_PAINT:
        // The grid may have changed its scroll information while painting, so the skinned bars are
        // brought up to date afterwards.
        UpdateScrolls(this, true);
        break;
    case WM_WINDOWPOSCHANGED:
        // A move or a new size leaves the old frame on the window, so the frame is asked for
        // again; a hidden window needs none.
        if (IsWindowVisible(CtrlHandle))
            SendMessageA(CtrlHandle, WM_NCPAINT, 0, 0);
        break;
    default:
        break;
    }
}

void TekGridEhWnd::ekWndProc(TMessage &Message)
{
    // The grid wrapper finishes its own removal first. The skin state and the window are tested
    // only after that, and then CM_RECREATEWND has the control build its window anew without the
    // skin.
    TekGridWnd::ekWndProc(Message);
    if (Message.Msg == SM_VORNICCMD && VornicCommand(Message.WParam) == EK_REMOVESKIN && SkinData &&
        Message.LParam == reinterpret_cast<LPARAM>(SkinData->GetSkinManager()) && IsWindow(CtrlHandle))
        SendMessageA(CtrlHandle, CM_RECREATEWND, 0, 0);
}

// ---------------------------------------------------------------------------
// TekVirtualTreeViewWnd
// ---------------------------------------------------------------------------

namespace {

TObject *TreeHeader(TControl *Tree) { return Tree && HasProperty(Tree, "Header") ? GetObjProp(Tree, "Header") : nullptr; }
TObject *TreeColors(TControl *Tree)
{
    return Tree && HasProperty(Tree, "VETColors") ? GetObjProp(Tree, "VETColors") : nullptr;
}

} // namespace

// Detaching here, while the object is still of this class, lets virtual calls made on the way
// reach its overrides. From the base destructor they would stop at the base versions, and the
// tree's handlers and colours would stay behind.
TekVirtualTreeViewWnd::~TekVirtualTreeViewWnd() { Detach(false); }

TControl *TekVirtualTreeViewWnd::Tree() const { return SkinData ? SkinData->FOwnerControl : nullptr; }

void TekVirtualTreeViewWnd::SaveStdParams()
{
    // All of this must be read before SetSkinParams overwrites the same properties, or the skin's
    // values would be restored as the tree's own.
    TekEditWnd::SaveStdParams();
    TControl *c = Tree();
    if (TObject *colors = TreeColors(c)) {
        ReadColor(colors, "CompressedTextColor", SavedCompressedColor);
        ReadColor(colors, "FileTextColor", SavedFileColor);
        ReadColor(colors, "FolderTextColor", SavedFolderColor);
    }
    if (TObject *header = TreeHeader(c))
        SavedOwnerDraw = CheckSetProp(header, "Options", "hoOwnerDraw");
}

void TekVirtualTreeViewWnd::SetSkinParams()
{
    // This may run again after a skin change. The events then already hold the wrapper's handlers
    // and count as assigned, so they are left in place.
    TekEditWnd::SetSkinParams();
    TControl *c = Tree();
    const TsGeneralData *section = SectionOf(SkinData);
    if (!c)
        return;
    if (TObject *colors = TreeColors(c); colors && section) {
        WriteColor(colors, "CompressedTextColor", section->HotFontColor[0]);
        WriteColor(colors, "FileTextColor", section->HotFontColor[0]);
        WriteColor(colors, "FolderTextColor", section->HotFontColor[0]);
    }
    // The wrapper draws the header, unless the application draws it itself.
    if (HasProperty(c, "OnAdvancedHeaderDraw") && !GetMethodProp(c, "OnAdvancedHeaderDraw").Assigned())
        SetMethodProp(c, "OnAdvancedHeaderDraw",
                      TMethod(TAdvancedHeaderPaintEvent(this, &TekVirtualTreeViewWnd::AdvancedHeaderDraw)));
    if (HasProperty(c, "OnHeaderDrawQueryElements") && !GetMethodProp(c, "OnHeaderDrawQueryElements").Assigned())
        SetMethodProp(c, "OnHeaderDrawQueryElements",
                      TMethod(THeaderPaintQueryElementsEvent(this, &TekVirtualTreeViewWnd::HeaderDrawQueryElements)));
    // The tree raises the two events above only while its header has this option, so they would
    // have no effect without it.
    if (TObject *header = TreeHeader(c))
        SetSetPropValue(header, "Options", "hoOwnerDraw", true);
}

void TekVirtualTreeViewWnd::RestoreStdParams()
{
    TekEditWnd::RestoreStdParams();
    TControl *c = Tree();
    if (!c || Destroying(c))
        return;
    if (TObject *colors = TreeColors(c)) {
        WriteColor(colors, "CompressedTextColor", SavedCompressedColor);
        WriteColor(colors, "FileTextColor", SavedFileColor);
        WriteColor(colors, "FolderTextColor", SavedFolderColor);
    }
    // Only the wrapper's own handlers go: one the application installed stays.
    const TMethod draw(TAdvancedHeaderPaintEvent(this, &TekVirtualTreeViewWnd::AdvancedHeaderDraw));
    // A method value pairs the code with its object, so a handler of another wrapper does not
    // match either. A handler left in place would point to this wrapper after it is gone.
    if (HasProperty(c, "OnAdvancedHeaderDraw") && GetMethodProp(c, "OnAdvancedHeaderDraw") == draw)
        SetMethodProp(c, "OnAdvancedHeaderDraw", TMethod());
    const TMethod query(THeaderPaintQueryElementsEvent(this, &TekVirtualTreeViewWnd::HeaderDrawQueryElements));
    if (HasProperty(c, "OnHeaderDrawQueryElements") && GetMethodProp(c, "OnHeaderDrawQueryElements") == query)
        SetMethodProp(c, "OnHeaderDrawQueryElements", TMethod());
    if (TObject *header = TreeHeader(c))
        SetSetPropValue(header, "Options", "hoOwnerDraw", SavedOwnerDraw);
}

TSize TekVirtualTreeViewWnd::GetBorderDimensions() const
{
    // The sizes are built up as negative numbers, one frame style after another. WS_BORDER gives
    // (-1, -1), and a client edge of 2 pixels on top of it makes (-3, -3).
    TSize r;
    const LONG_PTR style = GetWindowLongPtrA(CtrlHandle, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrA(CtrlHandle, GWL_EXSTYLE);
    if (style & WS_BORDER)
        r = TSize(-1, -1);
    if (style & WS_THICKFRAME)
        r = TSize(r.cx - GetSystemMetrics(SM_CXDLGFRAME), r.cy - GetSystemMetrics(SM_CYDLGFRAME));
    if (exStyle & WS_EX_CLIENTEDGE)
        r = TSize(r.cx - GetSystemMetrics(SM_CXEDGE), r.cy - GetSystemMetrics(SM_CYEDGE));
    return r;
}

int TekVirtualTreeViewWnd::HeaderHeight() const
{
    TObject *header = TreeHeader(Tree());
    // A hidden header still has a Height, so its visibility is tested first; 0 lets Print place
    // the content directly below the border.
    if (!header || !CheckSetProp(header, "Options", "hoVisible") || !HasProperty(header, "Height"))
        return 0;
    return static_cast<int>(GetIntProp(header, "Height"));
}

void TekVirtualTreeViewWnd::ekWndProc(TMessage &Message)
{
    // Without an active skin the tree gets the plain base handling, so the cases below can rely on
    // a skin state.
    if (!SkinData || !SkinData->Skinned(false)) {
        TekEditWnd::ekWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
        TekScrollBar *bar = Message.Msg == WM_HSCROLL ? HorzBar.get() : VertBar.get();
        // The dragged position becomes the window's scroll position before the tree handles the
        // message. With the tree at 80 and the thumb dragged to 120, the tree finds 120. Other
        // scroll codes pass unchanged.
        if (LOWORD(Message.WParam) == SB_THUMBTRACK && bar) {
            SCROLLINFO si = bar->ScrollInfo;
            si.cbSize = sizeof(si);
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
            si.nPos = si.nTrackPos;
            SetScrollInfo(CtrlHandle, Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, &si, FALSE);
        }
        break;
    }
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case WM_NCPAINT:
        // Only a visible window has its frame painted here; for a hidden one the message goes on
        // to the base.
        if (IsWindowVisible(CtrlHandle)) {
            NcPaint(Message);
            return;
        }
        break;
    case WM_PRINT:
        Print(Message);
        return;
    default:
        break;
    }
    TekEditWnd::ekWndProc(Message);
}

void TekVirtualTreeViewWnd::NcPaint(TMessage &Message)
{
    InitCtrlData(this);
    SkinData->FUpdating = SkinData->GetUpdating();
    // While the skin state is updating nothing is painted, and the face keeps its stale mark for a
    // later paint.
    if (SkinData->FUpdating)
        return;
    if (SkinData->FaceStale()) {
        // The colours must be in place before the face is built, so they are set now if that has
        // not happened yet.
        if (!ParamsSet)
            SetSkinParams();
        BuildFace();
    }
    UpdateWndCorners(SkinData, 0, this);
    // The bitmap is fetched after the rebuild, because a pointer taken earlier could be to one
    // that the rebuild replaced.
    TBitmap *cache = SkinData->FCacheBmp.get();
    // This DC covers the whole window with its origin at the window's corner, which is why the
    // border strips start at 0, 0.
    HDC dc = GetWindowDC(CtrlHandle);
    if (!dc)
        return;
    // Locals are destroyed in reverse order: this guard is declared before the saved state, so the
    // DC gets its state back first and is released afterwards.
    struct Release {
        HWND Wnd;
        HDC DC;
        ~Release() { ReleaseDC(Wnd, DC); }
    } release{CtrlHandle, dc};
    TSavedDC saved(dc);
    // The strips of the whole frame: the face may hold only what can show.
    if (cache && !cache->Empty())
        BitBltBorder(dc, 0, 0, WndSize.cx, WndSize.cy, cache->Canvas()->Handle(), 0, 0, BorderLeft);
    // The tree paints its own non-client parts (its header) on the window DC.
    TMessage print{WM_PRINT, reinterpret_cast<WPARAM>(dc), 0, 0};
    // The message goes straight to the tree's previous procedure. Sent to the window instead, it
    // would come back through ekWndProc and end in Print.
    CallPrevWndProc(print);
    Message.Result = Ek_NCPaint(this, CtrlHandle, Message.WParam, Message.LParam, -1, dc);
}

void TekVirtualTreeViewWnd::Print(TMessage &Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    InitCtrlData(this);
    // A print has to deliver its picture at once, so unlike NcPaint it does not wait for an update
    // to end.
    SkinData->FUpdating = false;
    // A print may take more of the face than the screen's build holds.
    if (SkinData->FaceStale()) {
        if (!ParamsSet)
            SetSkinParams();
        // Marking the background as changed forces a complete build.
        SkinData->BGChanged = true;
        PrepareCache(SkinData, CtrlHandle, false);
    }
    // Without a DC in the message there is nothing to paint into, so the tree answers it alone.
    if (!dc) {
        CallPrevWndProc(Message);
        return;
    }
    {
        // The content below the header, where the window shows it.
        TSavedDC saved(dc);
        // With a border of 2 and a header of 20 pixels, the content's (0, 0) lands on (2, 22) of
        // the window. The block ends right after the content so that the next print starts from
        // the unshifted origin.
        ShiftOrigin(dc, BorderLeft, BorderLeft + HeaderHeight());
        TMessage client{WM_PRINTCLIENT, Message.WParam, 0, 0};
        CallPrevWndProc(client);
    }
    CallPrevWndProc(Message);
    UpdateWndCorners(SkinData, 0, this);
    TBitmap *cache = SkinData->FCacheBmp.get();
    // The border goes on after the tree's own print, which would otherwise cover it with the
    // native frame.
    if (cache && !cache->Empty())
        BitBltBorder(dc, 0, 0, WndSize.cx, WndSize.cy, cache->Canvas()->Handle(), 0, 0, BorderLeft);
    Message.Result = Ek_NCPaint(this, CtrlHandle, Message.WParam, Message.LParam, -1, dc);
}

void TekVirtualTreeViewWnd::HeaderDrawQueryElements(TPersistent *, THeaderPaintInfo &, THeaderPaintElements &Elements)
{
    // The tree asks which header parts are drawn for it; those named here come back as Elements in
    // AdvancedHeaderDraw.
    Elements = ekHeaderElements;
}

void TekVirtualTreeViewWnd::AdvancedHeaderDraw(TPersistent *, THeaderPaintInfo &PaintInfo,
                                               const THeaderPaintElements &Elements)
{
    // During a scroll, or without an active skin or a canvas, nothing is drawn.
    if (InScroll || !SkinData || !SkinData->Skinned(false) || !PaintInfo.Canvas)
        return;
    TsSkinManager *m = SkinData->GetSkinManager();
    const TRect &pr = PaintInfo.PaintRect;
    if (!m || pr.IsEmpty())
        return;
    HDC target = PaintInfo.Canvas->Handle();
    if (!PaintInfo.Column) {
        // Right of the last column: the tree's own section colour.
        if (m->IsValidSkinIndex(SkinData->SkinIndex))
            FillDC(target, pr, m->GeneralData[SkinData->SkinIndex].Color);
        return;
    }
    // A skin without a section for column headers shows them as buttons.
    const String section = m->GetSkinIndex("COLHEADER") >= 0 ? "COLHEADER" : "BUTTON";
    const int index = m->GetSkinIndex(section);
    // Pressed goes before hot, as a pressed column usually has the mouse over it too.
    const int state = PaintInfo.IsDown ? 2 : PaintInfo.IsHot ? 1 : 0;
    // The bitmap is only as large as the painted rectangle, so the tree's coordinates have to be
    // moved by its top left corner before they are used in it.
    const std::unique_ptr<TBitmap> bmp(CreateBmp24(pr.Width(), pr.Height()));
    HDC dc = bmp->Canvas()->Handle();
    // A call that asks for the background gets just that and ends here; title and sort arrow are
    // drawn by a call without it.
    if (Elements.Contains(hpeBackground)) {
        PaintItem(index, section, MakeCacheInfo(SkinData->FCacheBmp.get(), 0, 0), true, state,
                  TRect(0, 0, pr.Width(), pr.Height()), pr.TopLeft(), bmp.get(), m);
        BitBlt(target, pr.Left, pr.Top, pr.Width(), pr.Height(), dc, 0, 0, SRCCOPY);
        return;
    }
    // The other parts start from what the header already shows, so the text and the arrow blend
    // with the background painted earlier.
    BitBlt(dc, 0, 0, pr.Width(), pr.Height(), target, pr.Left, pr.Top, SRCCOPY);
    const String text =
        HasProperty(PaintInfo.Column, "Text") ? GetStrProp(PaintInfo.Column, "Text") : String();
    TRect textRect = PaintInfo.TextRect;
    // For a column painted at 100, a title at 106 moves to 6 in the bitmap.
    OffsetRect(textRect, -pr.Left, -pr.Top);
    // The title is written once, whether the tree asks for it as text, as
    // the drop mark's text or both (twice, it came out bolder than the
    // header's font): on one line, centred in height, with the drop mark.
    if ((Elements.Contains(hpeText) || Elements.Contains(hpeDropMark)) && !text.empty()) {
        TRect r = textRect;
        const unsigned flags = Elements.Contains(hpeDropMark) ? DT_SINGLELINE | DT_VCENTER : 0;
        WriteTextEx(bmp->Canvas(), text.c_str(), true, r, flags, index, state != 0, m);
    }
    TObject *header = TreeHeader(Tree());
    if (Elements.Contains(hpeSortGlyph) && PaintInfo.SortArrowShown && header) {
        // Direction 0 is ascending and takes the glyph of the bottom scroll button; any other
        // value, or a header without the property, takes that of the top button.
        const bool ascending = HasProperty(header, "SortDirection") && GetIntProp(header, "SortDirection") == 0;
        const int button = ascending ? m->ScrollBtnBottomIndex : m->ScrollBtnTopIndex;
        // A missing button section gives -1, which the test below turns down, so the header simply
        // shows no arrow.
        const int glyph = m->IsValidSkinIndex(button)
                              ? m->GetMaskIndex(button, ascending ? "SCROLLBTNBOTTOM" : "SCROLLBTNTOP", "GLYPHMASK")
                              : -1;
        if (m->IsValidImgIndex(glyph)) {
            const TsMaskData &mask = m->Masks[glyph];
            // The mask's height is shared by MaskType + 1 rows. A mask 32 high with MaskType 1
            // gives a glyph of 16, which starts at 2 in a header 20 high.
            const int h = mask.R.Height() / (mask.MaskType + 1);
            DrawSkinGlyph(bmp.get(), TPoint(PaintInfo.SortArrowPos.X - pr.Left, (pr.Height() - h) / 2), state, 1,
                          mask);
        }
    }
    // The finished column reaches the screen in one copy, so its parts are not seen being drawn
    // one by one.
    BitBlt(target, pr.Left, pr.Top, pr.Width(), pr.Height(), dc, 0, 0, SRCCOPY);
}
