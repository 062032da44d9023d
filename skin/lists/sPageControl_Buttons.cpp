// sPageControl: the mouse over the skinned page control (hot tabs, the tab
// close buttons pressed and released) and the close buttons themselves.
#include "sPageControl.h"
#include <algorithm>
#include <utility>
#include "Forms.h"
#include "TypInfo.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sMessages.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sUpDown.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"


// ---- the mouse: hot tabs and close buttons

bool TsPageControl::MouseMove(TPoint P)
{
    // Tab states are 0 plain, 1 lit and 2 selected; button states are 0 idle, 1 under the mouse
    // and 2 pressed. RepaintTab, ComposeTab and PaintButton take the same numbers.
    const bool tracking = HotTrack() || Style() != tsTabs;
    const bool buttons = showCloseBtns_ && closeBtnIndex_ >= 0;
    if (!tracking && !buttons)
        return false;
    const int active = ActivePageIndex();
    int page = -1, tabState = 0, btnState = 0;
    // The selected tab's button is tested apart from the strip, so it still reacts where it lies
    // outside TabsRect.
    if (TabsRect().Contains(P) || (active >= 0 && BtnRect(active).Contains(P))) {
        const int t = GetTabUnderMouse(P);
        if (t >= 0) {
            btnState = buttons && BtnRect(t).Contains(P) ? (pressedBtn_ == t ? 2 : 1) : 0;
            if (t == active) {
                // The selected tab looks the same hot or not, so it is tracked only for the sake
                // of its close button; without buttons page stays -1.
                if (buttons) {
                    page = t;
                    tabState = 2;
                }
            } else {
                page = t;
                tabState = tracking ? 1 : 0;
            }
        }
    }
    // Moves that change neither tab nor states end here, so a tab is not composed again for every
    // pixel the mouse travels.
    if (page == hotTab_ && tabState == hotTabState_ && btnState == hotBtnState_)
        return false;
    const int old = hotTab_;
    hotTab_ = page;
    hotTabState_ = tabState;
    hotBtnState_ = btnState;
    // The tab left behind goes back to its resting look. Its index is checked against PageCount
    // because pages may have gone since it was stored.
    if (old >= 0 && old != page && old < PageCount())
        RepaintTab(old, old == active ? 2 : 0, 0);
    if (page >= 0)
        RepaintTab(page, tabState, btnState);
    return false;
}

void TsPageControl::MouseLeft()
{
    // Forgetting the press means that a button pressed before the mouse left does not close its
    // page on a later release.
    pressedBtn_ = -1;
    const int old = hotTab_;
    hotTab_ = -1;
    hotTabState_ = hotBtnState_ = 0;
    if (old >= 0 && old < PageCount())
        RepaintTab(old, old == ActivePageIndex() ? 2 : 0, 0);
}

bool TsPageControl::MouseButton(TPoint P, bool Down)
{
    if (!showCloseBtns_ || closeBtnIndex_ < 0 || Designing(this))
        return false;
    int match = -1;
    for (int i = 0; i < PageCount() && match < 0; ++i)
        if (BtnRect(i).Contains(P))
            match = i;
    // A release away from the buttons cancels the pending press; a press there leaves it alone.
    // Either way the result is false, as no button took the event.
    if (match < 0) {
        if (!Down)
            pressedBtn_ = -1;
        return false;
    }
    const int tabState = match == ActivePageIndex() ? 2 : 1;
    if (Down) {
        pressedBtn_ = match;
        hotTab_ = match;
        hotTabState_ = tabState;
        hotBtnState_ = 2;
        RepaintTab(match, tabState, 2);
        return true;
    }
    // A release closes only the button that the press went down on.
    const bool closes = pressedBtn_ == match;
    // Pressing button 2 and releasing over button 3 gives match 3 against pressedBtn_ 2: nothing
    // closes, yet the release counts as handled. The repaint has to come before ClosePage, after
    // which the index may name another page.
    pressedBtn_ = -1;
    RepaintTab(match, tabState, 1);
    if (closes)
        ClosePage(SkinSheet(match));
    return true;
}

void TsPageControl::ClosePage(TsTabSheet *Page)
{
    if (!Page)
        return;
    // The handler may refuse through canClose or choose another action; if it changes neither, the
    // page is freed.
    bool canClose = true;
    TekCloseAction action = ekaFree;
    OnCloseBtnClick(this, Page->TabIndex(), canClose, action);
    if (!canClose)
        return;
    // The stored indices are dropped before the page goes, since the pages after it move down:
    // once page 1 is deleted, the former page 2 answers to index 1.
    hotTab_ = -1;
    hotTabState_ = hotBtnState_ = 0;
    pressedBtn_ = -1;
    // Page is dangling after the delete, so nothing below may touch it.
    if (action == ekaFree)
        delete Page;
    else
        Page->SetTabVisible(false);
    // This has the cached face built anew, and RepaintTab does nothing while it is set.
    SkinData()->BGChanged = true;
    if (HandleAllocated())
        RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// ---- close buttons

void TsPageControl::UpdateBtnData()
{
    // Cleared first, so that each early return means no button. Afterwards closeBtnIndex_ holds a
    // skin section index when closeBtnSkin_ was found, and otherwise the index of a glyph in
    // Masks.
    closeBtnIndex_ = -1;
    closeBtnWidth_ = closeBtnHeight_ = 0;
    const TsSkinManager *m = SkinData()->GetSkinManager();
    if (!m || !m->SkinData->Active)
        return;
    if (!closeBtnSkin_.empty()) {
        const int index = m->GetSkinIndex(closeBtnSkin_);
        if (index >= 0) {
            closeBtnIndex_ = index;
            closeBtnWidth_ = closeBtnHeight_ = 15;
            return;
        }
    }
    int mask = m->GetMaskIndex(m->GlobalInfoIndex, "GLOBALINFO", "SICONCLOSE");
    if (!m->IsValidImgIndex(mask))
        mask = m->GetMaskIndex(m->GlobalInfoIndex, "GLOBALINFO", "BICONCLOSE");
    if (!m->IsValidImgIndex(mask))
        return;
    const TsMaskData &glyph = m->Masks[static_cast<size_t>(mask)];
    // A glyph without a size paints no button.
    const int w = glyph.R.Width() / std::max(1, glyph.ImageCount);
    const int h = glyph.R.Height() / (glyph.MaskType + 1);
    if (w <= 0 || h <= 0)
        return;
    closeBtnIndex_ = mask;
    closeBtnWidth_ = w;
    closeBtnHeight_ = h;
}

void TsPageControl::UpdatePadding()
{
    if (!HandleAllocated() || Destroying(this))
        return;
    // Every tab grows along the strip by its close button, so that the
    // caption finds the room it had beside it (side tabs: below it).
    const bool buttons = SkinData()->Skinned(true) && showCloseBtns_ && closeBtnIndex_ >= 0;
    const bool across = TabPosition() == tpTop || TabPosition() == tpBottom;
    const int extra = buttons ? (across ? closeBtnWidth_ : closeBtnHeight_) + 2 : 0;
    // Without a change no message is sent, which spares the native control a new layout.
    if (extra == paddingExtra_)
        return;
    paddingExtra_ = extra;
    // The tabs grow by the close button (6 and 3 pixels are the native padding).
    HWND wnd = WindowHandle();
    // Padding applies to both sides of a caption, so each side gets half, rounded up: a 15 pixel
    // button gives extra 17 and a padding of 6 + 9 = 15.
    SendMessageA(wnd, TCM_SETPADDING, 0, MAKELPARAM(6 + (extra + 1) / 2, 3));
    // The size is unchanged; the message is there to make the native control lay out its tabs with
    // the new padding.
    SendMessageA(wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(), Height()));
    SkinData()->BGChanged = true;
    Invalidate();
}

void TsPageControl::FreeButtons()
{
    // The sheets let go of their buttons first, so none is left pointing at a deleted one.
    for (int i = 0; i < PageCount(); ++i)
        if (TsTabSheet *s = SkinSheet(i))
            s->closeBtn_ = nullptr;
    std::vector<TsTabBtn *> buttons;
    buttons.swap(buttons_);
    for (TsTabBtn *b : buttons)
        DropButton(b);
}

void TsPageControl::DropButton(TsTabBtn *Button)
{
    if (inClose_) {
        // Inside the click of one of them: hidden now, freed at the next arrangement.
        Button->SetVisible(false);
        // Without a page, CloseClick ignores any further click on the retired button.
        Button->Page = nullptr;
        retired_.push_back(Button);
    } else {
        delete Button;
    }
}

void TsPageControl::ArrangeButtons()
{
    // Placing a button tells the control its children changed, which would
    // arrange the buttons again.
    if (Loading(this) || Destroying(this) || arranging_)
        return;
    arranging_ = true;
    // The destructor clears the flag on every way out, exceptions included; a flag left set would
    // block all later arrangements.
    struct TDone {
        bool &Flag;
        ~TDone() { Flag = false; }
    } done{arranging_};
    if (!inClose_) {
        for (TsTabBtn *b : retired_)
            delete b;
        retired_.clear();
    }
    // Real button controls serve the unskinned look only; when skinned, the buttons are painted
    // into the tabs.
    if (!showCloseBtns_ || SkinData()->Skinned(true) || !HandleAllocated()) {
        FreeButtons();
        return;
    }
    std::vector<TsTabBtn *> kept;
    for (int i = 0; i < PageCount(); ++i) {
        TsTabSheet *sheet = SkinSheet(i);
        if (!sheet)
            continue;
        // A sheet whose tab is hidden, or that wants no button, has none.
        if (!sheet->TabVisible() || !sheet->UseCloseBtn() || sheet->TabIndex() < 0) {
            // The button is only detached here. As it does not enter kept, the loop at the end
            // drops it.
            sheet->closeBtn_ = nullptr;
            continue;
        }
        TsTabBtn *btn = sheet->closeBtn_;
        if (!btn) {
            btn = new TsTabBtn(this);
            btn->SetVisible(false);
            btn->SetBounds(0, 0, 15, 15);
            btn->OnClick = TNotifyEvent(this, &TsPageControl::CloseClick);
            btn->Page = sheet;
            // The button is on record in the sheet and in buttons_ before SetParent, which can
            // call back into the control.
            sheet->closeBtn_ = btn;
            buttons_.push_back(btn);
            btn->SetParent(this);
        }
        const TRect r = TabRect(sheet->TabIndex());
        // On left tabs the button sits at the left edge, on all others at the right, one pixel in
        // from the tab's edge.
        const int left = TabPosition() == tpLeft ? r.Left + 1 : r.Right - btn->Width() - 1;
        btn->SetBounds(left, r.Top + 1, btn->Width(), btn->Height());
        btn->SetVisible(true);
        btn->BringToFront();
        if (std::find(kept.begin(), kept.end(), btn) == kept.end())
            kept.push_back(btn);
    }
    // This also catches buttons whose sheets have been deleted, as only buttons reached through a
    // living sheet are in kept.
    for (TsTabBtn *b : buttons_)
        if (std::find(kept.begin(), kept.end(), b) == kept.end())
            DropButton(b);
    buttons_ = std::move(kept);
}

void TsPageControl::CloseClick(TObject *Sender)
{
    auto *btn = dynamic_cast<TsTabBtn *>(Sender);
    if (!btn || !btn->Page)
        return;
    // The clicked button is still running its own click, so DropButton must retire it instead of
    // deleting it. ArrangeButtons is called while the flag is set for the same reason.
    inClose_ = true;
    try {
        ClosePage(btn->Page);
        ArrangeButtons();
    } catch (...) {
        inClose_ = false;
        throw;
    }
    inClose_ = false;
}
