// The control adapter of a skin provider: the form's standard framework
// controls get the wrapper of their class, labels turn transparent in the
// skin's font colour, nothing is wrapped twice, a control of this library
// or one refused by the application is left alone, everything changed is
// given back when the skin goes or the control goes, a framework grid in an
// MDI window takes the skin's colours, and a grid's repaint goes onto its
// window whole.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ComCtrls.h"
#include "GuiTest.h"
#include "Grids.h"
#include "PngSave.h"
#include "ProviderFixture.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "ekSBUtils.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

using namespace forms;

namespace {

// The application's OnSkinItem handlers of the tests.
struct RefuseAndRename {
    TComponent *Refused = nullptr;
    TComponent *Renamed = nullptr;
    void Handle(TComponent *Item, bool &CanBeAdded, String &Section)
    {
        if (Item == Refused)
            CanBeAdded = false;
        if (Item == Renamed)
            Section = "PANEL_LOW";
    }
};

// Starts another walk of the form when it is asked about Trigger.
struct WalkAgain {
    TComponent *Trigger = nullptr;
    int Depth = 0, Deepest = 0;
    void Handle(TComponent *Item, bool &, String &)
    {
        Deepest = std::max(Deepest, ++Depth);
        if (TsSkinProvider *p = GetSkinProvider(Item); Item == Trigger && p && p->Adapter)
            p->Adapter->AddAllItems(nullptr);
        --Depth;
    }
};

// A list box of the framework's list-box family (the framework itself has
// none yet): a native list box under the family's class name.
class TAdapterListBox : public TWinControl {
public:
    DECLARE_CLASSNAME(TAdapterListBox)
    using TWinControl::TWinControl;

protected:
    void CreateParams(TCreateParams &Params) override
    {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, "LISTBOX");
        Params.Style |= WS_VSCROLL | LBS_NOTIFY;
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
};
const auto registeredListBox = RegisterClassInfo<TAdapterListBox, TWinControl>("TCustomListBox");

// An edit that answers as a control of this library.
class TLibraryEdit : public TEdit {
public:
    DECLARE_CLASSNAME(TLibraryEdit)
    using TEdit::TEdit;
    void WndProc(TMessage &Message) override
    {
        if (Message.Msg == SM_VORNICCMD && VornicCommand(Message.WParam) == EK_ISSKINNED) {
            Message.LParam = 1;
            Message.Result = 1;
            return;
        }
        TEdit::WndProc(Message);
    }
};

template <class T> T *Place(TWinControl *Parent, TComponent *Owner, int X, int Y, int W, int H, const char *Text)
{
    auto *c = new T(Owner);
    c->SetBounds(X, Y, W, H);
    c->SetParent(Parent);
    if constexpr (requires { c->SetCaption(String()); })
        c->SetCaption(Text);
    else
        c->SetText(Text);
    return c;
}

TForm *NewForm(int Width, int Height, const char *Caption)
{
    auto *form = new TForm(Application, 0);
    form->AfterConstruction();
    form->SetPosition(poDesigned);
    form->SetBounds(80, 80, Width, Height);
    form->SetCaption(Caption);
    return form;
}

// A provider on Form, made after the form's controls as for a form read from
// its description; the form shown.
TsSkinProvider *ShowSkinned(TForm *Form, TAddItemEvent OnSkinItem = {})
{
    auto *p = new TsSkinProvider(Form);
    p->OnSkinItem = OnSkinItem;
    p->AfterConstruction();
    Form->Show();
    Settle();
    return p;
}

String WrapperClass(TWinControl *C)
{
    if (!C->HandleAllocated())
        return "";
    TekMainWnd *w = Ek_GetScrollWndFromHwnd(C->WindowHandle());
    return w ? w->ClassName() : String();
}

// A form with one control of each adapted kind, a label, and a group box
// holding an edit of its own; made before its provider, as a form read from
// its description is.
struct AdapterForm {
    AdapterForm()
    {
        Form = NewForm(460, 340, "Adapted controls");
        Button = Place<TButton>(Form, Form, 10, 10, 90, 26, "Button");
        Bit = Place<TBitBtn>(Form, Form, 110, 10, 90, 26, "Glyph");
        Check = Place<TCheckBox>(Form, Form, 10, 46, 120, 20, "Check box");
        Radio = Place<TRadioButton>(Form, Form, 140, 46, 120, 20, "Radio");
        Edit = Place<TEdit>(Form, Form, 10, 76, 150, 22, "Edit");
        List = Place<TAdapterListBox>(Form, Form, 10, 108, 150, 80, "");
        Combo = Place<TComboBox>(Form, Form, 170, 76, 150, 22, "");
        View = Place<TListView>(Form, Form, 170, 108, 150, 80, "");
        Tree = Place<TTreeView>(Form, Form, 330, 108, 110, 80, "");
        Tree->Items()->AddChild(Tree->Items()->Add(nullptr, "Tree"), "Node");
        Caption = new TLabel(Form);
        Caption->SetBounds(10, 200, 120, 16);
        Caption->SetCaption("A label");
        Caption->SetParent(Form);
        Group = Place<TGroupBox>(Form, Form, 10, 224, 300, 70, "Group");
        Inner = Place<TEdit>(Group, Form, 10, 24, 150, 22, "Inner edit");
        LabelColour = Caption->Font()->Color();
        LabelTransparent = Caption->Transparent();
        Provider = ShowSkinned(Form);
    }
    ~AdapterForm()
    {
        delete Form;
        PumpFor(10);
    }
    AdapterForm(const AdapterForm &) = delete;
    AdapterForm &operator=(const AdapterForm &) = delete;

    TForm *Form = nullptr;
    TsSkinProvider *Provider = nullptr;
    TButton *Button = nullptr;
    TBitBtn *Bit = nullptr;
    TCheckBox *Check = nullptr;
    TRadioButton *Radio = nullptr;
    TEdit *Edit = nullptr;
    TAdapterListBox *List = nullptr;
    TComboBox *Combo = nullptr;
    TListView *View = nullptr;
    TTreeView *Tree = nullptr;
    TLabel *Caption = nullptr;
    TGroupBox *Group = nullptr;
    TEdit *Inner = nullptr;
    TColor LabelColour = clNone;
    bool LabelTransparent = false;

    struct Row {
        TWinControl *Control;
        const char *Wrapper;
        const char *Section;
    };
    std::vector<Row> Rows() const
    {
        return {{Button, "TekBtnWnd", "BUTTON"},         {Bit, "TekBitBtnWnd", "BUTTON"},
                {Check, "TekCheckBoxWnd", "CHECKBOX"},   {Radio, "TekCheckBoxWnd", "CHECKBOX"},
                {Edit, "TekEditWnd", "EDIT"},            {List, "TekEditWnd", "EDIT"},
                {Combo, "TekComboBoxWnd", "EDIT"},       {View, "TekListViewWnd", "EDIT"},
                {Tree, "TekTreeViewWnd", "EDIT"},
                {Group, "TekGroupBoxWnd", "GROUPBOX"},   {Inner, "TekEditWnd", "EDIT"}};
    }
};

} // namespace

TEST(ControlAdapter, WrapsEachControlByItsClass)
{
    auto m = LoadSkin("Ironstone");
    AdapterForm f;
    ASSERT_NE(f.Provider->Adapter, nullptr);
    TekCtrlAdapter *a = f.Provider->Adapter.get();
    for (const auto &r : f.Rows()) {
        SCOPED_TRACE(r.Control->ClassName());
        EXPECT_EQ(WrapperClass(r.Control), r.Wrapper);
        const int i = a->IndexOf(r.Control);
        ASSERT_GE(i, 0);
        EXPECT_EQ(a->GetItem(i)->SkinData->SkinSection(), r.Section);
        EXPECT_TRUE(GetBoolMsg(r.Control, EK_ISSKINNED)) << "the wrapper answers for its control";
    }
    EXPECT_EQ(a->Count(), int(f.Rows().size()));
    EXPECT_TRUE(f.Caption->Transparent());
    EXPECT_EQ(f.Caption->Font()->Color(), m->GetGlobalFontColor());
    EXPECT_EQ(a->GetItem(a->Count()), nullptr);
    EXPECT_EQ(a->GetItem(-1), nullptr);
    SaveWindowPng(f.Form->WindowHandle(), "adapter_controls");
}

TEST(ControlAdapter, NothingIsWrappedTwice)
{
    auto m = LoadSkin("Ironstone");
    AdapterForm f;
    TekCtrlAdapter *a = f.Provider->Adapter.get();
    ASSERT_NE(a, nullptr);
    const int count = a->Count();
    TekMainWnd *editWrapper = Ek_GetScrollWndFromHwnd(f.Edit->WindowHandle());
    // Every road that offers controls again: a refresh, a walk of the form,
    // a single control, the control-list change and a new child window.
    AnnounceNewSkin(m.get());
    a->AddAllItems(nullptr);
    a->AddNewItem(f.Edit);
    a->AddNewItem(f.Button, "BUTTON");
    f.Form->Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(f.Edit), 1);
    auto *late = Place<TEdit>(f.Form, f.Form, 330, 10, 100, 22, "Late");
    Settle();
    EXPECT_EQ(WrapperClass(late), "TekEditWnd") << "a child made later is wrapped when its window comes";
    EXPECT_EQ(a->Count(), count + 1);
    EXPECT_EQ(Ek_GetScrollWndFromHwnd(f.Edit->WindowHandle()), editWrapper);
    for (const auto &r : f.Rows()) {
        int n = 0;
        for (int i = 0; i < a->Count(); ++i)
            n += a->GetItem(i)->Ctrl == r.Control;
        EXPECT_EQ(n, 1) << r.Control->ClassName();
    }
}

TEST(ControlAdapter, SkinRemovalGivesEverythingBack)
{
    auto m = LoadSkin("Ironstone");
    AdapterForm f;
    ASSERT_NE(f.Provider->Adapter, nullptr);
    m->SetActive(false);
    AnnounceRemovedSkin(m.get());
    EXPECT_EQ(f.Provider->Adapter, nullptr);
    for (const auto &r : f.Rows())
        EXPECT_EQ(WrapperClass(r.Control), "") << r.Control->ClassName();
    EXPECT_EQ(f.Caption->Transparent(), f.LabelTransparent);
    EXPECT_EQ(f.Caption->Font()->Color(), f.LabelColour);
    SaveWindowPng(f.Form->WindowHandle(), "adapter_unskinned");

    // And on again.
    m->SetActive(true);
    AnnounceNewSkin(m.get());
    ASSERT_NE(f.Provider->Adapter, nullptr);
    for (const auto &r : f.Rows())
        EXPECT_EQ(WrapperClass(r.Control), r.Wrapper) << r.Control->ClassName();
    EXPECT_TRUE(f.Caption->Transparent());
}

TEST(ControlAdapter, ItemsGoWithTheirControls)
{
    auto m = LoadSkin("Ironstone");
    AdapterForm f;
    TekCtrlAdapter *a = f.Provider->Adapter.get();
    ASSERT_NE(a, nullptr);
    const int count = a->Count();
    delete f.Edit;
    delete f.Group; // and the edit it holds
    EXPECT_EQ(a->IndexOf(f.Edit), -1);
    EXPECT_EQ(a->IndexOf(f.Group), -1);
    EXPECT_EQ(a->IndexOf(f.Inner), -1);
    EXPECT_EQ(a->Count(), count - 3);
    delete f.Caption;
    EXPECT_FALSE(a->LabelAdapted(f.Caption));
    // The skin's removal touches neither the freed label nor the freed controls.
    m->SetActive(false);
    AnnounceRemovedSkin(m.get());
    EXPECT_EQ(f.Provider->Adapter, nullptr);
    EXPECT_EQ(WrapperClass(f.Button), "");
}

TEST(ControlAdapter, LeavesLibraryControlsRefusedControlsAndForbiddenSkinning)
{
    auto m = LoadSkin("Ironstone");
    {
        // The application refuses the button and gives the edit a section.
        auto *form = NewForm(300, 200, "Refusing");
        auto *own = Place<TLibraryEdit>(form, form, 10, 10, 100, 22, "Own");
        auto *button = Place<TButton>(form, form, 10, 40, 100, 26, "No");
        auto *edit = Place<TEdit>(form, form, 10, 80, 100, 22, "Panel");
        RefuseAndRename handler{button, edit};
        auto *p = ShowSkinned(form, TAddItemEvent(&handler, &RefuseAndRename::Handle));
        ASSERT_NE(p->Adapter, nullptr);
        EXPECT_EQ(p->Adapter->IndexOf(own), -1);
        EXPECT_EQ(WrapperClass(own), "");
        EXPECT_EQ(p->Adapter->IndexOf(button), -1);
        EXPECT_EQ(WrapperClass(button), "");
        const int i = p->Adapter->IndexOf(edit);
        ASSERT_GE(i, 0);
        EXPECT_EQ(p->Adapter->GetItem(i)->SkinData->SkinSection(), "PANEL_LOW");
        EXPECT_EQ(WrapperClass(edit), "TekEditWnd");
        delete form;
        PumpFor(10);
    }
    {
        // Third-party skinning switched off: nothing is touched.
        m->SkinningRules = {srStdForms, srStdDialogs};
        AdapterForm f;
        if (f.Provider->Adapter) {
            EXPECT_EQ(f.Provider->Adapter->Count(), 0);
        }
        for (const auto &r : f.Rows())
            EXPECT_EQ(WrapperClass(r.Control), "") << r.Control->ClassName();
        EXPECT_EQ(f.Caption->Transparent(), f.LabelTransparent);
    }
}

TEST(ControlAdapter, AWalkIsNotStartedAgainWhileOneRuns)
{
    auto m = LoadSkin("Ironstone");
    auto *form = NewForm(300, 240, "Walking");
    // A group box with a child first, so the walk has gone down and back up
    // before it meets the edits after it.
    auto *group = Place<TGroupBox>(form, form, 10, 10, 200, 70, "Group");
    Place<TEdit>(group, form, 10, 24, 100, 22, "Inner");
    auto *first = Place<TEdit>(form, form, 10, 100, 100, 22, "First");
    Place<TEdit>(form, form, 10, 130, 100, 22, "Second");
    WalkAgain handler{first};
    auto *p = ShowSkinned(form, TAddItemEvent(&handler, &WalkAgain::Handle));
    ASSERT_NE(p->Adapter, nullptr);
    EXPECT_EQ(handler.Deepest, 1) << "a second walk ran inside the first";
    EXPECT_EQ(p->Adapter->Count(), 4);
    delete form;
    PumpFor(10);
}

// The framework's grid in an MDI window made in code, as a program makes
// one: wrapped by the window's adapter, its cells in the edit section's
// colour and its fixed cells in the skin's global colour.
TEST(ControlAdapter, AGridInAnMDIWindowTakesTheSkinsColours)
{
    auto m = LoadSkin("Ironstone");
    PrivateApplication app;
    TForm *frame = nullptr;
    Application->CreateForm(frame);
    frame->SetFormStyle(fsMDIForm);
    frame->SetPosition(poDesigned);
    frame->SetBounds(60, 60, 520, 380);
    ShowSkinned(frame);
    auto *child = new TForm(Application, 0);
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 300, 200);
    auto *grid = Place<TDrawGrid>(child, child, 0, 0, 260, 140, "");
    grid->SetAlign(alClient);
    const TColor plain = grid->Color();
    TsSkinProvider *p = ShowSkinned(child);
    ASSERT_NE(p->Adapter, nullptr);
    EXPECT_EQ(WrapperClass(grid), "TekGridWnd");
    EXPECT_EQ(grid->FixedColor(), m->GetGlobalColor());
    EXPECT_NE(grid->Color(), plain);
    SaveWindowPng(frame->WindowHandle(), "adapter_mdi_grid");
}

namespace {

// A part of what a window shows in its client area (R in client
// coordinates), read from the window as it stands.
std::unique_ptr<TBitmap> ClientPart(HWND Wnd, const TRect &R)
{
    auto bmp = std::make_unique<TBitmap>(R.Width(), R.Height(), pf24bit);
    HDC dc = GetDC(Wnd);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, R.Width(), R.Height(), dc, R.Left, R.Top, SRCCOPY);
    ReleaseDC(Wnd, dc);
    return bmp;
}

int DifferingPixels(TBitmap *A, TBitmap *B)
{
    int n = 0;
    for (int y = 0; y < A->Height(); ++y)
        for (int x = 0; x < A->Width(); ++x)
            n += A->Canvas()->Pixels(x, y) != B->Canvas()->Pixels(x, y);
    return n;
}

// Writes each cell's place into it; once armed, reads what the window shows
// at the cell Watched as the grid comes to draw it.
struct CellWatch : TObject {
    TGridCoord Watched{1, 1};
    bool Armed = false;
    TRect Place;
    std::unique_ptr<TBitmap> Seen;
    void Draw(TObject *Sender, int ACol, int ARow, TRect Rect, TGridDrawState)
    {
        auto *grid = static_cast<TDrawGrid *>(Sender);
        if (ACol == Watched.X && ARow == Watched.Y) {
            Place = Rect;
            if (Armed)
                Seen = ClientPart(grid->WindowHandle(), Rect);
        }
        grid->Canvas()->Brush()->SetStyle(bsClear);
        grid->Canvas()->TextRect(Rect, Rect.Left + 3, Rect.Top + 2,
                                 "Cell " + std::to_string(ACol) + "," + std::to_string(ARow));
    }
};

} // namespace

// A skinned grid that repaints shows each cell as it was until the whole
// new picture is on: a look put on the screen before the repaint (the
// grid's print, which draws the same) never shows through a grid half
// painted, whenever the system puts the window's drawing on the screen.
TEST(ControlAdapter, ARepaintedGridShowsItsCellsUntilItsNewPictureIsWhole)
{
    auto m = LoadSkin("Ironstone");
    auto *form = NewForm(320, 220, "Repainting");
    auto *grid = Place<TDrawGrid>(form, form, 10, 10, 280, 150, "");
    grid->SetColCount(3);
    grid->SetRowCount(5);
    grid->SetDefaultColWidth(80);
    CellWatch watch;
    grid->OnDrawCell = TDrawCellEvent(&watch, &CellWatch::Draw);
    ShowSkinned(form);
    ASSERT_EQ(WrapperClass(grid), "TekGridWnd");
    ASSERT_GT(watch.Place.Width(), 0) << "the cell was not drawn";
    const auto before = ClientPart(grid->WindowHandle(), watch.Place);
    // The cell shows its text: not one colour.
    auto plain = std::make_unique<TBitmap>(before->Width(), before->Height(), pf24bit);
    plain->Canvas()->Brush()->SetColor(before->Canvas()->Pixels(before->Width() - 2, before->Height() - 2));
    plain->Canvas()->FillRect(TRect(0, 0, plain->Width(), plain->Height()));
    ASSERT_GT(DifferingPixels(before.get(), plain.get()), 20) << "the cell shows no text";
    watch.Armed = true;
    RedrawWindow(grid->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    watch.Armed = false;
    ASSERT_NE(watch.Seen, nullptr) << "the grid did not repaint";
    EXPECT_EQ(DifferingPixels(watch.Seen.get(), before.get()), 0)
        << "the window showed the cell half painted while the grid repainted";
    const auto after = ClientPart(grid->WindowHandle(), watch.Place);
    EXPECT_EQ(DifferingPixels(after.get(), before.get()), 0) << "the repaint drew another cell";
    if (::testing::Test::HasFailure())
        SaveWindowPng(grid->WindowHandle(), "adapter_grid_repainted");
    delete form;
    PumpFor(10);
}
