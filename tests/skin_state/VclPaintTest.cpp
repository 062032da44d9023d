// Painting whole control trees into one bitmap, the windowless children of a
// skinned control through one off-screen image, the show animation, and the
// small helpers about controls that sVclUtils offers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include "ExtCtrls.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "SkinFixture.h"
#include "StateTestSupport.h"
#include "StdCtrls.h"
#include "sStyleSimply.h"
#include "sVclUtils_Painting.h"

using namespace state;

namespace {

TestSkin::Options TreeSkin()
{
    TestSkin::Options o = TestSkin::Sound();
    o.Sections.push_back({"PLAIN", {{"COLOR", "0"}}});
    o.Sections.push_back({"HALF", {{"COLOR", "0"}, {"TRANSPARENCY", "50"}}});
    o.Sections.push_back({"FLAT", {{"COLOR", "3368601"}}}); // 0x336699
    o.Sections.push_back({"SHADED", {{"COLOR", "8421504"}, {"GRADIENTPERCENT", "100"}, {"GRADIENTDATA", "0;255;100;0;0"}}});
    return o;
}

// A skinned windowed control that paints one face on the screen and when it
// is printed (WM_PRINT), as the library's controls do: a colour with a frame
// and a cross, so a misplaced copy shows.
class TPrintProbe : public TsSkinnedControl<TCustomControl> {
public:
    DECLARE_CLASSNAME(TPrintProbe)
    TPrintProbe(TComponent *AOwner, TColor Face) : TsSkinnedControl(AOwner, 0, "PLAIN"), face_(Face) {}
    HDC printedOn = nullptr;
    HDC printDCThen = nullptr; // ekPrintDC when it was printed
    // A new face, not painted until the control is asked to.
    void SetFace(TColor Face) { face_ = Face; }

protected:
    bool SkinnedWndProc(TMessage &Message) override
    {
        if (Message.Msg != WM_PRINT)
            return false;
        printedOn = reinterpret_cast<HDC>(Message.WParam);
        printDCThen = ekPrintDC;
        DrawFace(printedOn);
        Message.Result = 0;
        return true;
    }
    void Paint() override { DrawFace(Canvas()->Handle()); }

private:
    void DrawFace(HDC DC)
    {
        const int w = Width(), h = Height();
        HBRUSH face = CreateSolidBrush(COLORREF(face_));
        HBRUSH ink = CreateSolidBrush(RGB(20, 20, 90));
        RECT all{0, 0, w, h}, top{0, 0, w, 2}, left{0, 0, 2, h}, cross{w / 2, 0, w / 2 + 1, h};
        FillRect(DC, &all, face);
        for (const RECT *r : {&top, &left, &cross})
            FillRect(DC, r, ink);
        DeleteObject(face);
        DeleteObject(ink);
    }
    TColor face_;
};

// A windowless control that fills part of itself (Painted, in its own
// coordinates) with a colour and leaves the rest to its background.
class TPatch : public TGraphicControl {
public:
    DECLARE_CLASSNAME(TPatch)
    TPatch(TWinControl *Parent, TRect Bounds, TRect Painted, TColor Color, bool Opaque = false)
        : TGraphicControl(Parent), painted_(Painted), color_(Color)
    {
        SetBoundsRect(Bounds);
        if (Opaque) {
            TControlStyle style = ControlStyle();
            style.Include(csOpaque);
            SetControlStyle(style);
        }
        SetParent(Parent);
    }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(color_);
        Canvas()->FillRect(painted_);
    }

private:
    TRect painted_;
    TColor color_;
};

constexpr char TreeScratch[] = "vclpaint";

class VclPaint : public TSkinSuite<&TreeSkin, TreeScratch> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DefaultManager, manager_);
        form_ = NewForm();
        form_->SetColor(clWhite);
    }
    PrivateApplication app_;
    std::unique_ptr<TForm> form_;
};

// The pixels of a window's client area as the screen shows them.
std::unique_ptr<TBitmap> ClientPixels(TWinControl *Control)
{
    const TRect r = Control->ClientRect();
    POINT origin{0, 0};
    ClientToScreen(Control->Handle(), &origin);
    std::unique_ptr<TBitmap> bmp(CreateBmp24(r.Width(), r.Height()));
    HDC screen = GetDC(nullptr);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, r.Width(), r.Height(), screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return bmp;
}

} // namespace

// ---- SkinPaintTo ---------------------------------------------------------------------

TEST_F(VclPaint, AControlTreePaintedIntoOneBitmapMatchesTheWindows)
{
    auto *a = new TPrintProbe(form_.get(), 0x3060C0);
    a->SetBounds(10, 10, 50, 30);
    a->SetParent(form_.get());
    // Plain panels in colours of their own.
    auto addPanel = [&](TWinControl *Parent, TRect Bounds, TColor Color) {
        auto *p = new TPanel(form_.get());
        p->SetBoundsRect(Bounds);
        p->SetCaption("");
        p->SetColor(Color);
        p->SetParentBackground(false);
        p->SetParent(Parent);
        return p;
    };
    TPanel *panel = addPanel(form_.get(), TRect(80, 10, 230, 110), 0x80C0FF);
    TPanel *inner = addPanel(panel, TRect(10, 40, 110, 90), 0xC0FFC0);
    auto *b = new TPrintProbe(form_.get(), 0xA040A0);
    b->SetBounds(20, 8, 40, 30);
    b->SetParent(inner);
    new TPatch(panel, TRect(5, 5, 35, 25), TRect(0, 0, 30, 10), 0x0000C0);
    form_->Show();
    form_->Update();
    PumpFor(50);

    const TRect wr(0, 0, form_->Width(), form_->Height());
    std::unique_ptr<TBitmap> tree(CreateBmp24(wr.Width(), wr.Height()));
    SkinPaintTo(tree.get(), form_.get());
    EXPECT_EQ(a->printedOn, tree->Canvas()->Handle());
    EXPECT_EQ(b->printedOn, tree->Canvas()->Handle());

    std::unique_ptr<TBitmap> screen = ClientPixels(form_.get());
    const TRect client = EKClientRect(form_->Handle());
    SaveBitmapPng(tree.get(), "skinpaintto_tree");
    SaveBitmapPng(screen.get(), "skinpaintto_screen");
    int differing = 0;
    for (int y = 0; y < screen->Height(); ++y)
        for (int x = 0; x < screen->Width(); ++x)
            differing += PixelColor(screen.get(), x, y) != PixelColor(tree.get(), x + client.Left, y + client.Top);
    EXPECT_EQ(differing, 0);
    // The painting left the bitmap's DC as it found it.
    RECT clip;
    EXPECT_EQ(GetClipBox(tree->Canvas()->Handle(), &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right, wr.Width());
    EXPECT_EQ(clip.bottom, wr.Height());
}

// Two overlapping children of a skinned control whose child order is not the
// order the screen stacks them in: each road that prints the control with its
// children (its own PaintTo, SkinPaintTo) puts them as the screen shows them.
TEST_F(VclPaint, PrintedChildrenAreStackedAsTheScreenShowsThem)
{
    const std::pair<const char *, void (*)(TWinControl *, TBitmap *)> roads[] = {
        {"paint_to", [](TWinControl *C, TBitmap *B) { C->PaintTo(B->Canvas()->Handle(), 0, 0); }},
        {"skin_paint_to", [](TWinControl *C, TBitmap *B) { SkinPaintTo(B, C); }},
    };
    form_->Show();
    for (const bool firstOnTop : {true, false}) {
        SCOPED_TRACE(firstOnTop ? "the first child on top" : "the second child on top");
        auto *box = new TPrintProbe(form_.get(), 0xE0E0E0);
        box->SetBounds(10, 10, 200, 140);
        box->SetParent(form_.get());
        auto *first = new TPrintProbe(form_.get(), 0x3060C0);
        first->SetBounds(10, 10, 100, 70);
        first->SetParent(box);
        auto *second = new TPrintProbe(form_.get(), 0xA040A0);
        second->SetBounds(60, 40, 100, 70);
        second->SetParent(box);
        SetWindowPos((firstOnTop ? first : second)->Handle(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_EQ(box->Controls(0), first) << "the child order stays";
        form_->Update();
        PumpFor(50);
        std::unique_ptr<TBitmap> screen = ClientPixels(box);
        // Where the two overlap (beside the crosses), the screen shows the top one.
        ASSERT_EQ(PixelColor(screen.get(), 85, 60), firstOnTop ? TColor(0x3060C0) : TColor(0xA040A0));
        for (const auto &[name, paint] : roads) {
            SCOPED_TRACE(name);
            std::unique_ptr<TBitmap> printed(CreateBmp24(box->Width(), box->Height()));
            paint(box, printed.get());
            SaveBitmapPng(printed.get(), std::string("stacked_children_") + name + (firstOnTop ? "_first" : "_second"));
            int differing = 0;
            for (int y = 0; y < screen->Height(); ++y)
                for (int x = 0; x < screen->Width(); ++x)
                    differing += PixelColor(screen.get(), x, y) != PixelColor(printed.get(), x, y);
            EXPECT_EQ(differing, 0);
        }
        delete box;
    }
}

// ---- PaintControls -------------------------------------------------------------------

namespace {

// A skinned container whose cached face is coordinate-coded (red = x,
// green = y), so every background pixel tells where it came from.
TProbeControl *CodedContainer(TForm *Form, const char *Section = "PLAIN")
{
    auto *c = new TProbeControl(Form, 0, Section);
    c->SetBounds(0, 0, 60, 40);
    c->SetParent(Form);
    c->SkinData()->InitCacheBmp();
    TBitmap *cache = c->SkinData()->FCacheBmp.get();
    for (int y = 0; y < cache->Height(); ++y)
        for (int x = 0; x < cache->Width(); ++x)
            SetPixelColor(cache, x, y, TColor(x | y << 8 | 0x40 << 16));
    return c;
}

TColor Coded(int X, int Y) { return TColor(X | Y << 8 | 0x40 << 16); }

constexpr TColor Grey = 0x808080;

} // namespace

TEST_F(VclPaint, GraphicChildrenArePaintedOverTheCachedBackgroundAtTheOffset)
{
    form_->Show();
    TProbeControl *c = CodedContainer(form_.get());
    // Transparent: its left half painted blue, the rest shows the cache.
    new TPatch(c, TRect(5, 5, 11, 11), TRect(0, 0, 3, 6), 0xFF0000);
    // Opaque: its own colour green under a red 2 x 2 square.
    auto *opaque = new TPatch(c, TRect(30, 5, 36, 11), TRect(2, 2, 4, 4), 0x0000FF, true);
    opaque->SetColor(0x00FF00);
    // Its own top-left pixel is the key colour: left out.
    new TPatch(c, TRect(12, 8, 18, 14), TRect(0, 0, 1, 1), 0xFF00FF);

    for (TPoint offset : {TPoint(0, 0), TPoint(7, 3)}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset.X << "," << offset.Y);
        std::unique_ptr<TBitmap> target(CreateBmp24(80, 60));
        FillColor(target.get(), Grey);
        PaintControls(target->Canvas()->Handle(), c, false, offset, nullptr);
        SaveBitmapPng(target.get(), "paintcontrols_offset_" + std::to_string(offset.X));
        auto at = [&](int X, int Y) { return PixelColor(target.get(), X + offset.X, Y + offset.Y); };
        // The transparent child, even where its place plus the offset lands
        // on the key pixel of another child.
        EXPECT_EQ(at(5, 5), 0xFF0000u);
        EXPECT_EQ(at(7, 10), 0xFF0000u);
        EXPECT_EQ(at(8, 5), Coded(8, 5));
        EXPECT_EQ(at(10, 10), Coded(10, 10));
        // The opaque child.
        EXPECT_EQ(at(30, 5), 0x00FF00u);
        EXPECT_EQ(at(32, 7), 0x0000FFu);
        EXPECT_EQ(at(35, 10), 0x00FF00u);
        // The keyed child and everything between the children stay as they were.
        EXPECT_EQ(at(13, 9), Grey);
        EXPECT_EQ(at(20, 20), Grey);
        EXPECT_EQ(at(25, 5), Grey);
        EXPECT_FALSE(GlobalCacheInfo.Ready);
    }
}

TEST_F(VclPaint, AnEmptyClipBoxPaintsNothingAndMarksTheControlClipped)
{
    form_->Show();
    TProbeControl *c = CodedContainer(form_.get());
    new TPatch(c, TRect(5, 5, 11, 11), TRect(0, 0, 6, 6), 0xFF0000);
    c->SkinData()->Clipped = false;
    std::unique_ptr<TBitmap> target(CreateBmp24(40, 30));
    FillColor(target.get(), Grey);
    HDC dc = target->Canvas()->Handle();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 0, 0);
    c->seen.clear();
    PaintControls(dc, c, false, TPoint(0, 0), nullptr);
    RestoreDC(dc, saved);
    EXPECT_EQ(c->seen, Commands{EK_SETCLIPPED});
    EXPECT_TRUE(c->SkinData()->Clipped);
    EXPECT_EQ(PixelColor(target.get(), 6, 6), Grey);
}

// ---- A face over its parent's cache ---------------------------------------------------

TEST_F(VclPaint, AHalfTransparentFaceMixesWithItsParentsCacheWhereItLies)
{
    form_->Show();
    // (d * 127 + s * 128 + 127) shr 8 per channel.
    auto half = [](TColor Under, TColor Face) {
        TColor c = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            c |= TColor((((Under >> shift) & 0xFF) * 127 + ((Face >> shift) & 0xFF) * 128 + 127) >> 8) << shift;
        return c;
    };
    // A textured parent: the black face mixes with its cached image where the
    // child lies. A plain one stands for its image with its flat colour, which
    // also takes the place of a transparent section's own colour.
    for (const char *section : {"SHADED", "FLAT"}) {
        SCOPED_TRACE(section);
        TProbeControl *parent = CodedContainer(form_.get(), section);
        auto *child = new TProbeControl(form_.get(), 0, "HALF");
        child->SetBounds(17, 9, 20, 12);
        child->SetParent(parent);
        TsCommonData *data = child->SkinData();
        // The parent's own answer to EK_GETCACHE.
        const TCacheInfo ci = GetParentCache(data);
        ASSERT_TRUE(ci.Ready);
        ASSERT_EQ(ci.Bmp, parent->SkinData()->FCacheBmp.get());
        data->InitCacheBmp();
        PaintItem(data, ci, true, 0, TRect(0, 0, 20, 12), TPoint(child->Left(), child->Top()),
                  data->FCacheBmp.get(), false);
        SaveBitmapPng(data->FCacheBmp.get(), std::string("face_over_parent_") + section);
        const bool textured = std::string(section) == "SHADED";
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(PixelColor(data->FCacheBmp.get(), x, y),
                          textured ? half(Coded(17 + x, 9 + y), 0) : half(0x336699, 0x336699))
                    << x << "," << y;
        delete parent;
    }
}

// ---- Show animation --------------------------------------------------------------------

TEST(ShowAnimation, FramesStepTheSnapshotDownToTheNewLook)
{
    const std::vector<int> weights100 = {255, 234, 213, 192, 171, 150, 129, 108, 87, 66, 45, 24, 3};
    EXPECT_EQ(AnimShowWeights(100), weights100);
    EXPECT_TRUE(AnimShowWeights(0).empty());
    EXPECT_TRUE(AnimShowWeights(7).empty());
    EXPECT_EQ(AnimShowWeights(8), (std::vector<int>{255, 0}));
    const std::vector<int> slow = AnimShowWeights(2040); // 255 frames after the first, one step each
    ASSERT_EQ(slow.size(), 256u);
    EXPECT_EQ(slow.front(), 255);
    EXPECT_EQ(slow.back(), 0);
    // Longer than 255 frames: the step is 0 and the frames keep the snapshot.
    const std::vector<int> longer = AnimShowWeights(4000);
    EXPECT_EQ(longer.size(), 501u);
    EXPECT_EQ(longer.back(), 255);
}

TEST_F(VclPaint, TheShowAnimationLeavesNothingBehindAndRedrawsAgain)
{
    auto *a = new TPrintProbe(form_.get(), 0x3060C0);
    a->SetBounds(10, 10, 50, 30);
    a->SetParent(form_.get());
    form_->Show();
    form_->Update();
    for (int time : {0, 100}) {
        SCOPED_TRACE(time);
        TRecorder log(form_.get());
        a->printDCThen = nullptr;
        const DWORD start = GetTickCount();
        AnimShowControl(form_.get(), time);
        const DWORD took = GetTickCount() - start;
        EXPECT_EQ(ow, nullptr);
        EXPECT_EQ(ekSrcBmp, nullptr);
        EXPECT_EQ(ekPrintDC, nullptr);
        EXPECT_NE(a->printDCThen, nullptr) << "the new look is printed with ekPrintDC set";
        EXPECT_EQ(log.redraw, (std::vector<WPARAM>{0, 1}));
        EXPECT_EQ(FindWindowA("TOutputWindow", nullptr), nullptr);
        EXPECT_EQ(form_->ComponentCount(), 1);
        if (time == 100) {
            EXPECT_GE(took, 12u * 8u - 20u) << "twelve waits of 8 ms between the frames";
        }
    }
}

TEST_F(VclPaint, APreparedSnapshotIsTheOneTheAnimationStartsFrom)
{
    form_->Show();
    form_->Update();
    PrepareForAnimation(form_.get());
    ASSERT_NE(ow, nullptr);
    ASSERT_NE(ekSrcBmp, nullptr);
    EXPECT_EQ(ekSrcBmp->Width(), form_->Width());
    EXPECT_TRUE(IsWindowVisible(ow->Handle()));
    // The cover lies over the form, where the form is.
    RECT cover, form;
    GetWindowRect(ow->Handle(), &cover);
    GetWindowRect(form_->Handle(), &form);
    EXPECT_EQ(cover.left, form.left);
    EXPECT_EQ(cover.bottom, form.bottom);
    AnimShowControl(form_.get(), 16);
    EXPECT_EQ(ow, nullptr);
    EXPECT_EQ(ekSrcBmp, nullptr);
}

// A form held from drawing whose child took a new face: the new look, the
// child's included, lies on the form's window as soon as it draws again,
// before the child has painted itself (its repaint still waits).
TEST_F(VclPaint, TheNewLookGoesOntoAHeldFormWholeBeforeItsWindowsRepaint)
{
    auto *a = new TPrintProbe(form_.get(), 0x3060C0);
    a->SetBounds(10, 10, 50, 30);
    a->SetParent(form_.get());
    form_->Show();
    form_->Update();
    ASSERT_EQ(ClientPixel(a->Handle(), 15, 20), COLORREF(0x3060C0));
    TRecorder log(form_.get());
    HoldDrawing(form_->Handle());
    a->SetFace(0x20B040);
    a->printDCThen = nullptr;
    ShowLookAtOnce(form_.get());
    EXPECT_EQ(log.redraw, (std::vector<WPARAM>{0, 1}));
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
    EXPECT_NE(a->printDCThen, nullptr) << "the look is printed with ekPrintDC set";
    EXPECT_EQ(ekPrintDC, nullptr);
    EXPECT_EQ(FindWindowA("TOutputWindow", nullptr), nullptr);
    EXPECT_EQ(ClientPixel(a->Handle(), 15, 20), COLORREF(0x20B040));
    EXPECT_EQ(ClientPixel(a->Handle(), 1, 20), COLORREF(RGB(20, 20, 90))) << "the child's frame, where it lies";
}

// ---- Small helpers -----------------------------------------------------------------------

TEST(VclHelpers, StringFlagsAlignAndCentreVertically)
{
    TProbeControl c(nullptr);
    EXPECT_EQ(GetStringFlags(&c, taCenter), UINT(DT_CENTER | DT_EXPANDTABS | DT_VCENTER));
    EXPECT_EQ(GetStringFlags(&c, taLeftJustify), UINT(DT_LEFT | 0x44));
    EXPECT_EQ(GetStringFlags(&c, taRightJustify), UINT(DT_RIGHT | 0x44));
}

TEST(VclHelpers, ChildrenLaidOutAlongOneSideAddUp)
{
    PrivateApplication app;
    auto form = NewForm();
    auto add = [&](TControl *c, TAlign align, int size) {
        c->SetBounds(0, 0, size, size);
        c->SetParent(form.get());
        c->SetAlign(align);
        return c;
    };
    add(new TPanel(form.get()), alTop, 20);
    add(new TPanel(form.get()), alTop, 15);
    add(new TPanel(form.get()), alLeft, 30);
    add(new TPatch(form.get(), TRect(0, 0, 7, 7), TRect(0, 0, 1, 1), 0), alTop, 7);
    add(new TPanel(form.get()), alTop, 9)->SetVisible(false);
    EXPECT_EQ(GetAlignShift(form.get(), alTop), 35);
    EXPECT_EQ(GetAlignShift(form.get(), alTop, true), 42);
    EXPECT_EQ(GetAlignShift(form.get(), alLeft), 30);
    EXPECT_EQ(GetAlignShift(form.get(), alClient), 0);
}

TEST(VclHelpers, TheRangeOfTheChildrenSpansFromTheFirstToTheLast)
{
    PrivateApplication app;
    auto form = NewForm();
    EXPECT_EQ(GetCtrlRange(form.get(), 0), 0);
    new TPatch(form.get(), TRect(5, 5, 15, 15), TRect(0, 0, 1, 1), 0);
    new TPatch(form.get(), TRect(40, 20, 55, 25), TRect(0, 0, 1, 1), 0);
    EXPECT_EQ(GetCtrlRange(form.get(), 0), 50);
    EXPECT_EQ(GetCtrlRange(form.get(), 1), 20);
    EXPECT_EQ(GetCtrlRange(nullptr, 0), 0);
}

TEST(VclHelpers, TheClientRectangleLiesInsideTheWindowFrame)
{
    PrivateApplication app;
    auto form = NewForm();
    form->Show();
    const TRect r = EKClientRect(form->Handle());
    POINT origin{0, 0};
    ClientToScreen(form->Handle(), &origin);
    RECT wr;
    GetWindowRect(form->Handle(), &wr);
    EXPECT_EQ(r.Left, origin.x - wr.left);
    EXPECT_EQ(r.Top, origin.y - wr.top);
    EXPECT_GT(r.Top, 0) << "below the caption";
    EXPECT_EQ(r.Width(), form->ClientWidth());
    EXPECT_EQ(r.Height(), form->ClientHeight());
    EXPECT_EQ(EKClientRect(nullptr), TRect(0, 0, 0, 0));
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(WorkRect(), TRect(work.left, work.top, work.right, work.bottom));
}

TEST(VclHelpers, PanelsOfInputFields)
{
    PrivateApplication app;
    auto form = NewForm();
    form->Show();
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto *first = new TEdit(form.get());
    first->SetName("First");
    first->SetParent(panel);
    auto *second = new TEdit(form.get());
    second->SetName("Second");
    second->SetParent(panel);
    auto *inner = new TPanel(form.get());
    inner->SetParent(panel);
    first->SetText("x");
    EXPECT_FALSE(CheckPanelFilled(panel));
    second->SetText("y");
    EXPECT_TRUE(CheckPanelFilled(panel));

    SetControlsEnabled(panel, false);
    EXPECT_FALSE(first->Enabled());
    EXPECT_FALSE(second->Enabled());
    EXPECT_TRUE(inner->Enabled()) << "panels are left alone";
    SetControlsEnabled(panel, true);
    first->SetEnabled(false);
    ActivateWindow(form->Handle());
    SetPanelFocus(panel);
    EXPECT_TRUE(second->Focused());

    EXPECT_EQ(GetControlByName(form.get(), "second"), second);
    EXPECT_EQ(GetControlByName(form.get(), "none"), nullptr);
    EXPECT_EQ(GetControlByName(form.get(), "frame.second"), nullptr) << "no frame of that name";
    EXPECT_EQ(GetOwnerFrame(second), nullptr);
}

TEST(VclHelpers, RepaintsReachTheReadyChildrenOfTheirKind)
{
    PrivateApplication app;
    auto form = NewForm();
    form->Show();
    form->Update();
    struct TCountingPatch : TPatch {
        using TPatch::TPatch;
        void Paint() override
        {
            ++paints;
            TPatch::Paint();
        }
        int paints = 0;
    };
    auto *patch = new TCountingPatch(form.get(), TRect(5, 5, 25, 25), TRect(0, 0, 20, 20), 0xFF0000);
    auto *panel = new TPanel(form.get());
    panel->SetBounds(40, 5, 50, 30);
    panel->SetParent(form.get());
    form->Update();
    ValidateRect(panel->Handle(), nullptr);
    const int paintsBefore = patch->paints;

    RepaintsGraphicControls(form.get());
    EXPECT_GT(patch->paints, paintsBefore) << "the windowless child painted itself at once";
    RECT update;
    EXPECT_FALSE(GetUpdateRect(panel->Handle(), &update, FALSE)) << "windowed children are not touched";

    RepaintsControls(form.get());
    EXPECT_TRUE(GetUpdateRect(panel->Handle(), &update, FALSE)) << "the windowed child waits for its repaint";
}

TEST(VclHelpers, DelayHandlesMessagesMeanwhile)
{
    PrivateApplication app;
    auto form = NewForm();
    form->Show();
    PostMessageA(form->Handle(), WM_NULL, 0, 0);
    const DWORD start = GetTickCount();
    Delay(30);
    EXPECT_GE(GetTickCount() - start, 25u);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, form->Handle(), WM_NULL, WM_NULL, PM_NOREMOVE));
}
