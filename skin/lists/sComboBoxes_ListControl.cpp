// sComboBoxes: the base of the list controls (TsCustomListControl).
#include "sComboBoxes.h"

#include "TypInfo.h"
#include "sPublished.h"
#include "sSkinManager.h"

namespace {
constexpr int ListControlCategory = 1;
} // namespace

TsCustomListControl::TsCustomListControl(TComponent *AOwner) : Inherited(AOwner, ListControlCategory, "COMBOBOX") {}

// The copy has to come first: DeleteSelected takes away the very items that CopySelection reads.
void TsCustomListControl::MoveSelection(TsCustomListControl *Destination)
{
    CopySelection(Destination);
    DeleteSelected();
}

void TsCustomListControl::Loaded()
{
    Inherited::Loaded();
    // Runs after the inherited call, so the section's colours are applied over what loading has
    // set.
    if (SkinData()->Skinned())
        SkinData()->TakeSectionColors();
}

void TsCustomListControl::SkinChanged(int Command)
{
    TsCommonData *sd = SkinData();
    switch (Command) {
    // With the skin gone the window colours come back, but a colour or font marked as custom is
    // left as it is.
    case EK_REMOVESKIN:
        if (!sd->CustomColor())
            SetColor(clWindow);
        if (!sd->CustomFont())
            Font()->SetColor(clWindowText);
        break;
    case EK_REFRESH:
        if (sd->Skinned())
            sd->TakeSectionColors();
        break;
    default: break;
    }
}

bool TsCustomListControl::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_VSCROLL:
        // The box scrolls nothing of its own: its list is a window apart.
        return true;
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE:
    case WM_MOUSEWHEEL:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        // Each of these can change the size, place or look of the box, so the cached background is
        // marked as out of date. They return false here without reaching the inherited handler.
        SkinData()->BGChanged = true;
        return false;
    default: return Inherited::SkinnedWndProc(Message);
    }
}

void TsCustomListControl::SkinnedFollowUp(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    // WParam names the window that gets the focus, and is null when there is none. Null, or a
    // window outside the box, counts as a real loss and falls through.
    case WM_KILLFOCUS:
        // The box hands the focus on to its own edit child: it stays focused.
        if (Message.WParam && IsChild(WindowHandle(), reinterpret_cast<HWND>(Message.WParam)))
            break;
        [[fallthrough]];
    case WM_SETFOCUS:
    case CM_ENTER:
    case CM_EXIT:
        // True for WM_SETFOCUS and CM_ENTER, false for CM_EXIT and for a WM_KILLFOCUS that fell
        // through.
        sd->Focused = Message.Msg == CM_ENTER || Message.Msg == WM_SETFOCUS;
        sd->MouseAbove = false;
        sd->BGChanged = true;
        Repaint();
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Under the mouse only counts while the box has not the focus.
        if (sd->Focused || Designing(this) || !OwnMouseMessage(Message))
            break;
        sd->MouseAbove = Message.Msg == CM_MOUSEENTER;
        sd->BGChanged = true;
        Repaint();
        break;
    case WM_SETFONT:
        sd->BGChanged = true;
        Repaint();
        break;
    default: break;
    }
}

namespace {
const auto registeredCustomListControl =
    RegisterSkinnedClass<TsCustomListControl, TWinControl>("TsCustomListControl")
        .Object("BoundLabel", &TsCustomListControl::BoundLabel, nullptr);
} // namespace
