#include "sTreeView.h"

#include "TypInfo.h"
#include "ekSBUtils.h"
#include "sSkinManager.h"
#include "sPublished.h"

namespace {
constexpr int TreeViewCategory = 96;

} // namespace

TsTreeView::TsTreeView(TComponent *AOwner) : Inherited(AOwner, TreeViewCategory, "EDIT") {}

TsTreeView::~TsTreeView() = default;

void TsTreeView::WndProc(TMessage &Message)
{
    scroll_.Dispatch([&] { Inherited::WndProc(Message); });
}

void TsTreeView::Loaded()
{
    Inherited::Loaded();
    if (SkinData()->Skinned())
        TakeColors();
    RefreshScrolls();
}

void TsTreeView::TakeColors()
{
    SkinData()->TakeSectionColors();
    // The wrapper fills the background in the section's hot colour: the
    // tree's own painting of its rows and text follows it.
    if (scroll_.Wnd && !scroll_.Wnd->Destroyed && HandleAllocated())
        scroll_.Wnd->SetSkinParams();
}

void TsTreeView::RefreshScrolls()
{
    if (scroll_.Refresh(SkinData()))
        TakeColors();
}

bool TsTreeView::SkinCommand(TMessage &Message)
{
    switch (VornicCommand(Message.WParam)) {
    case EK_NEWSKIN:
    case EK_REMOVESKIN:
    case EK_REFRESH: {
        auto redraw = [this] {
            if (HandleAllocated())
                RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        };
        return WrappedSkinNews(this, Message, scroll_, redraw, [&] {
            RefreshScrolls();
            TakeColors();
            redraw();
        });
    }
    default:
        return Inherited::SkinCommand(Message);
    }
}

bool TsTreeView::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_MOVE:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        // The wrapper paints the frame from a fresh cache.
        SkinData()->BGChanged = true;
        break;
    default:
        break;
    }
    return false;
}

void TsTreeView::SkinnedFollowUp(TMessage &Message)
{
    switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
        RefreshScrolls();
        break;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
        // A colour or font given to the tree sets its native background and
        // text colours again; the wrapper's stay in force while it paints
        // the background.
        if (scroll_.Wnd && !scroll_.Wnd->Destroyed && !SkinData()->CustomColor())
            scroll_.Wnd->SetSkinParams();
        break;
    default:
        break;
    }
}

namespace {
const auto registeredTsTreeView = RegisterSkinnedClass<TsTreeView, TTreeView>("TsTreeView")
                                      .Object("BoundLabel", &TsTreeView::BoundLabel, nullptr);
} // namespace
