// A control cut by its parents keeps its face only as far as it can show
// (ShownPart); what relies on more of the face gets it. A print of the
// control is the whole control whichever road it takes (WM_PRINT, PaintTo,
// SkinPaintTo); a control that comes more into view (its form widened, its
// scroll box scrolled) shows what a full repaint shows; and the face of a
// control whose frame a wrapper paints (memo, list box, list view) keeps one
// size from one build to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChecksTestSupport.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "WindowPixels.h"
#include "ekSBUtils.h"
#include "sButton.h"
#include "sComboBox.h"
#include "sEdit.h"
#include "sLabel.h"
#include "sListView.h"
#include "sMemo.h"
#include "sPanel.h"
#include "sScrollBox.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"
#include "sToolBar.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"
#include "sVornicListBox.h"

using checks::Place;

namespace {

constexpr int CutW = 300, CutH = 96;

// One kind of control, made on Parent (owned by Owner) at X, Y, CutW x CutH,
// with something to show.
struct TCutKind {
    const char *Name;
    std::function<TWinControl *(TWinControl *Parent, TComponent *Owner, int X, int Y)> Make;
};

const TCutKind CutKinds[] = {
    {"button",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         return Place<TsButton>(P, O, X, Y, CutW, CutH, "A button wider than what shows");
     }},
    {"panel",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         return Place<TsPanel>(P, O, X, Y, CutW, CutH, "A panel wider than what shows");
     }},
    {"panel_with_labels",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         // Windowless children at both ends: the one on the right lies in
         // the part of the panel its parent cuts away.
         auto *panel = Place<TsPanel>(P, O, X, Y, CutW, 40, "");
         for (const int at : {8, CutW - 110}) {
             auto *label = new TsLabel(O);
             label->AfterConstruction();
             label->SetBounds(at, 12, 100, 16);
             label->SetCaption(at == 8 ? "Left label" : "Right label");
             label->SetParent(panel);
         }
         return panel;
     }},
    {"edit",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         auto *e = Place<TsEdit>(P, O, X, Y, CutW, 24, "");
         e->SetText("An edit wider than what shows");
         return e;
     }},
    {"memo",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         auto *m = Place<TsMemo>(P, O, X, Y, CutW, CutH, "");
         m->SetScrollBars(ssVertical);
         for (int i = 1; i <= 12; ++i)
             m->Lines()->Add("Memo line " + std::to_string(i) + " of a memo wider than what shows");
         return m;
     }},
    {"list_box",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         auto *l = Place<TsVornicListBox>(P, O, X, Y, CutW, CutH, "");
         for (int i = 1; i <= 12; ++i)
             l->Items()->Add("List item " + std::to_string(i) + " of a list wider than what shows");
         return l;
     }},
    {"combo_box",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         auto *c = new TsComboBox(O);
         c->AfterConstruction();
         c->SetStyle(csDropDownList);
         c->SetBounds(X, Y, CutW, 24);
         c->SetParent(P);
         c->Items()->Add("A choice wider than what shows");
         c->SetItemIndex(0);
         return c;
     }},
    {"list_view",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         auto *lv = new TsListView(O);
         lv->AfterConstruction();
         lv->SetViewStyle(vsReport);
         lv->SetReadOnly(true);
         lv->SetBounds(X, Y, CutW, CutH);
         TListColumn *file = lv->Columns()->Add();
         file->SetCaption("Filename");
         file->SetWidth(200);
         TListColumn *size = lv->Columns()->Add();
         size->SetCaption("Size");
         size->SetWidth(70);
         for (int i = 1; i <= 8; ++i) {
             TListItem *item = lv->Items()->Add();
             item->SetCaption("clip" + std::to_string(i) + ".avi");
             item->SubItems()->Add(std::to_string(i * 8) + " MB");
         }
         lv->SetParent(P);
         return lv;
     }},
    {"tool_bar",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         auto *bar = new TsToolBar(O);
         bar->AfterConstruction();
         bar->SetAlign(alNone);
         bar->SetEdgeBorders(TEdgeBorders{ebTop, ebBottom});
         bar->SetShowCaptions(true);
         bar->SetBounds(X, Y, CutW, 30);
         bar->SetParent(P);
         for (const char *caption : {"First", "Second", "Third", "Fourth", "Fifth"}) {
             auto *b = new TToolButton(O);
             b->AfterConstruction();
             b->SetLeft(1000 + bar->ButtonCount());
             b->SetCaption(caption);
             b->SetParent(bar);
         }
         return bar;
     }},
    {"bordered_scroll_box",
     [](TWinControl *P, TComponent *O, int X, int Y) -> TWinControl * {
         // Bars both ways: a label (windowless, so that every road prints
         // it with the box) wider and lower than the box.
         auto *box = Place<TsScrollBox>(P, O, X, Y, CutW, CutH, "");
         box->SetBorderStyle(bsSingle);
         auto *label = new TsLabel(O);
         label->AfterConstruction();
         label->SetAutoSize(false);
         label->SetBounds(8, 8, CutW + 100, CutH + 40);
         label->SetCaption("A label wider and longer than the box");
         label->SetParent(box);
         return box;
     }},
};

void RepaintWhole(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Every pixel of A and B apart, the first few named.
int Differences(TBitmap *A, TBitmap *B, std::string &First)
{
    int differ = 0;
    const int w = std::min(A->Width(), B->Width()), h = std::min(A->Height(), B->Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor a = PixelColor(A, x, y), b = PixelColor(B, x, y);
            if (a == b)
                continue;
            if (++differ <= 4)
                First += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(a) + " vs " +
                         std::to_string(b);
        }
    return differ + std::abs(A->Width() - B->Width()) + std::abs(A->Height() - B->Height());
}

// Pictures laid out in rows, 8 pixels apart on grey, saved as one PNG for a
// person to look at.
class TSheet {
public:
    // A copy of Bmp at the end of row Row.
    void Add(std::size_t Row, TBitmap *Bmp)
    {
        if (rows_.size() <= Row)
            rows_.resize(Row + 1);
        auto copy = MakeBmp(Bmp->Width(), Bmp->Height());
        BitBlt(copy->Canvas()->Handle(), 0, 0, Bmp->Width(), Bmp->Height(), Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        rows_[Row].push_back(std::move(copy));
    }
    void Save(const std::string &Name)
    {
        int w = 0, h = Gap;
        for (const auto &row : rows_) {
            int rw = Gap, rh = 0;
            for (const auto &b : row) {
                rw += b->Width() + Gap;
                rh = std::max(rh, b->Height());
            }
            w = std::max(w, rw);
            h += rh + Gap;
        }
        auto sheet = MakeBmp(std::max(w, 1), h);
        FillDC(sheet->Canvas()->Handle(), TRect(0, 0, sheet->Width(), sheet->Height()), 0x606060);
        int y = Gap;
        for (const auto &row : rows_) {
            int x = Gap, rh = 0;
            for (const auto &b : row) {
                BitBlt(sheet->Canvas()->Handle(), x, y, b->Width(), b->Height(), b->Canvas()->Handle(), 0, 0, SRCCOPY);
                x += b->Width() + Gap;
                rh = std::max(rh, b->Height());
            }
            y += rh + Gap;
        }
        SaveBitmapPng(sheet.get(), Name);
    }

private:
    static constexpr int Gap = 8;
    std::vector<std::vector<std::unique_ptr<TBitmap>>> rows_;
};

// The roads a program prints a control by.
struct TPrintRoad {
    const char *Name;
    std::function<void(TWinControl *, TBitmap *)> Print;
};

const TPrintRoad PrintRoads[] = {
    {"wm_print",
     [](TWinControl *C, TBitmap *B) {
         // The flags a program asks a whole window's picture with.
         SendMessageA(C->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(B->Canvas()->Handle()),
                      PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
     }},
    {"paint_to", [](TWinControl *C, TBitmap *B) { C->PaintTo(B->Canvas()->Handle(), 0, 0); }},
    {"skin_paint_to", [](TWinControl *C, TBitmap *B) { SkinPaintTo(B, C); }},
};

// A print of Control by Road: a bitmap of the control's size, grey before.
std::unique_ptr<TBitmap> PrintOf(TWinControl *Control, const TPrintRoad &Road)
{
    auto bmp = MakeBmp(Control->Width(), Control->Height());
    FillDC(bmp->Canvas()->Handle(), TRect(0, 0, bmp->Width(), bmp->Height()), 0x808080);
    Road.Print(Control, bmp.get());
    GdiFlush();
    return bmp;
}

class CutFaces : public testing::Test {
protected:
    // A shown form Width wide at Left, in the skin's form colour.
    std::unique_ptr<TForm> MakeForm(int Left, int Width, int Height)
    {
        auto form = std::make_unique<TForm>(nullptr, 0);
        form->SetBounds(Left, 20, Width, Height);
        if (const int index = manager_->GetSkinIndex("FORM"); index >= 0)
            form->SetColor(manager_->GeneralData[std::size_t(index)].Color);
        form->Show();
        return form;
    }
    void Load(const char *Skin)
    {
        default_.reset();
        manager_ = LoadShippedSkin(Skin);
        ASSERT_TRUE(manager_->SkinData->Active);
        default_.emplace(DefaultManager, manager_.get());
    }
    void TearDown() override
    {
        default_.reset();
        manager_.reset();
    }

    PrivateApplication app_;
    std::unique_ptr<TsSkinManager> manager_;
    std::optional<TScopedValue<TsSkinManager *>> default_;
};

// The same controls on a form that cuts them at its right edge and on one
// that shows them whole: whichever road prints them, the prints are alike,
// and they are what the window of the whole control shows after a full
// repaint of it (windowless children in the part the form cuts away
// included); the cut control's face, built whole for the print, is cut back
// to what shows afterwards.
TEST_F(CutFaces, APrintOfACutControlIsTheWholeControl)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        Load(skin);
        std::unique_ptr<TForm> cut = MakeForm(20, 320, 900), whole = MakeForm(360, 640, 900);
        std::vector<std::pair<TWinControl *, TWinControl *>> pairs;
        int y = 8;
        for (const TCutKind &kind : CutKinds) {
            pairs.emplace_back(kind.Make(cut.get(), cut.get(), 200, y), kind.Make(whole.get(), whole.get(), 200, y));
            y += pairs.back().first->Height() + 8;
        }
        for (TForm *f : {cut.get(), whole.get()})
            RepaintWhole(f->Handle());
        MouseMoveToScreen(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        PumpFor(40);
        // Each kind a row: the cut control's print and the whole one's, by
        // each road in turn, and the whole one's window.
        TSheet sheet;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const auto &[c, w] = pairs[i];
            SCOPED_TRACE(CutKinds[i].Name);
            ASSERT_LT(cut->ClientWidth() - c->Left(), c->Width());
            RepaintWhole(w->Handle());
            PumpFor(20);
            const std::unique_ptr<TBitmap> screen = WindowBmp(w->Handle());
            for (const TPrintRoad &road : PrintRoads) {
                SCOPED_TRACE(road.Name);
                const std::unique_ptr<TBitmap> a = PrintOf(c, road), b = PrintOf(w, road);
                // The face the print built whole is cut back to what shows.
                if (const TsCommonData *sd = SkinDataOf(c); sd && sd->FCacheBmp) {
                    const TSize shown = FaceExtent(c);
                    EXPECT_EQ(sd->FCacheBmp->Width(), shown.cx) << "the face keeps the print's width";
                    EXPECT_EQ(sd->FCacheBmp->Height(), shown.cy) << "the face keeps the print's height";
                }
                sheet.Add(i, a.get());
                sheet.Add(i, b.get());
                std::string first;
                EXPECT_EQ(Differences(a.get(), b.get(), first), 0) << first;
                std::string onScreen;
                EXPECT_EQ(Differences(b.get(), screen.get(), onScreen), 0) << "on screen:" << onScreen;
            }
            sheet.Add(i, screen.get());
        }
        sheet.Save(std::string("cutface_prints_") + skin);
    }
}

// A panel far wider than its form, a label in the part the form cuts away:
// the panel's print (whole, as far as the bitmap it is printed into takes)
// holds the label's text there as it holds the label that shows.
TEST_F(CutFaces, AWindowlessChildInTheCutAwayPartIsInThePrint)
{
    Load("Ironstone");
    constexpr int Wide = 3000;
    std::unique_ptr<TForm> form = MakeForm(20, 320, 200);
    auto *panel = Place<TsPanel>(form.get(), form.get(), 8, 8, Wide, 40, "");
    for (const int at : {8, Wide - 110}) {
        auto *label = new TsLabel(form.get());
        label->AfterConstruction();
        label->SetBounds(at, 12, 100, 16);
        label->SetCaption("A label");
        label->SetParent(panel);
    }
    RepaintWhole(form->Handle());
    PumpFor(40);
    for (const TPrintRoad &road : PrintRoads) {
        SCOPED_TRACE(road.Name);
        const std::unique_ptr<TBitmap> print = PrintOf(panel, road);
        // The two labels' places in the print, pixel for pixel.
        int differ = 0;
        for (int y = 12; y < 28; ++y)
            for (int x = 0; x < 100; ++x)
                differ += PixelColor(print.get(), 8 + x, y) != PixelColor(print.get(), Wide - 110 + x, y);
        EXPECT_EQ(differ, 0) << "the label the form cuts away is not the one that shows";
        if (differ)
            SaveBitmapPng(print.get(), std::string("cutface_far_label_") + road.Name);
    }
}

// How a control comes more into view: its form widened past its right edge,
// or the scroll box it lies in scrolled so that its right part shows.
enum class TShowMore { WidenedForm, ScrolledBox };

// A control cut at its right edge, focused and left while cut, then shown
// whole: its window shows every pixel that a full repaint of it shows.
TEST_F(CutFaces, AControlShownMoreShowsWhatAFullRepaintShows)
{
    Load("Porcelain");
    for (const TShowMore way : {TShowMore::WidenedForm, TShowMore::ScrolledBox}) {
        const char *wayName = way == TShowMore::WidenedForm ? "widened_form" : "scrolled_box";
        SCOPED_TRACE(wayName);
        // Each kind a row: the control shown more, and repainted whole.
        TSheet sheet;
        std::size_t row = 0;
        for (const TCutKind &kind : CutKinds) {
            SCOPED_TRACE(kind.Name);
            std::unique_ptr<TForm> form = MakeForm(20, way == TShowMore::WidenedForm ? 320 : 640, 260);
            auto *other = Place<TsButton>(form.get(), form.get(), 8, 8, 90, 26, "Elsewhere");
            TWinControl *parent = form.get();
            TsScrollBox *box = nullptr;
            if (way == TShowMore::ScrolledBox) {
                box = Place<TsScrollBox>(form.get(), form.get(), 8, 44, 380, CutH + 50, "");
                parent = box;
            }
            TWinControl *control = kind.Make(parent, form.get(), 200, way == TShowMore::ScrolledBox ? 8 : 44);
            RepaintWhole(form->Handle());
            MouseMoveToScreen(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
            PumpFor(40);
            ASSERT_LT(ShownPart(control).Right, control->Width());
            control->SetFocus();
            PumpFor(40);
            other->SetFocus();
            PumpFor(40);
            if (box)
                box->HorzScrollBar()->SetPosition(200);
            else
                form->SetWidth(640);
            PumpFor(60);
            ASSERT_EQ(ShownPart(control).Right, control->Width());
            const std::unique_ptr<TBitmap> shown = WindowBmp(control->Handle());
            SkinDataOf(control)->BGChanged = true;
            RepaintWhole(control->Handle());
            PumpFor(40);
            const std::unique_ptr<TBitmap> full = WindowBmp(control->Handle());
            sheet.Add(row, shown.get());
            sheet.Add(row++, full.get());
            std::string first;
            EXPECT_EQ(Differences(shown.get(), full.get(), first), 0) << first;
        }
        sheet.Save(std::string("cutface_shown_more_") + wayName);
    }
}

// Counts the changes of a bitmap's size as they happen.
class TSizeChanges : public TObject {
public:
    explicit TSizeChanges(TBitmap *Bmp) : bmp_(Bmp), w_(Bmp->Width()), h_(Bmp->Height())
    {
        bmp_->OnChange = TNotifyEvent(this, &TSizeChanges::Changed);
    }
    ~TSizeChanges() override { bmp_->OnChange = TNotifyEvent(); }
    int Count = 0;

private:
    void Changed(TObject *)
    {
        if (bmp_->Width() == w_ && bmp_->Height() == h_)
            return;
        ++Count;
        w_ = bmp_->Width();
        h_ = bmp_->Height();
    }
    TBitmap *bmp_;
    int w_, h_;
};

// The face (SkinData's cache) of a control its form cuts is at the size of
// what shows, and two builds of it on two full repaints leave it there
// without a change of size in between.
void ExpectOneFaceSize(TWinControl *Control, TsCommonData *SkinData)
{
    ASSERT_TRUE(SkinData && SkinData->FCacheBmp) << "not skinned";
    const TSize extent = FaceExtent(Control);
    ASSERT_LT(extent.cx, Control->Width());
    TBitmap *cache = SkinData->FCacheBmp.get();
    EXPECT_EQ(cache->Width(), extent.cx);
    EXPECT_EQ(cache->Height(), extent.cy);
    TSizeChanges changes(cache);
    for (int i = 0; i < 2; ++i) {
        SkinData->BGChanged = true;
        RepaintWhole(Control->Handle());
        PumpFor(20);
    }
    EXPECT_EQ(changes.Count, 0) << "the face changed its size while it was built again";
    EXPECT_EQ(cache->Width(), extent.cx);
    EXPECT_EQ(cache->Height(), extent.cy);
}

// A cut control whose frame a wrapper paints from the control's face: the
// face is built at the size of what shows, by the control and by the
// wrapper alike, and a repaint builds it again without a new bitmap.
TEST_F(CutFaces, AWrappedControlKeepsItsFaceAtOneSize)
{
    Load("Ironstone");
    for (const TCutKind &kind : CutKinds) {
        const std::string name = kind.Name;
        if (name != "memo" && name != "list_box" && name != "list_view" && name != "combo_box")
            continue;
        SCOPED_TRACE(name);
        std::unique_ptr<TForm> form = MakeForm(20, 320, 200);
        TWinControl *control = kind.Make(form.get(), form.get(), 200, 20);
        RepaintWhole(form->Handle());
        PumpFor(40);
        ExpectOneFaceSize(control, SkinDataOf(control));
    }
}

// Faces that were built at two sizes in one build: a simple combo box's
// (sized to its field at every paint, to what shows before), and those of
// a button, a check box and a group box the form skins (sized to what
// shows, then to the whole window). Cut by their form, each is built at the
// size of what shows and keeps it from one build to the next.
TEST_F(CutFaces, AFaceIsBuiltAtOneSize)
{
    Load("Porcelain");
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->AfterConstruction();
    form->SetBounds(20, 20, 320, 300);
    auto *simple = new TsComboBox(form.get());
    simple->AfterConstruction();
    simple->SetStyle(csSimple);
    simple->SetBounds(200, 8, CutW, 100);
    simple->SetParent(form.get());
    for (int i = 1; i <= 8; ++i)
        simple->Items()->Add("Choice " + std::to_string(i) + " of a box wider than what shows");
    simple->SetItemIndex(0);
    auto *button = Place<TButton>(form.get(), form.get(), 200, 120, CutW, 25, "A button the form skins");
    auto *check = Place<TCheckBox>(form.get(), form.get(), 200, 152, CutW, 20, "A check box the form skins");
    auto *group = Place<TGroupBox>(form.get(), form.get(), 200, 180, CutW, 80, "A group box the form skins");
    (new TsSkinProvider(form.get()))->AfterConstruction();
    form->Show();
    RepaintWhole(form->Handle());
    PumpFor(40);
    const std::pair<const char *, TWinControl *> controls[] = {
        {"simple combo box", simple}, {"button", button}, {"check box", check}, {"group box", group}};
    for (const auto &[name, control] : controls) {
        SCOPED_TRACE(name);
        // The box's own state, or the state of the wrapper the form gave it.
        TsCommonData *sd = SkinDataOf(control);
        if (!sd)
            if (auto *w = reinterpret_cast<TekMainWnd *>(GetPropA(control->Handle(), ekWrapperProp)))
                sd = w->SkinData;
        ExpectOneFaceSize(control, sd);
    }
    SaveWindowPng(form->Handle(), "cutface_one_size");
}

} // namespace
