// Lists on a skinned form that is showing already (a skin provider under one
// of the program's skins): made there and filled with more than they show,
// or laid out anew at run time, each shows what a full repaint of it shows
// once the message loop has handled what that left to do -- its skinned
// scroll bars, not the system's. A list view lays itself out as it paints
// (at its first paint, and after its font, columns or view changed) and sets
// its scroll bars there, which the system then draws over the skinned ones.
// The list views in each view, skinned and framework ones (the form's
// adapter wraps those), and the other scrolling lists: list box, tree view
// and memo. A wrapped framework control made there wears the skin's colours
// as one made before the form showed does, also after its font changed.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <type_traits>

#include "ComCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "StdCtrls.h"
#include "WindowPixels.h"
#include "ekSBUtils.h"
#include "ekUtils.h"
#include "sListView.h"
#include "sMemo.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"
#include "sTreeView.h"
#include "sVornicListBox.h"

namespace {

constexpr int ShownW = 200, ShownH = 120;

// A control of class T (one of the library's made as a form reads it) on
// Form, set up by Setup, its window made before it is filled.
template <class T> T *ShownControl(TForm *Form, const std::function<void(T *)> &Setup = {})
{
    auto *c = new T(Form);
    if constexpr (!std::is_same_v<T, TListView> && !std::is_same_v<T, TTreeView> && !std::is_same_v<T, TMemo>)
        c->AfterConstruction();
    if (Setup)
        Setup(c);
    c->SetBounds(0, 0, ShownW, ShownH);
    c->SetParent(Form);
    c->HandleNeeded();
    return c;
}

// A list view in View, a column wider than the list in report view, with
// 20 items: more than show in each view.
template <class T> TWinControl *ShownListView(TForm *Form, TViewStyle View)
{
    T *lv = ShownControl<T>(Form, [View](T *Lv) { Lv->SetViewStyle(View); });
    if (View == vsReport) {
        TListColumn *c = lv->Columns()->Add();
        c->SetCaption("Filename");
        c->SetWidth(260);
    }
    for (int i = 1; i <= 20; ++i)
        lv->Items()->Add()->SetCaption("clip" + std::to_string(i) + ".avi");
    return lv;
}

template <class T> TWinControl *ShownTree(TForm *Form)
{
    T *tree = ShownControl<T>(Form);
    for (int i = 1; i <= 12; ++i)
        tree->Items()->Add(nullptr, "Folder " + std::to_string(i) + " with a name wider than the tree");
    return tree;
}

template <class T> TWinControl *ShownMemo(TForm *Form)
{
    T *memo = ShownControl<T>(Form, [](T *Memo) {
        Memo->SetScrollBars(ssBoth);
        Memo->SetWordWrap(false);
    });
    String text;
    for (int i = 1; i <= 12; ++i)
        text += "Memo line " + std::to_string(i) + " that is wider than the memo\r\n";
    memo->SetText(text);
    return memo;
}

TWinControl *ShownListBox(TForm *Form)
{
    TsListBox *list = ShownControl<TsListBox>(Form);
    for (int i = 1; i <= 12; ++i)
        list->Items()->Add("List item " + std::to_string(i));
    return list;
}

struct TShownKind {
    const char *Name;
    std::function<TWinControl *(TForm *)> Make;
};

const TShownKind ShownKinds[] = {
    {"skinned_report", [](TForm *F) { return ShownListView<TsListView>(F, vsReport); }},
    {"skinned_icons", [](TForm *F) { return ShownListView<TsListView>(F, vsIcon); }},
    {"skinned_list", [](TForm *F) { return ShownListView<TsListView>(F, vsList); }},
    {"framework_report", [](TForm *F) { return ShownListView<TListView>(F, vsReport); }},
    {"framework_icons", [](TForm *F) { return ShownListView<TListView>(F, vsIcon); }},
    {"framework_list", [](TForm *F) { return ShownListView<TListView>(F, vsList); }},
    {"skinned_list_box", &ShownListBox},
    {"skinned_tree", &ShownTree<TsTreeView>},
    {"framework_tree", &ShownTree<TTreeView>},
    {"skinned_memo", &ShownMemo<TsMemo>},
    {"framework_memo", &ShownMemo<TMemo>},
};

TWinControl *ShownEdit(TForm *Form)
{
    TEdit *edit = ShownControl<TEdit>(Form);
    edit->SetText("Edit text");
    return edit;
}

// The wrapped framework controls that carry colours of their own.
const TShownKind ColouredKinds[] = {
    {"framework_tree", &ShownTree<TTreeView>},
    {"framework_report", [](TForm *F) { return ShownListView<TListView>(F, vsReport); }},
    {"framework_memo", &ShownMemo<TMemo>},
    {"framework_edit", &ShownEdit},
};

// Where a control's second line of text lies in its window (the first may be
// selected): a tree's second item's text, a list's second item's title, each
// without its top and bottom rows (a tree fills behind its text all but the
// item's last row, which shows the tree's background); the client area of an
// edit or memo.
RECT TextBox(TWinControl *Control)
{
    const HWND h = Control->Handle();
    RECT r{};
    GetClientRect(h, &r);
    if (dynamic_cast<TCustomTreeView *>(Control)) {
        const LRESULT root = SendMessageA(h, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        *reinterpret_cast<HTREEITEM *>(&r) = reinterpret_cast<HTREEITEM>(SendMessageA(h, TVM_GETNEXTITEM, TVGN_NEXT, root));
        SendMessageA(h, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
        InflateRect(&r, 0, -2);
    } else if (dynamic_cast<TCustomListView *>(Control)) {
        r.left = LVIR_LABEL;
        SendMessageA(h, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        InflateRect(&r, 0, -2);
    }
    return r;
}

// What a control shows: the commonest colour of its client area below a
// header (its face), and how far the pixel of its text box (TextBox, within
// the client area) that stands out most from the face there does, as a
// contrast ratio (its text).
struct TFaceSeen {
    TColor Face = clNone;
    double Text = 1;
};

TFaceSeen FaceSeen(TWinControl *Control)
{
    const HWND h = Control->Handle();
    const std::unique_ptr<TBitmap> bmp = WindowBmp(h);
    // Client rectangles in window coordinates.
    RECT window{};
    GetWindowRect(h, &window);
    auto inWindow = [&](RECT R) {
        MapWindowPoints(h, nullptr, reinterpret_cast<POINT *>(&R), 2);
        OffsetRect(&R, -window.left, -window.top);
        return R;
    };
    RECT client{};
    GetClientRect(h, &client);
    client = inWindow(client);
    if (const HWND header = FindWindowExA(h, nullptr, WC_HEADERA, nullptr); header && IsWindowVisible(header)) {
        RECT hr{};
        GetWindowRect(header, &hr);
        client.top = std::max<LONG>(client.top, hr.bottom - window.top);
    }
    TFaceSeen seen;
    seen.Face = MainColor(bmp.get(), TRect(client));
    // A text wider than the control runs on under its bars and frame.
    RECT text{};
    const RECT box = inWindow(TextBox(Control));
    IntersectRect(&text, &box, &client);
    const TColor face = MainColor(bmp.get(), TRect(text));
    for (int y = std::max<int>(text.top, 0); y < std::min<int>(text.bottom, bmp->Height()); ++y)
        for (int x = std::max<int>(text.left, 0); x < std::min<int>(text.right, bmp->Width()); ++x)
            seen.Text = std::max(seen.Text, ContrastRatio(PixelColor(bmp.get(), x, y), face));
    return seen;
}

class ListsOnAShowingForm : public testing::Test {
protected:
    // A shown skinned form of Width x Height in the skin Skin, BeforeShow
    // run on it before it shows.
    void ShowForm(const char *Skin, int Width, int Height, const std::function<void(TForm *)> &BeforeShow = {})
    {
        form_.reset();
        default_.reset();
        manager_ = LoadShippedSkin(Skin);
        ASSERT_TRUE(manager_->SkinData->Active);
        default_ = std::make_unique<TScopedValue<TsSkinManager *>>(DefaultManager, manager_.get());
        form_ = std::make_unique<TForm>(nullptr, 0);
        form_->AfterConstruction();
        form_->SetBounds(20, 20, Width, Height);
        (new TsSkinProvider(form_.get()))->AfterConstruction();
        if (BeforeShow)
            BeforeShow(form_.get());
        form_->Show();
        PumpFor(40);
    }
    void TearDown() override
    {
        form_.reset();
        default_.reset();
        manager_.reset();
    }
    // Until the window and its parent have nothing left to paint and the
    // queue holds no message.
    static void Settle(HWND Wnd)
    {
        const HWND parent = GetParent(Wnd);
        PumpUntil([&] {
            return !GetUpdateRect(Wnd, nullptr, FALSE) && !GetUpdateRect(parent, nullptr, FALSE) &&
                   !HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT));
        });
        PumpFor(10);
    }
    // Once the message loop has handled what is left to do, the control's
    // window shows what a full repaint of it shows; both pictures are saved
    // (as showing_<Name>_shown and _repainted) when they differ.
    static void ExpectWhatAFullRepaintShows(TWinControl *Control, const std::string &Name)
    {
        const HWND h = Control->Handle();
        EXPECT_TRUE(GetPropA(h, ekWrapperProp)) << "the frame and bars have a wrapper";
        Settle(h);
        const std::unique_ptr<TBitmap> shown = WindowBmp(h);
        RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(20);
        const std::unique_ptr<TBitmap> repainted = WindowBmp(h);
        int differing = 0;
        std::string first;
        for (int y = 0; y < shown->Height(); ++y)
            for (int x = 0; x < shown->Width(); ++x)
                if (PixelColor(shown.get(), x, y) != PixelColor(repainted.get(), x, y) && differing++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        EXPECT_EQ(differing, 0) << "the first at " << first;
        if (differing) {
            SaveBitmapPng(shown.get(), "showing_" + Name + "_shown");
            SaveBitmapPng(repainted.get(), "showing_" + Name + "_repainted");
        }
    }

    PrivateApplication app_;
    std::unique_ptr<TsSkinManager> manager_;
    std::unique_ptr<TScopedValue<TsSkinManager *>> default_;
    std::unique_ptr<TForm> form_;
};

// Each kind made on the shown form, one after another, in a light and a dark
// skin: the skinned list view in report view kept the system's bars, which
// its first paint drew.
TEST_F(ListsOnAShowingForm, AListMadeAndFilledThereShowsItsSkinnedBars)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        ShowForm(skin, 3 * (ShownW + 10) + 30, 4 * (ShownH + 10) + 60);
        int i = 0;
        for (const TShownKind &kind : ShownKinds) {
            SCOPED_TRACE(kind.Name);
            TWinControl *c = kind.Make(form_.get());
            c->SetBounds(10 + (i % 3) * (ShownW + 10), 10 + (i / 3) * (ShownH + 10), ShownW, ShownH);
            ++i;
            ExpectWhatAFullRepaintShows(c, std::string(kind.Name) + "_" + skin);
        }
        SaveWindowPng(form_->Handle(), std::string("showing_lists_") + skin);
    }
}

// A wrapped framework control made on the shown form wears the colours of
// the same kind made before the form showed, its text readable on its face
// (4.5 : 1), in a light and a dark skin; so do both once their font changed
// (which gives a framework tree or list its own colours again). The tree
// made there showed its rows on the system's white in the light text of the
// dark skin.
TEST_F(ListsOnAShowingForm, AWrappedControlMadeThereWearsTheSkinsColours)
{
    constexpr int Kinds = int(std::size(ColouredKinds));
    auto place = [](TWinControl *C, int Column, int Row) {
        C->SetBounds(10 + Column * (ShownW + 10), 10 + Row * (ShownH + 10), ShownW, ShownH);
    };
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        std::vector<TWinControl *> before, after;
        ShowForm(skin, Kinds * (ShownW + 10) + 30, 2 * (ShownH + 10) + 60, [&](TForm *F) {
            for (int i = 0; i < Kinds; ++i)
                place(before.emplace_back(ColouredKinds[i].Make(F)), i, 0);
        });
        for (int i = 0; i < Kinds; ++i)
            place(after.emplace_back(ColouredKinds[i].Make(form_.get())), i, 1);
        std::vector<TFaceSeen> expected;
        for (int i = 0; i < Kinds; ++i) {
            Settle(before[std::size_t(i)]->Handle());
            expected.push_back(FaceSeen(before[std::size_t(i)]));
        }
        auto check = [&](const std::string &Stage) {
            SCOPED_TRACE(Stage);
            for (int i = 0; i < Kinds; ++i) {
                SCOPED_TRACE(ColouredKinds[i].Name);
                for (TWinControl *c : {before[std::size_t(i)], after[std::size_t(i)]}) {
                    const char *made = c == before[std::size_t(i)] ? "made before the form showed" : "made there";
                    Settle(c->Handle());
                    const TFaceSeen seen = FaceSeen(c);
                    EXPECT_EQ(seen.Face, expected[std::size_t(i)].Face) << made << std::hex << ": face " << seen.Face;
                    EXPECT_GE(seen.Text, 4.5) << made << std::hex << ": text on face " << seen.Face;
                }
            }
            SaveWindowPng(form_->Handle(), "showing_colours_" + Stage + "_" + skin);
        };
        check("made");
        for (TWinControl *c : before)
            c->Font()->SetSize(11);
        for (TWinControl *c : after)
            c->Font()->SetSize(11);
        check("font");
    }
}

// A shown report list laid out anew by its program: its font, its column's
// width, its view. The list's next paint set its bars and the system drew
// them: the skinned list kept them after each of these, the wrapped
// framework list after a change of view. The wrapped list's header, grown
// with a larger font, showed the old font's height until a full repaint.
TEST_F(ListsOnAShowingForm, AListLaidOutAnewShowsItsSkinnedBars)
{
    struct TChange {
        const char *Name;
        std::function<void(TCustomListView *)> Make;
    };
    const TChange changes[] = {
        {"column_width", [](TCustomListView *Lv) { Lv->Columns()->Items(0)->SetWidth(400); }},
        {"list_view", [](TCustomListView *Lv) { Lv->SetViewStyle(vsList); }},
        {"icon_view", [](TCustomListView *Lv) { Lv->SetViewStyle(vsIcon); }},
    };
    ShowForm("Porcelain", 2 * (ShownW + 10) + 30, ShownH + 80);
    TWinControl *lists[] = {ShownListView<TsListView>(form_.get(), vsReport),
                            ShownListView<TListView>(form_.get(), vsReport)};
    lists[1]->SetLeft(ShownW + 20);
    for (TWinControl *c : lists) {
        auto *lv = static_cast<TCustomListView *>(c);
        const std::string name = c == lists[0] ? "skinned" : "framework";
        SCOPED_TRACE(name);
        ExpectWhatAFullRepaintShows(lv, "relaid_" + name);
        {
            lv->Font()->SetSize(14);
            SCOPED_TRACE("font");
            ExpectWhatAFullRepaintShows(lv, "relaid_font_" + name);
        }
        for (const TChange &change : changes) {
            SCOPED_TRACE(change.Name);
            change.Make(lv);
            ExpectWhatAFullRepaintShows(lv, "relaid_" + std::string(change.Name) + "_" + name);
        }
    }
}

} // namespace
