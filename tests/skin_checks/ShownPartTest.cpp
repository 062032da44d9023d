// What a control paints is bounded by what of it can show: the part inside
// each parent's client area (ShownPart, FaceExtent), and a face kept only
// that far shows, where it shows, what the whole face shows there.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ChecksTestSupport.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "WindowPixels.h"
#include "sButton.h"
#include "sCheckBox.h"
#include "sGroupBox.h"
#include "sPanel.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

using checks::Place;

namespace {

bool SameRect(const TRect &A, const TRect &B)
{
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

} // namespace

TEST(ShownPart, EachParentsClientAreaCutsTheControl)
{
    // A window of no parent, 300 x 200, with a panel at its lower right
    // corner and controls in and beside it (no window handles: the bounds
    // as set are the client areas).
    std::unique_ptr<TPanel> outer(new TPanel(nullptr));
    outer->SetBounds(0, 0, 300, 200);
    TPanel *corner = Place<TPanel>(outer.get(), outer.get(), 250, 150, 100, 100, "");
    TPanel *inCorner = Place<TPanel>(corner, corner, 10, 10, 200, 30, "");
    TPanel *beyond = Place<TPanel>(outer.get(), outer.get(), 400, 0, 10, 10, "");
    TPanel *leftAbove = Place<TPanel>(outer.get(), outer.get(), -50, -20, 100, 100, "");
    TPanel *inside = Place<TPanel>(outer.get(), outer.get(), 10, 10, 50, 40, "");
    const struct {
        const char *Name;
        TControl *Control;
        TRect Shown;
        TSize Extent;
    } cases[] = {
        {"wholly inside", inside, TRect(0, 0, 50, 40), TSize(50, 40)},
        {"past the right and bottom", corner, TRect(0, 0, 50, 50), TSize(50, 50)},
        {"cut by its parent and its parent's parent", inCorner, TRect(0, 0, 40, 30), TSize(40, 30)},
        {"wholly outside", beyond, TRect(), TSize(0, 0)},
        // The face keeps the control's top-left: the part left of and above
        // what shows is kept.
        {"past the left and top", leftAbove, TRect(50, 20, 100, 100), TSize(100, 100)},
        {"no parent", outer.get(), TRect(0, 0, 300, 200), TSize(300, 200)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TRect shown = ShownPart(c.Control);
        EXPECT_TRUE(shown.IsEmpty() ? c.Shown.IsEmpty() : SameRect(shown, c.Shown))
            << shown.Left << "," << shown.Top << "," << shown.Right << "," << shown.Bottom;
        const TSize extent = FaceExtent(c.Control);
        EXPECT_EQ(extent.cx, c.Extent.cx);
        EXPECT_EQ(extent.cy, c.Extent.cy);
    }
    // A window wider than the whole screen shows no more than a screenful
    // across at once: from its client origin while it is not shown.
    const int screen = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    outer->SetBounds(0, 0, 2 * screen + 40, 200);
    TPanel *wide = Place<TPanel>(outer.get(), outer.get(), 0, 0, 2 * screen, 50, "");
    EXPECT_EQ(FaceExtent(wide).cx, screen);
    EXPECT_EQ(FaceExtent(wide).cy, 50);
}

// A print takes a control as far as what it is printed into reaches, and
// never more than a bitmap may hold.
TEST(ShownPart, APrintTakesTheControlAsFarAsItsTargetReaches)
{
    const struct {
        const char *Name;
        TSize Whole;
        TRect Clip;
        TSize Extent;
    } cases[] = {
        {"a target larger than the control", TSize(300, 90), TRect(0, 0, 1000, 800), TSize(300, 90)},
        {"a target that ends inside it", TSize(300, 90), TRect(0, 0, 120, 50), TSize(120, 50)},
        // The face keeps the control's top-left.
        {"a target whose box starts inside it", TSize(300, 90), TRect(100, 20, 200, 60), TSize(200, 60)},
        {"a target right of it", TSize(300, 90), TRect(300, 0, 400, 90), TSize(0, 0)},
        {"a target above and left of it", TSize(300, 90), TRect(-50, -50, -1, -1), TSize(0, 0)},
        {"a control wider than a bitmap may be", TSize(100000, 90), TRect(0, 0, 200000, 90),
         TSize(MaxBitmapDimension, 90)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TSize extent = PrintExtent(c.Whole, c.Clip);
        EXPECT_EQ(extent.cx, c.Extent.cx);
        EXPECT_EQ(extent.cy, c.Extent.cy);
    }
    // A control as large as a bitmap may be across and down, printed whole:
    // the rows are those a bitmap's bytes allow.
    const TSize huge = PrintExtent(TSize(MaxBitmapDimension, MaxBitmapDimension),
                                   TRect(0, 0, MaxBitmapDimension, MaxBitmapDimension));
    EXPECT_EQ(huge.cx, MaxBitmapDimension);
    EXPECT_GT(huge.cy, 0);
    EXPECT_LT(huge.cy, MaxBitmapDimension);
    EXPECT_LE(std::uint64_t(huge.cx) * 3 * std::uint64_t(huge.cy), MaxBitmapBytes);
}

// The same controls on a narrow form, where their faces are cut at the
// form's edge, and on a wide one: every pixel the narrow form shows of them
// is the wide form's.
TEST(ShownPart, AFaceCutAtItsFormsEdgeShowsWhatTheWholeFaceShowsThere)
{
    PrivateApplication app;
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        auto manager = LoadShippedSkin(skin);
        ASSERT_TRUE(manager->SkinData->Active);
        TScopedValue<TsSkinManager *> def(DefaultManager, manager.get());
        const auto makeForm = [&](int Top, int Width) {
            auto form = std::make_unique<TForm>(nullptr, 0);
            form->SetBounds(20, Top, Width, 260);
            if (const int index = manager->GetSkinIndex("FORM"); index >= 0)
                form->SetColor(manager->GeneralData[std::size_t(index)].Color);
            form->Show();
            return form;
        };
        std::unique_ptr<TForm> narrow = makeForm(20, 320), wide = makeForm(320, 640);
        std::vector<std::pair<TWinControl *, TWinControl *>> pairs;
        const auto place = [&](auto Make) { pairs.emplace_back(Make(narrow.get()), Make(wide.get())); };
        place([](TForm *F) {
            return Place<TsPanel>(F, F, 200, 10, 300, 60, "A panel cut at the form's edge");
        });
        place([](TForm *F) {
            return Place<TsGroupBox>(F, F, 200, 80, 300, 70, "A group box");
        });
        place([](TForm *F) {
            auto *c = Place<TsCheckBox>(F, F, 200, 160, 300, 24, "");
            c->SetAutoSize(false);
            c->SetCaption("A check box with a long caption");
            c->SetBounds(200, 160, 300, 24);
            return c;
        });
        place([](TForm *F) {
            return Place<TsButton>(F, F, 200, 190, 300, 30, "A wide button");
        });
        for (TForm *f : {narrow.get(), wide.get()})
            RedrawWindow(f->Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(30);
        SaveWindowPng(narrow->Handle(), std::string("shownpart_cut_") + skin);
        SaveWindowPng(wide->Handle(), std::string("shownpart_whole_") + skin);
        for (const auto &[cut, whole] : pairs) {
            SCOPED_TRACE(cut->ClassName());
            const int shownWidth = narrow->ClientWidth() - cut->Left();
            ASSERT_GT(shownWidth, 20);
            ASSERT_LT(shownWidth, cut->Width());
            const std::unique_ptr<TBitmap> a = WindowBmp(cut->Handle()), b = WindowBmp(whole->Handle());
            int differ = 0;
            for (int y = 0; y < cut->Height(); ++y)
                for (int x = 0; x < shownWidth; ++x)
                    differ += a->Canvas()->Pixels(x, y) != b->Canvas()->Pixels(x, y);
            EXPECT_EQ(differ, 0);
        }
    }
}
