// sContainerControl: the container half of the skinned-control pattern, for
// the skinned controls that hold other controls (group boxes, panels, scroll
// boxes, radio groups, page and tab controls, tool and status bars).
//
// A container does for its children what a skinned form does for its own:
//  - it passes the skin news (EK_NEWSKIN, EK_REMOVESKIN, EK_REFRESH, from
//    whichever manager) on to every control below it once it has handled
//    them itself;
//  - it answers a child's EK_GETCACHE with its cached face and the place of
//    its client area in it (ChildCacheOffset), and EK_ISUPDATING with
//    whether its face is stale or held;
//  - it copies its face to the window around its child windows, paints its
//    windowless children onto it, and, after a paint on screen, tells its
//    windowed children EK_PARENTUPDATED (a child that found its parent
//    updating waits for that before it paints).
// A container derived from it adds its own face (PaintFace, PaintContent)
// as any painted control does.
#pragma once
#include "sPaintedControl.h"
#include "sVclUtils_Painting.h"

template <class TBase> class TsContainerControl : public TsPaintedControl<TBase> {
    using Inherited = TsPaintedControl<TBase>;

public:
    using Inherited::Inherited;

protected:
    // Where the client area (and so the children's coordinates) starts in
    // the cached face: (0, 0) unless the control says otherwise (a border
    // drawn outside the client area).
    virtual TPoint ChildCacheOffset() { return TPoint(0, 0); }
    // Whether the cache's corners are blended over the parent again as the
    // face goes to the window.
    virtual bool CopyUpdatesCorners() { return true; }
    bool DimsWhenDisabled() override { return false; }

    bool SkinCommand(TMessage &Message) override
    {
        switch (VornicCommand(Message.WParam)) {
        case EK_NEWSKIN:
        case EK_REMOVESKIN:
        case EK_REFRESH:
            Inherited::SkinCommand(Message);
            RelaySkinNews(this, Message);
            return true;
        default:
            return Inherited::SkinCommand(Message);
        }
    }

    bool SkinnedWndProc(TMessage &Message) override
    {
        TsCommonData *sd = this->SkinData();
        switch (Message.Msg) {
        case SM_VORNICCMD:
            switch (VornicCommand(Message.WParam)) {
            case EK_GETCACHE:
                CommonWndProc(Message, sd);
                OffsetChildCache(sd, ChildCacheOffset());
                return true;
            case EK_ISUPDATING:
                Message.LParam = Message.Result = sd->BGChanged || sd->GetUpdating() ? 1 : 0;
                return true;
            case EK_SETFORCEREPAINT:
                CommonWndProc(Message, sd);
                if (sd->ForceRepaint)
                    this->PrepareCache();
                return true;
            default:
                return Inherited::SkinnedWndProc(Message);
            }
        case WM_ERASEBKGND:
            // The paint covers the whole client area.
            Message.Result = 1;
            return true;
        case CM_TEXTCHANGED:
            sd->Invalidate();
            return true;
        case CM_VISIBLECHANGED:
        case WM_WINDOWPOSCHANGED:
            sd->BGChanged = true;
            return false;
        default:
            return Inherited::SkinnedWndProc(Message);
        }
    }

    void SkinnedFollowUp(TMessage &Message) override
    {
        switch (Message.Msg) {
        case CM_ENABLEDCHANGED:
        case WM_SETFONT:
            this->SkinData()->Invalidate();
            break;
        default:
            Inherited::SkinnedFollowUp(Message);
            break;
        }
    }

    void CopyFace(HDC DC, const TFacePaint &Paint) override
    {
        const TRect whole(0, 0, this->Width(), this->Height());
        PaintFaceWithChildren(this, this->SkinData(), whole, whole, DC, TPoint(0, 0), CopyUpdatesCorners(),
                              Paint.Rebuilt, !Paint.Printed);
    }
};
