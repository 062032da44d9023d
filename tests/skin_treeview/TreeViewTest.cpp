// The skinned tree view with a skin whose "EDIT" section has a normal and a
// hot colour of its own: the tree's colours, its background and its frame
// are read back, through a skin change and the skin's removal.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FormReader.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "SkinFixture.h"
#include "StateTestSupport.h"
#include "TestSkin.h"
#include "TypInfo.h"
#include "sCommonData.h"
#include "sLabel.h"
#include "sSkinManager.h"
#include "sTreeView.h"

namespace {

// Four different values, so a colour read back tells the normal look from the hot one and the body
// from the text.
constexpr TColor BodyColor = 0xF0E0D0;
constexpr TColor HotBodyColor = 0xD0F0E0;
constexpr TColor FontColor = 0x800000;
constexpr TColor HotFontColor = 0x004000;

std::unique_ptr<TsSkinManager> LoadTreeSkin()
{
    TestSkin::Options o = TestSkin::Sound();
    TestSkin::Section *edit = o.Find("EDIT");
    // The options hold colours as decimal text: 0xF0E0D0 is written as "15786192". The section is
    // changed in place, so this has to happen before the options are loaded.
    edit->Set("COLOR", std::to_string(BodyColor));
    edit->Set("HOTCOLOR", std::to_string(HotBodyColor));
    edit->Set("FONTCOLOR", std::to_string(FontColor));
    edit->Set("HOTFONTCOLOR", std::to_string(HotFontColor));
    return SkinFixture::LoadFolder(o, TestSkin::ScratchDir("treeview"), "Trees");
}

void Redraw(HWND Wnd)
{
    // RDW_FRAME has the non-client area repainted as well, which the frame checks rely on.
    // RDW_UPDATENOW paints before the call returns, and the pump then handles messages that were
    // posted meanwhile.
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(20);
}

// A pixel of the whole window (frame included).
COLORREF WindowPixel(HWND Wnd, int X, int Y)
{
    // A window DC has its origin at the window's outer corner, so X and Y here are not the client
    // coordinates that ClientPixel takes.
    HDC dc = GetWindowDC(Wnd);
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Wnd, dc);
    return c;
}

// The form the trees are read into; its field names the tree's class, so the
// program keeps that class.
class TTreeForm : public TForm {
public:
    DECLARE_CLASSNAME(TTreeForm)
    TTreeForm(TComponent *AOwner, int Dummy) : TForm(AOwner, Dummy) {}
    // Filled in by the reader when the description has an object named Tree. The form owns the
    // tree, so this pointer must not be deleted.
    TsTreeView *Tree = nullptr;
};

// Runs during static initialisation, before a test reads a form. The class name and the field name
// must match those in the text that ReadTree builds.
const auto registeredTreeForm = RegisterClassInfo<TTreeForm, TForm>("TTreeForm").Field("Tree", &TTreeForm::Tree);

// Shares one loaded skin among the tests and gives each its own form, read from text. The tests
// send skin commands to the tree's window rather than to the manager, so the manager keeps its
// skin for the next test.
class SkinnedTrees : public testing::Test {
protected:
    static void SetUpTestSuite() { manager_ = LoadTreeSkin().release(); }
    static void TearDownTestSuite()
    {
        delete manager_;
        manager_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(DefaultManager, manager_);
        ASSERT_TRUE(manager_->SkinData && manager_->SkinData->Active);
        Application->OnException = TExceptionEvent(&catcher_, &state::TExceptionCatcher::Caught);
    }
    void TearDown() override
    {
        form_.reset();
        PumpFor(10);
        EXPECT_EQ(catcher_.count, 0) << catcher_.message;
    }
    // A form read from its description with one tree of three nodes.
    TsTreeView *ReadTree(const std::string &TreeProps = "")
    {
        // The form is left hidden, so a test can look at the tree before the first paint.
        // TreeProps is pasted in just before the tree's "end", so it must be whole lines, each
        // ending in a line break.
        auto form = std::make_unique<TTreeForm>(nullptr, 0);
        ReadComponentText(form.get(), "object TreeForm: TTreeForm\n"
                                       "  Left = 100\n"
                                       "  Top = 100\n"
                                       "  Width = 300\n"
                                       "  Height = 240\n"
                                       "  Color = clWhite\n"
                                       "  object Tree: TsTreeView\n"
                                       "    Left = 20\n"
                                       "    Top = 30\n"
                                       "    Width = 200\n"
                                       "    Height = 150\n" +
                                           TreeProps +
                                           "  end\n"
                                           "end\n");
        TsTreeView *tree = form->Tree;
        // Moving the pointer leaves the form object where it is, so tree stays valid. form_ takes
        // the form even when no tree was read, and TearDown then frees it.
        form_ = std::move(form);
        if (tree) {
            TTreeNode *root = tree->Items()->Add(nullptr, "Root");
            tree->Items()->AddChild(root, "First child");
            tree->Items()->AddChild(root, "Second child");
            // Opens the root alone, not its descendants, which is enough to give both children a
            // visible row.
            root->Expand(false);
        }
        return tree;
    }
    // The tree's background below its nodes.
    static COLORREF BodyPixel(TsTreeView *Tree) { return ClientPixel(Tree->Handle(), 150, 120); }

    static inline TsSkinManager *manager_ = nullptr;
    PrivateApplication app_;
    state::TExceptionCatcher catcher_;
    // Declared after app_ and catcher_, so it is destroyed before them even if TearDown did not
    // empty it.
    std::unique_ptr<TForm> form_;
};

TEST_F(SkinnedTrees, ATreeReadWithASkinHasItsColoursAndFrameBeforeItIsShown)
{
    TsTreeView *tree = ReadTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->SkinData()->SkinSection(), "EDIT");
    // Color() reports the skin's normal colour, while the window itself is filled with the hot
    // one, as the checks below show.
    EXPECT_EQ(tree->Color(), BodyColor);
    ASSERT_TRUE(tree->ScrollWnd()) << "the wrapper is there from Loaded";
    EXPECT_FALSE(IsWindowVisible(tree->Handle()));
    // The wrapper fills the background in the hot colour, and the tree's
    // own rows and text follow it.
    EXPECT_EQ(COLORREF(SendMessageA(tree->Handle(), TVM_GETBKCOLOR, 0, 0)), COLORREF(HotBodyColor));
    EXPECT_EQ(tree->Font()->Color(), HotFontColor);

    form_->Show();
    Redraw(form_->Handle());
    SaveWindowPng(form_->Handle(), "treeview_skinned");
    EXPECT_EQ(BodyPixel(tree), COLORREF(HotBodyColor));
    // Behind the text of a node that is not selected: the same colour.
    const TRect text = tree->Items()->Item(1)->DisplayRect(true);
    // Item 0 is the root, so item 1 is "First child". The point lies in the top right corner of
    // its text rectangle, where the background is expected rather than a letter.
    EXPECT_EQ(ClientPixel(tree->Handle(), text.Right - 1, text.Top + 1), COLORREF(HotBodyColor));
    // The frame is the cached skin image's.
    TBitmap *cache = tree->SkinData()->FCacheBmp.get();
    ASSERT_TRUE(cache);
    // The outer corner, a point on the left edge and one on the top edge. The cached image and the
    // window DC both start at the window's corner, so the same coordinates serve for both.
    for (POINT p : {POINT{0, 0}, POINT{1, 40}, POINT{100, 1}})
        EXPECT_EQ(WindowPixel(tree->Handle(), p.x, p.y), GetPixel(cache->Canvas()->Handle(), p.x, p.y))
            << p.x << "," << p.y;

    // A new font or colour for the tree leaves the background as the wrapper fills it.
    tree->Font()->SetSize(11);
    tree->SetColor(clAqua);
    // Asks the control itself, because Color() would just return the aqua set above.
    EXPECT_EQ(COLORREF(SendMessageA(tree->Handle(), TVM_GETBKCOLOR, 0, 0)), COLORREF(HotBodyColor));
}

TEST_F(SkinnedTrees, RemovingTheSkinGivesBackTheNativeFrameAndTheSystemColours)
{
    TsTreeView *tree = ReadTree();
    ASSERT_NE(tree, nullptr);
    form_->Show();
    Redraw(form_->Handle());

    // The command reaches this one tree, with the manager as its parameter. The manager stays
    // loaded, which lets the skin be put back further down.
    SendMessageA(tree->Handle(), SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(manager_));
    PumpFor(10);
    EXPECT_FALSE(tree->ScrollWnd());
    EXPECT_EQ(tree->Color(), clWindow);
    EXPECT_EQ(tree->Font()->Color(), clWindowText);
    Redraw(form_->Handle());
    SaveWindowPng(form_->Handle(), "treeview_unskinned");
    // clWindow is a system colour number, not a pixel value, so it is resolved before it is
    // compared with the screen.
    EXPECT_EQ(BodyPixel(tree), COLORREF(ColorToRGB(clWindow)));

    // The skin back: colours and wrapper again.
    SendMessageA(tree->Handle(), SM_VORNICCMD, VornicWParam(EK_NEWSKIN), reinterpret_cast<LPARAM>(manager_));
    // The new skin is announced first and the refresh follows; the colours and the wrapper are
    // checked after both.
    SendMessageA(tree->Handle(), SM_VORNICCMD, VornicWParam(EK_REFRESH), reinterpret_cast<LPARAM>(manager_));
    EXPECT_TRUE(tree->ScrollWnd());
    EXPECT_EQ(tree->Color(), BodyColor);
    Redraw(form_->Handle());
    EXPECT_EQ(BodyPixel(tree), COLORREF(HotBodyColor));
}

TEST_F(SkinnedTrees, ATreeWithItsOwnColourKeepsItThroughRefreshAndRemoval)
{
    // CustomColor is what separates this tree from the others: without it, the tree takes the
    // section's colour, as the first test shows.
    TsTreeView *tree = ReadTree("    Color = clYellow\n"
                                "    SkinData.CustomColor = True\n");
    ASSERT_NE(tree, nullptr);
    form_->Show();
    EXPECT_EQ(tree->Color(), clYellow);
    SendMessageA(tree->Handle(), SM_VORNICCMD, VornicWParam(EK_REFRESH), reinterpret_cast<LPARAM>(manager_));
    EXPECT_EQ(tree->Color(), clYellow);
    SendMessageA(tree->Handle(), SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(manager_));
    EXPECT_EQ(tree->Color(), clYellow);
    Redraw(form_->Handle());
    // Color() alone could be right while the window is painted otherwise, so the pixel is read as
    // well.
    EXPECT_EQ(BodyPixel(tree), COLORREF(ColorToRGB(clYellow)));
    // Puts the skin back so that the form is torn down in its skinned state; an exception on the
    // way is caught and fails the test in TearDown.
    SendMessageA(tree->Handle(), SM_VORNICCMD, VornicWParam(EK_NEWSKIN), reinterpret_cast<LPARAM>(manager_));
    SendMessageA(tree->Handle(), SM_VORNICCMD, VornicWParam(EK_REFRESH), reinterpret_cast<LPARAM>(manager_));
}

TEST_F(SkinnedTrees, TheBoundLabelFollowsTheTree)
{
    TsTreeView *tree = ReadTree("    BoundLabel.Active = True\n"
                                "    BoundLabel.Caption = 'Folders'\n");
    ASSERT_NE(tree, nullptr);
    form_->Show();
    TCustomLabel *label = tree->BoundLabel()->TheLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Folders");
    EXPECT_TRUE(label->Visible());
    tree->Hide();
    EXPECT_FALSE(label->Visible());
    tree->Show();
    tree->SetLeft(40);
    // The tree moves from 20 to 40. The exact gap is not checked, just that the label starts left
    // of the tree's new edge.
    EXPECT_LT(label->Left(), 40);
}

} // namespace
