// The skinned page control: pages selected by clicks and keys (CanChange may
// refuse), tabs in every position with images and close buttons, a sheet
// closed from its button, sheets hidden and shown, hot tracking, a skinned
// scroller when the tabs overflow, the unskinned close buttons, a page
// control read from and written to a form description, a paint into a
// device context it is given, and the focus frame of a hot side tab.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

#include "FormReader.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "TabsTestSupport.h"
#include "sConst.h"
#include "sMessages.h"
#include "sPageControl.h"
#include "sSkinManager.h"
#include "sUpDown.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

using namespace tabs;

namespace {

constexpr TColor ImageColor = 0x20A020;

// Stands in for the magnifier, which is told of every frame a show
// animation draws: reads what the frame shows at At of the snapshot window.
class TFrameProbe : public TForm {
public:
    DECLARE_CLASSNAME(TFrameProbe)
    explicit TFrameProbe(TPoint P) : TForm(nullptr, 0), At(P) { HandleNeeded(); }
    void WndProc(TMessage &Message) override
    {
        if (IsVornicCommand(Message, EK_REFRESH) && ow && ow->HandleAllocated()) {
            HDC dc = GetWindowDC(ow->WindowHandle());
            Frames.push_back(static_cast<TColor>(GetPixel(dc, At.X, At.Y)));
            ReleaseDC(ow->WindowHandle(), dc);
            return;
        }
        TForm::WndProc(Message);
    }
    TPoint At;
    std::vector<TColor> Frames;
};

// Whether every channel of C lies strictly between those of A and B.
bool Between(TColor C, TColor A, TColor B)
{
    for (int shift : {0, 8, 16}) {
        const int c = (C >> shift) & 0xFF, a = (A >> shift) & 0xFF, b = (B >> shift) & 0xFF;
        if (a != b && !(c > std::min(a, b) && c < std::max(a, b)))
            return false;
    }
    return true;
}

// Whether C differs from A by at most one step in each channel.
bool Near(TColor C, TColor A)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((C >> shift) & 0xFF) - int((A >> shift) & 0xFF)) > 1)
            return false;
    return true;
}

// The pixels of R that show neither a tab's face or frame nor a close
// glyph: the caption and the image.
int ContentPixels(TBitmap *Bmp, const TRect &R)
{
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) {
            const TColor c = PixelColor(Bmp, x, y);
            n += c != TabFace[0] && c != TabFace[1] && c != TabFace[2] && c != TabFrame && c != CloseGlyph[0] &&
                 c != CloseGlyph[1] && c != CloseGlyph[2] && c != PageColor && c != FormColor;
        }
    return n;
}

class PageControl : public TabsSuite {
protected:
    TsPageControl *Make(int Pages, int W = 380, int H = 220)
    {
        auto *pc = Add<TsPageControl>(10, 10, W, H);
        for (int i = 0; i < Pages; ++i) {
            auto *sheet = new TsTabSheet(form_.get());
            sheet->AfterConstruction();
            sheet->SetCaption("Page " + std::to_string(i));
            sheet->SetPageControl(pc);
            sheet->SetImageIndex(i % 2);
        }
        pc->SetActivePageIndex(0);
        return pc;
    }
    TImageList *Images()
    {
        auto *list = new TImageList(form_.get());
        list->SetSize(12, 12);
        auto bmp = MakeBmp(12, 12);
        FillColor(bmp.get(), ImageColor);
        list->AddMasked(bmp.get(), clNone);
        list->AddMasked(bmp.get(), clNone);
        return list;
    }
    TPoint TabMiddle(TsPageControl *PC, int Page)
    {
        const TRect r = PC->TabRect(PC->Pages(Page)->TabIndex());
        return TPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    }
public:
    bool allow_ = true;
    void Changing(TObject *, bool &AllowChange) { AllowChange = allow_; }
    TekCloseAction action_ = ekaFree;
    int closeAsked_ = -1;
    void CloseBtnClick(TComponent *, int TabIndex, bool &, TekCloseAction &Action)
    {
        closeAsked_ = TabIndex;
        Action = action_;
    }
};

TEST_F(PageControl, PagesAreSelectedByClicksAndKeysUnlessChangingRefuses)
{
    TsPageControl *pc = Make(4);
    pc->OnChanging = TTabChangingEvent(this, &PageControl::Changing);
    Settle();
    const TPoint p = TabMiddle(pc, 2);
    MouseClick(pc, p.X, p.Y);
    ASSERT_TRUE(PumpUntil([&] { return pc->ActivePageIndex() == 2; }));
    EXPECT_TRUE(pc->Pages(2)->Visible());
    EXPECT_FALSE(pc->Pages(0)->Visible());

    pc->SetFocus();
    KeyPress(VK_TAB, false, true);
    ASSERT_TRUE(PumpUntil([&] { return pc->ActivePageIndex() == 3; }));
    KeyPress(VK_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return pc->ActivePageIndex() == 2; }));

    allow_ = false;
    const TPoint q = TabMiddle(pc, 0);
    MouseClick(pc, q.X, q.Y);
    KeyPress(VK_TAB, false, true);
    PumpFor(50);
    EXPECT_EQ(pc->ActivePageIndex(), 2);

    // The face follows: the selected tab in its colour, the page in its own.
    Settle();
    auto shot = ClientBmp(pc->WindowHandle());
    const TRect sel = pc->TabRect(pc->Pages(2)->TabIndex());
    EXPECT_EQ(MainColor(shot.get(), TRect(sel.Left + 3, sel.Top + 1, sel.Right - 3, sel.Top + 3)), TabFace[2]);
    const TRect other = pc->TabRect(pc->Pages(0)->TabIndex());
    EXPECT_EQ(MainColor(shot.get(), TRect(other.Left + 3, other.Top + 3, other.Right - 3, other.Top + 5)),
              TabFace[0]);
    // The sheet shows the page control's page face.
    auto sheet = ClientBmp(pc->ActivePage()->WindowHandle());
    EXPECT_EQ(MainColor(sheet.get(), TRect(0, 0, sheet->Width(), sheet->Height())), PageColor);
}

TEST_F(PageControl, EveryTabPositionWithImagesAndCloseButtons)
{
    TImageList *images = Images();
    for (TTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
        SCOPED_TRACE(static_cast<int>(position));
        TsPageControl *pc = Make(3);
        pc->SetImages(images);
        pc->SetTabPosition(position);
        pc->SetShowCloseBtns(true);
        pc->SetActivePageIndex(1);
        Settle();
        auto shot = ClientBmp(pc->WindowHandle());
        for (int i = 0; i < 3; ++i) {
            const TRect btn = pc->BtnRect(i);
            ASSERT_EQ(btn.Width(), CloseSize) << "page " << i;
            // Whole, but where the selected tab, grown over its neighbours, covers it.
            const TRect selected = pc->SkinTabRect(pc->ActivePage()->TabIndex(), true);
            int visible = 0;
            for (int y = btn.Top; y < btn.Bottom; ++y)
                for (int x = btn.Left; x < btn.Right; ++x)
                    visible += i == 1 || !selected.Contains(TPoint(x, y));
            EXPECT_EQ(CountIn(shot.get(), btn, CloseGlyph[0]), visible) << "page " << i;
            const TRect tab = pc->SkinTabRect(pc->Pages(i)->TabIndex(), i == 1);
            EXPECT_GT(CountIn(shot.get(), tab, ImageColor), 0) << "page " << i << " shows its image";
            EXPECT_GT(CountIn(shot.get(), tab, TabFace[i == 1 ? 2 : 0]), 0) << "page " << i;
        }
        const TRect page = pc->PageRect();
        EXPECT_EQ(MainColor(shot.get(), Inner(page, 4)), PageColor);
        EXPECT_EQ(pc->Scroller(), nullptr);
        static const char *const names[] = {"top", "bottom", "left", "right"};
        SavePicture(std::string("pagecontrol_") + names[position]);
        delete pc;
    }
}

TEST_F(PageControl, ASheetIsClosedFromItsButtonAsTheHandlerSays)
{
    TsPageControl *pc = Make(3);
    pc->SetShowCloseBtns(true);
    pc->OnCloseBtnClick = TekCloseBtnClick(this, &PageControl::CloseBtnClick);
    Settle();
    auto middle = [&](int Page) {
        const TRect b = pc->BtnRect(Page);
        return TPoint(b.Left + b.Width() / 2, b.Top + b.Height() / 2);
    };
    // A press on one button and a release on another close nothing.
    TPoint a = middle(2), b = middle(1);
    MouseMoveTo(pc, a.X, a.Y);
    MouseLeft(true);
    PumpFor(20);
    EXPECT_EQ(pc->ActivePageIndex(), 0) << "a press on a close button does not select its tab";
    MouseMoveTo(pc, b.X, b.Y);
    MouseLeft(false);
    PumpFor(30);
    EXPECT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(closeAsked_, -1);

    // Hide: the tab goes, the sheet stays.
    action_ = ekaHide;
    MouseClick(pc, b.X, b.Y);
    ASSERT_TRUE(PumpUntil([&] { return !pc->Pages(1)->TabVisible(); }));
    EXPECT_EQ(closeAsked_, 1);
    EXPECT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(pc->Tabs()->Count(), 2);

    // Free (the default): the sheet goes.
    action_ = ekaFree;
    Settle();
    a = middle(2);
    MouseClick(pc, a.X, a.Y);
    ASSERT_TRUE(PumpUntil([&] { return pc->PageCount() == 2; }));
    EXPECT_EQ(pc->Tabs()->Count(), 1);

    // Shown again, the hidden sheet gets its tab back.
    pc->Pages(1)->SetTabVisible(true);
    Settle();
    EXPECT_EQ(pc->Tabs()->Count(), 2);
    EXPECT_EQ(pc->Tabs()->Strings(1), "Page 1");
}

TEST_F(PageControl, HotTrackingLightsTheTabUnderTheMouse)
{
    TsPageControl *pc = Make(3);
    pc->SetHotTrack(true);
    Settle();
    const TPoint p = TabMiddle(pc, 2);
    MouseMoveTo(pc, p.X, p.Y);
    ASSERT_TRUE(PumpUntil([&] { return pc->HotTab() == 2; }));
    PumpFor(20);
    auto shot = ClientBmp(pc->WindowHandle());
    const TRect r = pc->TabRect(pc->Pages(2)->TabIndex());
    EXPECT_EQ(MainColor(shot.get(), TRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Top + 5)), TabFace[1]);
    // The selected tab never becomes hot.
    const TPoint q = TabMiddle(pc, 0);
    MouseMoveTo(pc, q.X, q.Y);
    ASSERT_TRUE(PumpUntil([&] { return pc->HotTab() == -1; }));
    shot = ClientBmp(pc->WindowHandle());
    EXPECT_EQ(MainColor(shot.get(), TRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Top + 5)), TabFace[0]);
}

TEST_F(PageControl, OverflowingTabsGetTheSkinnedScroller)
{
    TsPageControl *pc = Make(12, 260, 140);
    Settle();
    TsUpDown *u = pc->Scroller();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->ButtonSkin(), "BUTTON") << "the skin has no UPDOWNBTN";
    const int before = pc->TabRect(0).Left;
    MouseClick(u, u->Width() * 3 / 4, u->Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return pc->TabRect(0).Left < before; }));
    SavePicture("pagecontrol_scroller");
    // Left and right tabs never get one.
    pc->SetTabPosition(tpLeft);
    Settle();
    EXPECT_EQ(pc->Scroller(), nullptr);
}

TEST_F(PageControl, UnskinnedCloseButtonsSitOnTheVisibleTabsOnly)
{
    TsPageControl *pc = Make(3);
    pc->SkinData()->SetSkinSection("NOSUCHSECTION");
    pc->SetShowCloseBtns(true);
    Settle();
    auto buttons = [&] {
        int n = 0;
        for (int i = 0; i < pc->ControlCount(); ++i)
            if (auto *b = dynamic_cast<TsTabBtn *>(pc->Controls(i)); b && b->Visible())
                ++n;
        return n;
    };
    EXPECT_EQ(buttons(), 3);
    pc->Pages(2)->SetTabVisible(false);
    PumpFor(20);
    EXPECT_EQ(buttons(), 2) << "a hidden sheet keeps no close button";
    pc->Pages(2)->SetTabVisible(true);
    PumpFor(20);
    EXPECT_EQ(buttons(), 3);
}

TEST_F(PageControl, ATabShowsItsPagesHint)
{
    TsPageControl *pc = Make(2);
    pc->Pages(1)->SetHint("The second page");
    pc->SetHint("The control");
    Settle();
    THintInfo info;
    info.HintStr = pc->Hint();
    info.CursorPos = TabMiddle(pc, 1);
    pc->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, "The second page");
    THintInfo page;
    page.HintStr = pc->Hint();
    page.CursorPos = TPoint(pc->Width() / 2, pc->Height() - 10);
    pc->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&page));
    EXPECT_EQ(page.HintStr, "The control") << "away from the tabs the control's own hint stands";
}

TEST_F(PageControl, APageChangeFadesTheNewFaceInWhenTheSkinSaysSo)
{
    TsPageControl *pc = Make(3);
    pc->OnChanging = TTabChangingEvent(this, &PageControl::Changing);
    Settle();
    // A point of tab 1 that turns from the normal face to the selected one.
    const TRect t = pc->TabRect(pc->Pages(1)->TabIndex());
    TFrameProbe probe(TPoint(t.Left + 3, t.Top + 3));
    TekPageChange *fade = manager_->AnimEffects()->PageChange();
    fade->SetActive(true);
    fade->SetTime(64);
    ekMagnForm = &probe;
    struct TRestore {
        TekPageChange *Fade;
        ~TRestore()
        {
            ekMagnForm = nullptr;
            Fade->SetActive(false);
            Fade->SetTime(0);
        }
    } restore{fade};

    const TPoint p = TabMiddle(pc, 1);
    MouseClick(pc, p.X, p.Y);
    ASSERT_TRUE(PumpUntil([&] { return pc->ActivePageIndex() == 1; }));
    EXPECT_EQ(ow, nullptr) << "the snapshot window is gone";
    EXPECT_EQ(ekSrcBmp, nullptr);
    EXPECT_TRUE(IsWindowVisible(pc->WindowHandle())) << "the control draws again";
    // 64 ms: nine frames from the old face down to the new, then the new face.
    ASSERT_EQ(probe.Frames.size(), 10u);
    EXPECT_TRUE(Near(probe.Frames.front(), TabFace[0])) << std::hex << probe.Frames.front();
    EXPECT_TRUE(Between(probe.Frames[4], TabFace[0], TabFace[2])) << std::hex << probe.Frames[4];
    EXPECT_EQ(probe.Frames.back(), TabFace[2]);
    PumpFor(20);
    auto shot = ClientBmp(pc->WindowHandle());
    EXPECT_EQ(PixelColor(shot.get(), t.Left + 3, t.Top + 3), TabFace[2]);
    auto sheet = ClientBmp(pc->ActivePage()->WindowHandle());
    EXPECT_EQ(MainColor(sheet.get(), TRect(0, 0, sheet->Width(), sheet->Height())), PageColor);

    // A refused change ends the prepared fade at once: no frames, nothing left over.
    probe.Frames.clear();
    allow_ = false;
    const TPoint q = TabMiddle(pc, 2);
    MouseClick(pc, q.X, q.Y);
    PumpFor(50);
    EXPECT_EQ(pc->ActivePageIndex(), 1);
    EXPECT_TRUE(probe.Frames.empty());
    EXPECT_EQ(ow, nullptr);
    EXPECT_EQ(ekSrcBmp, nullptr);
    EXPECT_TRUE(IsWindowVisible(pc->WindowHandle()));
    EXPECT_EQ(FindWindowA("TOutputWindow", nullptr), nullptr);
}

// A change of the tabs alone (another tab selected, the focus) composes the
// strip again over the page frame kept from the last whole build: the face
// is the one a whole build makes, and the page frame is not painted again.
TEST_F(PageControl, AChangeOfTheTabsAloneMakesTheFaceAWholeBuildMakes)
{
    for (TTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
        SCOPED_TRACE(static_cast<int>(position));
        TsPageControl *pc = Make(8, 300, 220);
        pc->SetMultiLine(true);
        pc->SetTabPosition(position);
        pc->SetShowCloseBtns(true);
        Settle();
        pc->SetFocus();
        PumpFor(20);
        ASSERT_GT(pc->RowCount(), 1);
        TBitmap *cache = pc->SkinData()->FCacheBmp.get();
        ASSERT_TRUE(cache);
        // A mark in the middle of the page frame: a whole build paints over it.
        constexpr TColor Mark = 0x123456;
        const TRect page = pc->PageRect();
        const TPoint mark(page.Left + page.Width() / 2, page.Top + page.Height() / 2);
        cache->Canvas()->SetPixel(mark.X, mark.Y, Mark);
        for (int target : {6, 1, 2}) {
            const TPoint p = TabMiddle(pc, target);
            MouseClick(pc, p.X, p.Y);
            ASSERT_TRUE(PumpUntil([&] { return pc->ActivePageIndex() == target; }));
            PumpFor(20);
        }
        pc->ActivePage()->SetFocus(); // the focus leaves the control
        PumpFor(20);
        ASSERT_EQ(PixelColor(cache, mark.X, mark.Y), Mark) << "the page frame was kept";
        auto strip = MakeBmp(cache->Width(), cache->Height());
        BitBlt(strip->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
               SRCCOPY);
        pc->SkinData()->BGChanged = true;
        RedrawWindow(pc->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_NE(PixelColor(cache, mark.X, mark.Y), Mark) << "a whole build";
        strip->Canvas()->SetPixel(mark.X, mark.Y, PixelColor(cache, mark.X, mark.Y));
        int differ = 0;
        const std::size_t row = std::size_t(cache->Width()) * 3;
        for (int y = 0; y < cache->Height(); ++y)
            differ += std::memcmp(cache->ScanLine(y), strip->ScanLine(y), row) != 0;
        EXPECT_EQ(differ, 0) << "rows that differ";
        delete pc;
    }
}

// A WM_PAINT that brings a device context (LParam 1) paints the control
// into it as the window shows it: strip, tabs, page frame and open page.
TEST_F(PageControl, APaintMessageWithADeviceContextPaintsIntoIt)
{
    TsPageControl *pc = Make(3);
    pc->SetActivePageIndex(1);
    Settle();
    auto screen = ClientBmp(pc->WindowHandle());
    auto painted = MakeBmp(screen->Width(), screen->Height());
    FillColor(painted.get(), clFuchsia);
    SendMessageA(pc->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(painted->Canvas()->Handle()), 1);
    int differing = 0;
    for (int y = 0; y < screen->Height(); ++y)
        for (int x = 0; x < screen->Width(); ++x)
            differing += PixelColor(painted.get(), x, y) != PixelColor(screen.get(), x, y);
    EXPECT_EQ(differing, 0);
    const TRect page = pc->PageRect();
    EXPECT_EQ(MainColor(painted.get(), Inner(page, 4)), PageColor);
}

// A side tab under the mouse of a focused page control shows the focus
// frame, as the selected tab does; unfocused, it shows none.
TEST_F(PageControl, AHotSideTabOfAFocusedControlShowsTheFocusFrame)
{
    auto *other = Add<TButton>(10, 300, 80, 24);
    for (TTabPosition position : {tpLeft, tpRight}) {
        SCOPED_TRACE(static_cast<int>(position));
        TsPageControl *pc = Make(3);
        pc->SetHotTrack(true);
        pc->SetTabPosition(position);
        Settle();
        other->SetFocus();
        PumpFor(20);
        const TPoint p = TabMiddle(pc, 2);
        MouseMoveTo(pc, p.X, p.Y);
        ASSERT_TRUE(PumpUntil([&] { return pc->HotTab() == 2; }));
        PumpFor(20);
        const TRect r = pc->SkinTabRect(pc->Pages(2)->TabIndex(), false);
        auto unfocused = ClientBmp(pc->WindowHandle());
        EXPECT_EQ(MainColor(unfocused.get(), Inner(r, 3)), TabFace[1]);
        pc->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return pc->Focused(); }));
        PumpFor(20);
        ASSERT_EQ(pc->HotTab(), 2);
        auto focused = ClientBmp(pc->WindowHandle());
        int frame = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                frame += PixelColor(focused.get(), x, y) != PixelColor(unfocused.get(), x, y);
        EXPECT_GT(frame, 20) << "the dotted frame";
        delete pc;
    }
}

TEST_F(PageControl, ASheetIsTexturedAsThePageFaceUnderIt)
{
    TsPageControl *pc = Make(2);
    Settle();
    TWinControl *sheet = pc->ActivePage();
    EXPECT_FALSE(GetBoolMsg(sheet, EK_ISTEXTURED)) << "a plain page face";
    pc->SkinData()->SetSkinSection("PAGESHADED");
    Settle();
    EXPECT_TRUE(GetBoolMsg(sheet, EK_ISTEXTURED)) << "a page face with a gradient";
}

TEST_F(PageControl, ASideTabsCloseButtonLeavesItsCaptionWhole)
{
    for (TTabPosition position : {tpLeft, tpRight}) {
        SCOPED_TRACE(static_cast<int>(position));
        auto make = [&](bool Buttons) {
            // One column of tabs: each as long as its caption needs.
            TsPageControl *pc = Make(3, 200, 330);
            pc->SetTabPosition(position);
            for (int i = 0; i < 3; ++i)
                pc->Pages(i)->SetCaption("Long caption " + std::to_string(i));
            pc->SetShowCloseBtns(Buttons);
            pc->SetActivePageIndex(1);
            return pc;
        };
        TsPageControl *plain = make(false);
        Settle();
        auto plainShot = ClientBmp(plain->WindowHandle());
        std::vector<int> whole;
        for (int i = 0; i < 3; ++i)
            whole.push_back(ContentPixels(plainShot.get(), plain->SkinTabRect(plain->Pages(i)->TabIndex(), i == 1)));
        delete plain;

        TsPageControl *pc = make(true);
        Settle();
        ASSERT_EQ(pc->RowCount(), 1);
        auto shot = ClientBmp(pc->WindowHandle());
        SavePicture(std::string("pagecontrol_closebtns_") + (position == tpLeft ? "left" : "right"));
        for (int i = 0; i < 3; ++i) {
            const TRect tab = pc->SkinTabRect(pc->Pages(i)->TabIndex(), i == 1);
            const TRect btn = pc->BtnRect(i);
            ASSERT_FALSE(btn.IsEmpty()) << "page " << i;
            // The tab grew by the button: the caption shows as whole as without one.
            EXPECT_EQ(ContentPixels(shot.get(), tab), whole[i]) << "page " << i;
            EXPECT_GT(whole[i], 0) << "page " << i;
            // And nothing of it lies under the button or beside it.
            const TRect band(tab.Left, btn.Top - 1, tab.Right, btn.Bottom + 1);
            EXPECT_EQ(ContentPixels(shot.get(), band), 0) << "page " << i;
        }
        delete pc;
    }
}

const char PagesForm[] = "object Form1: TForm\n"
                         "  object Pages: TsPageControl\n"
                         "    Left = 8\n"
                         "    Top = 8\n"
                         "    Width = 300\n"
                         "    Height = 180\n"
                         "    ActivePage = Second\n"
                         "    TabPosition = tpBottom\n"
                         "    ShowCloseBtns = True\n"
                         "    object First: TsTabSheet\n"
                         "      Caption = 'First'\n"
                         "      UseCloseBtn = False\n"
                         "    end\n"
                         "    object Second: TsTabSheet\n"
                         "      Caption = 'Second'\n"
                         "      TabSkin = 'BUTTON'\n"
                         "      ImageIndex = 1\n"
                         "    end\n"
                         "  end\n"
                         "end\n";

TEST_F(PageControl, ReadFromAFormDescriptionAndWrittenBack)
{
    ReadComponentText(form_.get(), PagesForm);
    auto *pc = dynamic_cast<TsPageControl *>(form_->FindComponent("Pages"));
    ASSERT_TRUE(pc);
    Settle();
    ASSERT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(pc->ActivePage(), form_->FindComponent("Second"));
    EXPECT_EQ(pc->TabPosition(), tpBottom);
    EXPECT_TRUE(pc->ShowCloseBtns());
    auto *first = dynamic_cast<TsTabSheet *>(pc->Pages(0));
    auto *second = dynamic_cast<TsTabSheet *>(pc->Pages(1));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->UseCloseBtn());
    EXPECT_EQ(second->TabSkin(), "BUTTON");
    EXPECT_EQ(pc->Tabs()->Strings(1), "Second");
    EXPECT_TRUE(pc->BtnRect(0).IsEmpty()) << "the first sheet wants no close button";
    EXPECT_FALSE(pc->BtnRect(1).IsEmpty());

    const String written = WriteComponentText(form_.get());
    EXPECT_NE(written.find("object Second: TsTabSheet"), String::npos) << written;
    EXPECT_NE(written.find("ActivePage = Second"), String::npos) << written;
    EXPECT_NE(written.find("UseCloseBtn = False"), String::npos) << written;
    EXPECT_NE(written.find("TabSkin = 'BUTTON'"), String::npos) << written;
    EXPECT_EQ(written.find("UseCloseBtn = True"), String::npos) << "defaults are not written";
}

} // namespace
