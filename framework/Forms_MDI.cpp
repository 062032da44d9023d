// Forms: MDI frames and children (the children of a frame, the merged menu of
// the active child, and the keys the MDI client translates).
#include "Forms.h"
#include "Menus.h"

// -- MDI

int TCustomForm::MDIChildCount() const
{
    int n = 0;
    if (clientHandle_ && Screen)
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TCustomForm *f = Screen->Forms(i);
            if (f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->WindowHandle()) == clientHandle_)
                ++n;
        }
    return n;
}

TCustomForm *TCustomForm::MDIChildren(int Index) const
{
    if (clientHandle_ && Screen)
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TCustomForm *f = Screen->Forms(i);
            if (f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->WindowHandle()) == clientHandle_) {
                if (Index == 0)
                    return f;
                --Index;
            }
        }
    throw EListError("MDI child index out of bounds");
}

TCustomForm *TCustomForm::ActiveMDIChild() const
{
    if (!clientHandle_)
        return nullptr;
    auto *wnd = reinterpret_cast<HWND>(SendMessageA(clientHandle_, WM_MDIGETACTIVE, 0, 0));
    return dynamic_cast<TCustomForm *>(FindControl(wnd));
}

void TCustomForm::MDIChildMenuEvent(TMessage &Message)
{
    // The frame's bar shows this child's menu while it is the active
    // maximized child.
    HWND client = handle_ ? GetParent(handle_) : nullptr;
    auto *frame = client ? dynamic_cast<TCustomForm *>(FindControl(GetParent(client))) : nullptr;
    if (Message.Msg == WM_DESTROY && frame && menu_ && frame->Menu() && frame->Menu()->Merged() == menu_)
        frame->Menu()->Merge(nullptr);
    TWinControl::Dispatch(Message);
    if (Message.Msg != WM_DESTROY)
        UpdateMDIMenuMerge(frame);
}

bool TApplication::IsMDIMsg(MSG &Msg)
{
    if (!mainForm_ || mainForm_->FormStyle() != fsMDIForm || !mainForm_->ClientHandle())
        return false;
    if (!mainForm_->ActiveMDIChild())
        return false;
    return TranslateMDISysAccel(mainForm_->ClientHandle(), &Msg) != FALSE;
}
