// ekSBUtils_Dialog: the skinned frame of a platform dialog window that the
// dialog hook took (message boxes, file and folder dialogs): the bordered and
// shaped frame, the title strip with the window's small icon, its caption and
// its caption buttons, the size grip, the hit test for those parts, the hot
// and pressed buttons, the skinned system menu, and the client background
// that the dialog's wrapped children take their own background from. The
// frame is driven by the window's styles and the system metrics, as a skin
// provider's is by its form's properties.
//
// UI thread only.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "Menus.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Scopes.h"
#include "sSkinMenus.h"
#include "sSkinProvider.h"

class TekDialogWnd;
class TekProvider;

// Frame kinds of a skinned dialog.
enum TekFrameKind : unsigned char {
    fkModal = 0,   // DS_MODALFRAME without a sizing border
    fkDialog = 1,  // as made, before the styles were read
    fkNone = 2,    // a popup without a caption: no frame
    fkSizing = 3,  // a sizing (or plain) border
};

class TekDialogWnd : public TekScrollWnd, public TekSystemMenuHost {
public:
    DECLARE_CLASSNAME(TekDialogWnd)
    TekDialogWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager, const String &ASkinSection,
                 bool Repaint = false);
    ~TekDialogWnd() override;
    void ekWndProc(TMessage &Message) override;
    // Leaves the dialog: the system-menu style it took away comes back.
    void Detach(bool Repaint) override;

    // ---- state
    std::vector<TRect> ArOR;
    int CurHT = 0;
    bool Active = true;
    bool ChildrenScanned = false;
    TsCaptionButton ButtonMin, ButtonMax, ButtonClose, ButtonHelp;
    std::unique_ptr<TBitmap> TitleGlyph;
    HICON WndIcon = nullptr;
    std::unique_ptr<TFont> CaptionFont;
    DWORD WndStyle = 0, WndExStyle = 0;
    bool RgnChanged = true;
    TRect DlgRect;
    TSize DlgSize;
    TekFrameKind Kind = fkDialog;
    std::unique_ptr<TBitmap> TitleBG;
    std::unique_ptr<TBitmap> TitleBtnsBG;
    std::unique_ptr<TekSystemMenu> SystemMenu;
    TekProvider *Provider = nullptr;
    // A platform dialog's controls are wrapped by the dialog hook, not by an
    // adapter: none is ever made (AdapterCreate does nothing).
    std::unique_ptr<TekCtrlAdapter> Adapter;
    void AdapterCreate() {}
    // A copy of Message to the adapter, when there is one.
    void SendToAdapter(const TMessage &Message);
    // EK_REMOVESKIN to the adapter, which then goes.
    void AdapterRemove();
    // Places the dialog paints itself (set by the hook after each scan):
    // layout kind 1 keeps KeptRect, kind 3 the panels of KeptPanels.
    unsigned char LayoutKind = 0;
    TRect KeptRect;
    HRGN KeptPanels = nullptr;

    // ---- set-up
    // Reads the styles, the frame kind, the icon and the caption font, and
    // takes WS_SYSMENU away so the platform draws no buttons of its own.
    void InitParams();
    void UpdateIconsIndexes();

    // ---- metrics
    int SysBorderWidth() const;
    int SysBorderHeight() const;
    int BorderWidth() const { return SysBorderHeight(); }
    int BorderHeight() const { return SysBorderHeight(); }
    int CaptionHeight() const;
    int HeaderHeight() const;
    int OffsetX() const;
    int OffsetY() const;
    int SysButtonWidth(const TsCaptionButton &Btn) const;
    int ButtonHeight(int Mask) const;
    int TitleBtnsWidth() const;
    int BarWidth(int Mask) const;
    TPoint RBGripPoint(int Mask) const;

    // ---- what the system menu asks
    HWND DialogHandle() const override { return CtrlHandle; }
    int FrameKind() const override { return Kind; }
    bool VisibleClose() const override { return (WndStyle & WS_SYSMENU) != 0; }
    bool VisibleMax() const override { return (WndStyle & WS_MAXIMIZEBOX) != 0; }
    bool VisibleMin() const override { return (WndStyle & WS_MINIMIZEBOX) != 0; }
    bool VisibleHelp() const { return (WndExStyle & WS_EX_CONTEXTHELP) != 0; }
    bool VisibleRestore() const override;
    bool EnabledClose() const;
    bool EnabledMax() const override;
    bool EnabledMin() const override;
    bool EnabledRestore() const override;
    bool Maximized() const;
    bool Minimized() const;

    // ---- painting
    void PaintAll();
    // TitleBG: the title strip of the frame image (cache width x the
    // caption's height and the border's).
    void MakeTitleBG();
    void PaintCaption(HDC DC);
    void PaintBorderIcons();
    void RepaintButton(int HT);
    void SetHotHT(int HT, bool Repaint);
    void SetPressedHT(int HT);
    int HTProcess(LPARAM ScreenPoint);
    TPoint CursorToPoint(int X, int Y) const;
    bool AboveBorder(const TPoint &P);
    // The window menu at (X, Y); for the keyboard with its first item highlighted.
    void DropSysMenu(int X, int Y, bool ByKeyboard = false);
    // The window's region from the frame images' key-coloured corners.
    void FillArOR();
    HRGN GetRgnFromArOR(int X, int Y) const;
    void UpdateRgn(bool Repaint);
    // The shape is to be made again (the window's size or place changed)
    // and no region is being set now.
    bool ShapeChanged() const;
    // The window's region for its present size, repainted or not.
    void SetShape(bool Repaint);
    // One brush of the skin's global colour for the dialog's own painting;
    // made on first use and freed with the wrapper.
    HBRUSH BackgroundBrush();

private:
    void PrepareTitleGlyph();
    void DrawAppIcon(TBitmap *Cache);
    void DrawButton(TsCaptionButton &Btn, int Mask, bool Enabled, int &X);
    TsCaptionButton *ButtonOf(int HT);
    int ButtonMaskFor(int HT, bool &Enabled);
    TBitmap *Cache() const { return SkinData->FCacheBmp.get(); }
    void ReadRect();
    void Rescan();
    void PaintClient();

    // Message handlers.
    void Ek_WMNCPaint(TMessage &Message);
    void Ek_WMPaint(TMessage &Message);
    void Ek_WMNCHitTest(TMessage &Message);
    void Ek_WMNCLButtonDown(TMessage &Message);
    void Ek_ButtonUp(TMessage &Message, int HT);
    void Ek_WMNCLButtonDblClk(TMessage &Message);
    void Ek_Activate(TMessage &Message);
    void Ek_QuietChange(TMessage &Message);
    // The dialog about to show, and shown: its late children are wrapped
    // and it is held off the screen until its whole skinned look is painted
    // (see TShowHold), so its first picture is whole.
    void Ek_BeforeShow();
    void Ek_AfterShow();
    bool Ek_VornicCmd(TMessage &Message);
    // An owner-drawn item of a wrapped combo box or list that the dialog
    // paints itself in the system's window colours: drawn off-screen by the
    // dialog, then moved into the face colours of the box's wrapper.
    bool Ek_DrawFacedItem(TMessage &Message);
    // The default path: the scrolling wrapper's handling, then what a
    // system command changed.
    void DefaultPath(TMessage &Message);

    HBRUSH brush_ = nullptr;
    bool sysMenuTaken_ = false;
    ekScopes::TShowHold showHold_;
};

// Moves what was drawn in the system's window colours (Back, Text) into
// the colours of a skinned face: Back and Text themselves and the shades of
// text between them (smoothed edges) become the matching mix of Face and
// FaceText; every other pixel (an icon's colours) stays. Bmp is 24-bit.
void RecolourWindowFace(TBitmap *Bmp, COLORREF Back, COLORREF Text, COLORREF Face, COLORREF FaceText);

// A caption button was pressed and not yet released (one dialog at a time).
extern bool ekDlgBtnPressed;
// The region of a dialog is being set (until its frame is painted again).
extern bool ekDlgRgnUpdating;

// Set by the dialog hook: rescans a dialog's children for windows that came
// later (the file dialog makes its list after it was activated).
using TekRescanHook = void (*)(TekProvider *Provider, HWND Dialog);
extern TekRescanHook ekRescanChildren;
