// Lists on a skinned form that is showing already (a skin provider under one
// of the program's skins): made there and filled with more than they show,
// or laid out anew at run time, each shows what a full repaint of it shows
// once the message loop has handled what that left to do -- its skinned
// scroll bars, not the system's. A list view lays itself out as it paints
// (at its first paint, and after its font, columns or view changed) and sets
// its scroll bars there, which the system then draws over the skinned ones.
// The list views in each view, skinned and framework ones (the form's
// adapter wraps those), and the other scrolling lists: list box, tree view
// and memo.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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

class ListsOnAShowingForm : public testing::Test {
protected:
    // A shown skinned form of Width x Height in the skin Skin.
    void ShowForm(const char *Skin, int Width, int Height)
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
        form_->Show();
        PumpFor(40);
    }
    void TearDown() override
    {
        form_.reset();
        default_.reset();
        manager_.reset();
    }
    // Once the message loop has handled what is left to do, the control's
    // window shows what a full repaint of it shows; both pictures are saved
    // (as showing_<Name>_shown and _repainted) when they differ.
    static void ExpectWhatAFullRepaintShows(TWinControl *Control, const std::string &Name)
    {
        const HWND h = Control->Handle();
        EXPECT_TRUE(GetPropA(h, ekWrapperProp)) << "the frame and bars have a wrapper";
        // Until the window and its form have nothing left to paint and the
        // queue holds no message.
        const HWND parent = GetParent(h);
        PumpUntil([&] {
            return !GetUpdateRect(h, nullptr, FALSE) && !GetUpdateRect(parent, nullptr, FALSE) &&
                   !HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT));
        });
        PumpFor(10);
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

// A shown report list laid out anew by its program: its font, its column's
// width, its view. The list's next paint set its bars and the system drew
// them: the skinned list kept them after each of these, the wrapped
// framework list after a change of view.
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
        // The skinned list's font; the framework list's header keeps the
        // height of its old font until it is repainted whole.
        if (c == lists[0]) {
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
