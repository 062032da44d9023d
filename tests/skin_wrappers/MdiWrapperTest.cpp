// The MDI client wrapper on a real MDI main form of the framework: the client
// area and its frame come from the form's cached image (standing in for what
// the form's skin provider paints), painting keeps to the update region, a
// maximized child leaves the client alone, the skinned bars follow the
// system's scroll range, and redrawing and the mouse capture around scroll
// steps behave.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include "DialogFixture.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "ekSBUtils_Mdi.h"
#include "ekUtils.h"
#include "sCommonData.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

using namespace dialogs;

namespace {

// The form image's colour at a point of the form's window.
TColor FormPatternAt(int X, int Y, int Variant)
{
    return TColor((30 + (X * 3) % 150) | ((40 + Variant * 60) << 8) | ((50 + (Y * 2) % 150) << 16));
}

void FillImage(TBitmap *Bmp, int Variant)
{
    FillWith(Bmp, [Variant](int X, int Y) { return FormPatternAt(X, Y, Variant); });
}

class MdiWrapper : public GeneratedSkinTest {
protected:
    static void SetUpTestSuite() { LoadSkin("Fern"); }
    static void TearDownTestSuite() { FreeSkin(); }

    void SetUp() override
    {
        ASSERT_TRUE(skin_ && skin_->Active());
        app_ = std::make_unique<PrivateApplication>();
        Application->CreateForm(main_);
        main_->SetFormStyle(fsMDIForm);
        main_->SetBounds(60, 60, 420, 320);
        main_->SetPosition(poDesigned);
        main_->Show();
        ASSERT_NE(main_->ClientHandle(), nullptr);
        client_ = main_->ClientHandle();
        formData_ = std::make_unique<TsCommonData>(main_, true);
        formData_->SetSkinManager(skin_);
        formData_->SetSkinSection("FORM");
        RECT r{};
        GetWindowRect(main_->Handle(), &r);
        formData_->FCacheBmp->SetSize(r.right - r.left, r.bottom - r.top);
        FillImage(formData_->FCacheBmp.get(), 0);
        answer_ = std::make_unique<TCacheAnswer>(main_, formData_->FCacheBmp.get());
        wnd_ = NewEkWnd<TekMDIWnd>(client_, nullptr, skin_, String("CHECKBOX"), true);
        wnd_->Form = main_;
        wnd_->FormSkinData = formData_.get();
        PumpFor(20);
    }

    void TearDown() override
    {
        wnd_.reset();
        answer_.reset();
        formData_.reset();
        app_.reset();
    }

    // The client window's place in the form's window, and its frame width.
    TRect ClientInForm() const
    {
        RECT form{}, client{};
        GetWindowRect(main_->Handle(), &form);
        GetWindowRect(client_, &client);
        return TRect(client.left - form.left, client.top - form.top, client.right - form.left,
                     client.bottom - form.top);
    }
    int Frame() const
    {
        POINT p{0, 0};
        ClientToScreen(client_, &p);
        RECT w{};
        GetWindowRect(client_, &w);
        return p.x - w.left;
    }
    void RedrawClient()
    {
        RedrawWindow(client_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        PumpFor(10);
    }

    std::unique_ptr<PrivateApplication> app_;
    TForm *main_ = nullptr;
    HWND client_ = nullptr;
    std::unique_ptr<TsCommonData> formData_;
    std::unique_ptr<TCacheAnswer> answer_;
    std::unique_ptr<TekMDIWnd> wnd_;
};

} // namespace

TEST_F(MdiWrapper, ClientAreaAndFrameShowTheFormImage)
{
    ASSERT_TRUE(wnd_->SkinnedWall());
    RedrawClient();
    SaveWindowPng(main_->Handle(), "mdi_client");
    const TRect place = ClientInForm();
    const int f = Frame();
    ASSERT_GE(f, 1);
    auto got = Grab(client_);
    for (const TPoint p : {TPoint(0, 0), TPoint(f - 1, 40), TPoint(f + 3, f + 3), TPoint(120, 90),
                           TPoint(place.Width() - 1, place.Height() - 1), TPoint(place.Width() - f - 2, 30)})
        EXPECT_EQ(At(got.get(), p.X, p.Y), FormPatternAt(place.Left + p.X, place.Top + p.Y, 0)) << p.X << ',' << p.Y;

    // The client window hands EK_GETCACHE on to its form.
    GlobalCacheInfo = TCacheInfo{};
    SendAMessage(client_, EK_GETCACHE, 0);
    EXPECT_TRUE(GlobalCacheInfo.Ready);
    EXPECT_EQ(GlobalCacheInfo.Bmp, formData_->FCacheBmp.get());
}

TEST_F(MdiWrapper, PaintingKeepsToTheUpdateRegion)
{
    RedrawClient();
    FillImage(formData_->FCacheBmp.get(), 2);
    RECT part{40, 40, 70, 60};
    InvalidateRect(client_, &part, TRUE);
    UpdateWindow(client_);
    PumpFor(10);
    const TRect place = ClientInForm();
    const int f = Frame();
    auto got = Grab(client_);
    // Inside the invalid part the new image shows; elsewhere the old stays.
    EXPECT_EQ(At(got.get(), f + 50, f + 50), FormPatternAt(place.Left + f + 50, place.Top + f + 50, 2));
    EXPECT_EQ(At(got.get(), f + 100, f + 100), FormPatternAt(place.Left + f + 100, place.Top + f + 100, 0));
    EXPECT_EQ(At(got.get(), f + 20, f + 50), FormPatternAt(place.Left + f + 20, place.Top + f + 50, 0));
}

TEST_F(MdiWrapper, MaximizedChildLeavesClientAndFrameAlone)
{
    RedrawClient();
    TForm *child = new TForm(Application, 0);
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 150, 100);
    child->Show();
    child->SetWindowState(wsMaximized);
    PumpFor(20);
    ASSERT_TRUE(wnd_->MaximizedChild());
    FillImage(formData_->FCacheBmp.get(), 1);
    SendMessageA(client_, WM_NCPAINT, 1, 0);
    const TRect place = ClientInForm();
    auto maximized = Grab(client_);
    EXPECT_EQ(At(maximized.get(), 0, 0), FormPatternAt(place.Left, place.Top, 0));

    child->SetWindowState(wsNormal);
    PumpFor(20);
    ASSERT_FALSE(wnd_->MaximizedChild());
    SendMessageA(client_, WM_NCPAINT, 1, 0);
    auto normal = Grab(client_);
    EXPECT_EQ(At(normal.get(), 0, 0), FormPatternAt(place.Left, place.Top, 1));
    SaveWindowPng(main_->Handle(), "mdi_client_with_child");
}

TEST_F(MdiWrapper, SkinnedBarsFollowTheStyleTheSystemLeavesAfterItsRecalculation)
{
    // The system's client window recalculates its range (0x3F, or a child's
    // notification) and shows or hides its bars through the style bits; the
    // skinned bars follow each time.
    ASSERT_TRUE(wnd_->VertBar && wnd_->HorzBar);
    const LONG_PTR style = GetWindowLongPtrA(client_, GWL_STYLE);
    SetWindowLongPtrA(client_, GWL_STYLE, style | WS_VSCROLL);
    SendMessageA(client_, 0x3F, SB_BOTH, 0);
    EXPECT_TRUE(wnd_->VertBar->Visible);
    EXPECT_FALSE(wnd_->HorzBar->Visible);
    SetWindowLongPtrA(client_, GWL_STYLE, style | WS_HSCROLL);
    SendMessageA(client_, WM_PARENTNOTIFY, WM_CREATE, 0);
    EXPECT_FALSE(wnd_->VertBar->Visible);
    EXPECT_TRUE(wnd_->HorzBar->Visible);
    SetWindowLongPtrA(client_, GWL_STYLE, style & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL));
    SendMessageA(client_, 0x3F, SB_BOTH, 0);
    EXPECT_FALSE(wnd_->VertBar->Visible);
    EXPECT_FALSE(wnd_->HorzBar->Visible);
}

TEST_F(MdiWrapper, ScrollStepsSwitchRedrawingAndReleaseOnlyAnOwnCapture)
{
    SendMessageA(client_, SM_VORNICCMD, VornicWParam(EK_BEFORESCROLL), 0);
    EXPECT_FALSE(GetWindowLongPtrA(client_, GWL_STYLE) & WS_VISIBLE) << "drawing stays off during the step";
    SendMessageA(client_, SM_VORNICCMD, VornicWParam(EK_AFTERSCROLL), MAKELONG(SB_THUMBTRACK, WM_VSCROLL));
    EXPECT_TRUE(GetWindowLongPtrA(client_, GWL_STYLE) & WS_VISIBLE);

    // A capture of another window is never taken away.
    SetCapture(main_->Handle());
    SendMessageA(client_, SM_VORNICCMD, VornicWParam(EK_AFTERSCROLL), MAKELONG(SB_ENDSCROLL, WM_VSCROLL));
    EXPECT_EQ(GetCapture(), main_->Handle());
    // A held arrow's steps keep the press's capture.
    SetCapture(client_);
    SendMessageA(client_, SM_VORNICCMD, VornicWParam(EK_AFTERSCROLL), MAKELONG(SB_LINEDOWN, WM_VSCROLL));
    EXPECT_EQ(GetCapture(), client_);
    // The client window's own is let go once the scrolling has ended.
    SendMessageA(client_, SM_VORNICCMD, VornicWParam(EK_AFTERSCROLL), MAKELONG(SB_ENDSCROLL, WM_VSCROLL));
    EXPECT_NE(GetCapture(), client_);
    ReleaseCapture();
}

TEST_F(MdiWrapper, UnskinnedWallLeavesPaintingToTheSystem)
{
    {
        TScopedValue<bool> off(DrawSkinnedMDIWall, false);
        EXPECT_FALSE(wnd_->SkinnedWall());
        FillImage(formData_->FCacheBmp.get(), 1);
        RedrawClient();
    }
    const TRect place = ClientInForm();
    const int f = Frame();
    auto got = Grab(client_);
    EXPECT_NE(At(got.get(), f + 50, f + 50), FormPatternAt(place.Left + f + 50, place.Top + f + 50, 1));
}

