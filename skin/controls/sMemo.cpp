#include "sMemo.h"

#include "TypInfo.h"
#include "ekSBUtils.h"
#include "sPublished.h"

namespace {
constexpr int MemoCategory = 7;

} // namespace

TsMemo::TsMemo(TComponent *AOwner) : Inherited(AOwner, MemoCategory, "EDIT")
{
    TControlStyle style = ControlStyle();
    style.Exclude(csOpaque);
    SetControlStyle(style);
}

TsMemo::~TsMemo() = default;

void TsMemo::WndProc(TMessage &Message)
{
    scroll_.Dispatch([&] { Inherited::WndProc(Message); });
}

void TsMemo::Loaded()
{
    Inherited::Loaded();
    scroll_.Refresh(SkinData());
}

void TsMemo::SetDisabledKind(TsDisabledKind Value)
{
    if (Value == disabledKind_)
        return;
    disabledKind_ = Value;
    SkinData()->Invalidate();
}

bool TsMemo::SkinCommand(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    const int command = VornicCommand(Message.WParam);
    const bool own = Message.LParam == reinterpret_cast<LPARAM>(sd->GetSkinManager());
    if (command == EK_REMOVESKIN && own) {
        // The wrapper leaves before the window is made again with its own
        // frame. The message may have come through the wrapper itself, so
        // the object lives on until the message is over.
        scroll_.Retire(WindowHandle());
        CommonWndProc(Message, sd);
        if (HandleAllocated())
            Perform(CM_RECREATEWND);
        return true;
    }
    if (command == EK_REFRESH && own) {
        CommonWndProc(Message, sd);
        scroll_.Refresh(sd);
        // Background, text and frame are painted once, when the message loop
        // (or the end of the forms' redraw lock) gets to the memo, not once
        // for every message of the skin change.
        if (ControlIsReady(this))
            RequestRedraw(this, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        return true;
    }
    return Inherited::SkinCommand(Message);
}

bool TsMemo::SkinnedWndProc(TMessage &Message)
{
    if (Message.Msg == WM_ERASEBKGND) {
        // The standard window paints its background with its text.
        Message.Result = 1;
        return true;
    }
    if (Message.Msg != WM_PAINT)
        return false;
    TsCommonData *sd = SkinData();
    sd->FUpdating = sd->GetUpdating();
    // A DC the message brought is painted into as the standard window
    // paints; nothing is drawn while held.
    if (Message.WParam)
        return sd->FUpdating;
    if (sd->FUpdating) {
        // Held: the update region is validated, nothing is drawn.
        PAINTSTRUCT ps;
        BeginPaint(WindowHandle(), &ps);
        EndPaint(WindowHandle(), &ps);
    } else {
        // The background and the text go on the screen in one copy.
        edit_detail::PaintClientInOneCopy(WindowHandle(), nullptr);
    }
    Message.Result = 0;
    return true;
}

void TsMemo::SkinnedFollowUp(TMessage &Message)
{
    TsCommonData *sd = SkinData();
    switch (Message.Msg) {
    case SM_VORNICCMD:
        if (VornicCommand(Message.WParam) == EK_SETFORCEREPAINT && sd->ForceRepaint)
            PrepareCache(sd, WindowHandle(), false);
        break;
    case WM_SETFONT:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED: sd->Invalidate(); break;
    case CM_TEXTCHANGED:
    case CM_CHANGED:
        scroll_.ShowBars();
        break;
    case CM_SHOWINGCHANGED: scroll_.Refresh(sd); break;
    case EM_SETSEL: OnScrollCaret(this); break;
    case WM_VSCROLL: OnVScroll(this); break;
    default: break;
    }
}

namespace {
const auto registeredTsMemo = RegisterSkinnedClass<TsMemo, TMemo, spSkinData | spDisabledKind>("TsMemo")
                                  .Object("BoundLabel", &TsMemo::BoundLabel, nullptr)
                                  .Event("OnScrollCaret", &TsMemo::OnScrollCaret)
                                  .Event("OnVScroll", &TsMemo::OnVScroll);
} // namespace
