// The framework's tree view: nodes kept in memory and mirrored into the
// native tree, what it asks and tells about selection, expansion, editing
// and deletion, late image choice, sorting, and a window made again with its
// nodes as they were.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "FormReader.h"
#include "Forms.h"
#include "GuiTest.h"
#include "ImgList.h"
#include "PngSave.h"

namespace {

// Records what the tree tells, and answers what it asks.
class TTreeEvents : public TObject {
public:
    std::vector<std::string> log;
    // The answers that the handlers copy into Allow. A test sets one to false to play a program
    // that refuses the action.
    bool allowChange = true, allowExpand = true, allowCollapse = true, allowEdit = true;
    // Children an expanding node gets when it has none yet (filled on demand).
    std::vector<std::string> fillOnExpand;
    // While empty, the text the user typed is kept; otherwise it replaces that text.
    std::string editedTo;
    int imageAsked = 0;

    void Changing(TObject *, TTreeNode *Node, bool &Allow)
    {
        log.push_back("changing " + Name(Node));
        Allow = allowChange;
    }
    void Changed(TObject *, TTreeNode *Node) { log.push_back("change " + Name(Node)); }
    void Expanding(TObject *Sender, TTreeNode *Node, bool &Allow)
    {
        log.push_back("expanding " + Name(Node));
        Allow = allowExpand;
        // Fills the node just when the expansion is allowed and it has no children yet, so opening
        // it a second time does not add them twice.
        if (Allow && Node->Count() == 0)
            for (const auto &s : fillOnExpand)
                static_cast<TCustomTreeView *>(Sender)->Items()->AddChild(Node, s);
    }
    void Expanded(TObject *, TTreeNode *Node) { log.push_back("expanded " + Name(Node)); }
    void Collapsing(TObject *, TTreeNode *Node, bool &Allow)
    {
        log.push_back("collapsing " + Name(Node));
        Allow = allowCollapse;
    }
    void Collapsed(TObject *, TTreeNode *Node) { log.push_back("collapsed " + Name(Node)); }
    void Deletion(TObject *, TTreeNode *Node) { log.push_back("delete " + Name(Node)); }
    void Editing(TObject *, TTreeNode *Node, bool &Allow)
    {
        log.push_back("editing " + Name(Node));
        Allow = allowEdit;
    }
    void Edited(TObject *, TTreeNode *Node, String &S)
    {
        log.push_back("edited " + Name(Node) + " " + S);
        if (!editedTo.empty())
            S = editedTo;
    }
    // Nodes without Data keep the image index they were given, so a test can mix fixed images with
    // ones chosen late.
    void GetImage(TObject *, TTreeNode *Node)
    {
        ++imageAsked;
        // A node's Data picks its image when the tree draws it.
        if (Node->Data())
            Node->SetImageIndex(static_cast<int>(reinterpret_cast<INT_PTR>(Node->Data())));
    }
    // A null node is logged as "nil" instead of being dereferenced.
    static std::string Name(TTreeNode *Node) { return Node ? Node->Text() : std::string("nil"); }
};

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(Application, 0);
        form->SetPosition(poDesigned);
        form->SetBounds(60, 60, 320, 300);
        // The form owns the tree, so deleting the form in TearDown frees both.
        tree = new TTreeView(form);
        tree->SetBounds(10, 10, 280, 240);
        tree->SetParent(form);
        form->Show();
    }
    void TearDown() override
    {
        // The events object is a member of the fixture and outlives this delete, so handlers that
        // run while the nodes go away still have a log to write to.
        delete form;
        PumpFor(10);
    }
    // Connects the recorder. Tests that look at the structure alone leave it out, and others clear
    // the log after their setup so that it holds just the step under test.
    void Listen()
    {
        tree->OnChanging = TTVChangingEvent(&events, &TTreeEvents::Changing);
        tree->OnChange = TTVChangedEvent(&events, &TTreeEvents::Changed);
        tree->OnExpanding = TTVExpandingEvent(&events, &TTreeEvents::Expanding);
        tree->OnExpanded = TTVExpandedEvent(&events, &TTreeEvents::Expanded);
        tree->OnCollapsing = TTVCollapsingEvent(&events, &TTreeEvents::Collapsing);
        // Collapsed and Deletion take the same arguments as Expanded, so they share its event
        // type.
        tree->OnCollapsed = TTVExpandedEvent(&events, &TTreeEvents::Collapsed);
        tree->OnDeletion = TTVExpandedEvent(&events, &TTreeEvents::Deletion);
        tree->OnEditing = TTVEditingEvent(&events, &TTreeEvents::Editing);
        tree->OnEdited = TTVEditedEvent(&events, &TTreeEvents::Edited);
    }
    // The window's items depth first, as "text" with one blank per level.
    std::vector<std::string> WindowItems() const
    {
        std::vector<std::string> out;
        // Asks the native control by message instead of going through the nodes, which makes the
        // result an independent check of the mirrored tree.
        Walk(reinterpret_cast<HTREEITEM>(SendMessageA(tree->Handle(), TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, out);
        return out;
    }
    void Walk(HTREEITEM Item, int Level, std::vector<std::string> &Out) const
    {
        // The loop follows the siblings, and the recursion below goes into the children of each
        // item before the next sibling. That gives the same depth-first order as NodeItems.
        for (; Item; Item = reinterpret_cast<HTREEITEM>(SendMessageA(tree->Handle(), TVM_GETNEXTITEM, TVGN_NEXT,
                                                                    reinterpret_cast<LPARAM>(Item)))) {
            // Room for 63 characters and the terminator, which is enough for the short names used
            // in these tests.
            char text[64] = {};
            TVITEMA it{};
            it.mask = TVIF_TEXT | TVIF_HANDLE;
            it.hItem = Item;
            it.pszText = text;
            it.cchTextMax = sizeof(text);
            SendMessageA(tree->Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
            Out.push_back(std::string(static_cast<size_t>(Level), ' ') + text);
            Walk(reinterpret_cast<HTREEITEM>(
                     SendMessageA(tree->Handle(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(Item))),
                 Level + 1, Out);
        }
    }
    // The nodes depth first in the same notation.
    std::vector<std::string> NodeItems() const
    {
        std::vector<std::string> out;
        // GetNext moves on in depth-first order across levels, so one loop visits the whole tree.
        for (TTreeNode *n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
            out.push_back(std::string(static_cast<size_t>(n->Level()), ' ') + n->Text());
        return out;
    }
    // The user's keys reach the focused tree as the keyboard would send them.
    void Key(WPARAM VirtualKey)
    {
        // SendMessage returns after the tree has handled the key, so the log can be checked at
        // once.
        SendMessageA(tree->Handle(), WM_KEYDOWN, VirtualKey, 0);
        // The two top bits mark the key as previously down and now being released, as in a real
        // WM_KEYUP.
        SendMessageA(tree->Handle(), WM_KEYUP, VirtualKey, static_cast<LPARAM>(0xC0000000u));
    }
    TForm *form = nullptr;
    TTreeView *tree = nullptr;
    TTreeEvents events;
};

using Lines = std::vector<std::string>;

TEST_F(TreeViewTest, NodesAreAddedWhereAskedAndTheWindowShowsTheSameTree)
{
    TTreeNodes *items = tree->Items();
    int data = 7;
    // The calls are deliberately out of display order. Add puts d at the end of the level of b,
    // AddFirst puts a at its start, and Insert puts c directly before d, which gives a, b, c, d at
    // the top.
    TTreeNode *b = items->Add(nullptr, "b");
    TTreeNode *d = items->Add(b, "d");
    TTreeNode *a = items->AddFirst(b, "a");
    TTreeNode *c = items->Insert(d, "c");
    TTreeNode *b2 = items->AddChild(b, "b2");
    TTreeNode *b1 = items->AddChildFirst(b, "b1");
    TTreeNode *b3 = items->AddChildObject(b, "b3", &data);
    TTreeNode *b21 = items->AddChild(b2, "b21");

    const Lines want{"a", "b", " b1", " b2", "  b21", " b3", "c", "d"};
    EXPECT_EQ(NodeItems(), want);
    EXPECT_EQ(WindowItems(), want);
    EXPECT_EQ(items->Count(), 8);
    EXPECT_EQ(SendMessageA(tree->Handle(), TVM_GETCOUNT, 0, 0), 8);
    // Item of the tree counts depth first from 0: a, b, b1, b2, b21. With eight nodes, index 8 is
    // the first invalid one.
    EXPECT_EQ(items->Item(4), b21);
    EXPECT_THROW(items->Item(8), EListError);

    EXPECT_EQ(b3->Data(), &data);
    EXPECT_EQ(b21->Parent(), b2);
    EXPECT_EQ(b->GetFirstChild(), b1);
    EXPECT_EQ(b->Count(), 3);
    // Item of a node counts its direct children, so index 1 is b2 and b21 is not included.
    EXPECT_EQ(b->Item(1), b2);
    EXPECT_EQ(b1->getNextSibling(), b2);
    EXPECT_EQ(b3->getNextSibling(), nullptr);
    // With no child or sibling of its own, b21 is followed by the next sibling of its parent.
    EXPECT_EQ(b21->GetNext(), b3);
    EXPECT_EQ(b3->GetNext(), c);
    EXPECT_EQ(c->GetPrev(), b3);
    EXPECT_EQ(b21->Level(), 2);
    // Index is the place among siblings (a, b, c), while AbsoluteIndex also counts the four nodes
    // below b: 2 + 4 = 6.
    EXPECT_EQ(c->Index(), 2);
    EXPECT_EQ(c->AbsoluteIndex(), 6);
    EXPECT_TRUE(b21->HasAsParent(b));
    EXPECT_FALSE(a->HasAsParent(b));
    // A node with children shows its button; a leaf none.
    EXPECT_TRUE(b->HasChildren());
    EXPECT_FALSE(a->HasChildren());

    b2->SetText("renamed");
    EXPECT_EQ(WindowItems()[3], " renamed");
}

TEST_F(TreeViewTest, DeletingTellsOfEachNodeChildrenFirstAndKeepsWindowAndCountInStep)
{
    Listen();
    TTreeNodes *items = tree->Items();
    TTreeNode *p = items->Add(nullptr, "p");
    TTreeNode *q = items->AddChild(p, "q");
    items->AddChild(q, "q1");
    items->AddChild(p, "r");
    items->Add(nullptr, "s");
    // Selecting the node about to be deleted makes the deletion move the selection too, and the
    // log has to show that move after the delete entries.
    tree->SetSelected(q);
    events.log.clear();

    q->Delete();
    // The child q1 is reported before q. Then the selection goes to r, the next sibling of q, with
    // the usual question and answer.
    EXPECT_EQ(events.log, (Lines{"delete q1", "delete q", "changing r", "change r"}));
    EXPECT_EQ(WindowItems(), (Lines{"p", " r", "s"}));
    EXPECT_EQ(items->Count(), 3);
    EXPECT_EQ(tree->Selected()->Text(), "r");

    // The last child gone, its parent has no button.
    events.log.clear();
    p->DeleteChildren();
    EXPECT_FALSE(p->HasChildren());
    EXPECT_EQ(items->Count(), 2);

    events.log.clear();
    items->Clear();
    // The first entry is for s, the last top-level node, although p is displayed above it. For p
    // just the presence of an entry is checked, not its place.
    EXPECT_EQ(events.log.front(), "delete s");
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "delete p"), events.log.end());
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(SendMessageA(tree->Handle(), TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
}

TEST_F(TreeViewTest, SelectionIsAskedAndToldAndCanBeRefused)
{
    Listen();
    TTreeNode *a = tree->Items()->Add(nullptr, "a");
    TTreeNode *b = tree->Items()->Add(nullptr, "b");

    tree->SetSelected(a);
    EXPECT_EQ(events.log, (Lines{"changing a", "change a"}));
    EXPECT_TRUE(a->Selected());

    events.log.clear();
    events.allowChange = false;
    b->SetSelected(true);
    // A refused change stops after the question: there is no "change" entry, and the selection
    // stays on a.
    EXPECT_EQ(events.log, (Lines{"changing b"}));
    EXPECT_EQ(tree->Selected(), a);

    // The user's arrow key is asked the same way.
    events.allowChange = true;
    events.log.clear();
    // The arrow key is meant for a focused tree.
    tree->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(events.log, (Lines{"changing b", "change b"}));
    EXPECT_EQ(tree->Selected(), b);
}

TEST_F(TreeViewTest, ANodeFilledOnDemandExpandsAndTheUserIsAskedEachTime)
{
    Listen();
    TTreeNode *folder = tree->Items()->Add(nullptr, "folder");
    // Shows the expand button although the node has no children yet; without it there would be
    // nothing to open before the handler fills the node.
    folder->SetHasChildren(true);
    events.fillOnExpand = {"x", "y"};

    // Refused: nothing is filled and the node stays closed.
    events.allowExpand = false;
    folder->Expand(false);
    EXPECT_FALSE(folder->Expanded());
    EXPECT_EQ(folder->Count(), 0);

    events.allowExpand = true;
    events.log.clear();
    folder->Expand(false);
    // The log shows one question and one answer, and the children added by the handler in between
    // are already in the window afterwards.
    EXPECT_EQ(events.log, (Lines{"expanding folder", "expanded folder"}));
    EXPECT_TRUE(folder->Expanded());
    EXPECT_EQ(WindowItems(), (Lines{"folder", " x", " y"}));

    events.log.clear();
    folder->Collapse(false);
    EXPECT_EQ(events.log, (Lines{"collapsing folder", "collapsed folder"}));
    EXPECT_FALSE(folder->Expanded());

    // By the keyboard, every time (the window asks once only for itself).
    tree->SetSelected(folder);
    tree->SetFocus();
    // The second round is the real check: the node has been open before and has its children, and
    // the program must still be asked.
    for (int round = 0; round < 2; ++round) {
        events.log.clear();
        Key(VK_ADD);
        EXPECT_EQ(events.log, (Lines{"expanding folder", "expanded folder"})) << round;
        Key(VK_SUBTRACT);
        EXPECT_FALSE(folder->Expanded()) << round;
    }
    // Refused by the program's handler.
    Key(VK_ADD);
    events.allowCollapse = false;
    folder->Collapse(false);
    EXPECT_TRUE(folder->Expanded());
}

TEST_F(TreeViewTest, AWindowMadeAgainHasItsNodesExpandedAndSelectedAsBefore)
{
    Listen();
    TTreeNodes *items = tree->Items();
    TTreeNode *a = items->Add(nullptr, "a");
    TTreeNode *a1 = items->AddChild(a, "a1");
    // The nodes cover three cases: a is open, a1 is closed but has a child, and b is closed and
    // was never opened.
    items->AddChild(a1, "a11");
    TTreeNode *b = items->Add(nullptr, "b");
    items->AddChild(b, "b1");
    int data = 3;
    a1->SetData(&data);
    a->Expand(false);
    tree->SetSelected(a1);
    const HWND before = tree->Handle();
    events.log.clear();

    // The border is part of the window's style, and changing it makes the tree create a new
    // window. The comparison of handles proves that this really happened.
    tree->SetBorderStyle(bsNone);
    ASSERT_NE(tree->Handle(), before);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(events.log.empty()) << events.log.front();
    EXPECT_EQ(WindowItems(), (Lines{"a", " a1", "  a11", "b", " b1"}));
    EXPECT_TRUE(a->Expanded());
    EXPECT_FALSE(a1->Expanded());
    EXPECT_FALSE(b->Expanded());
    EXPECT_EQ(tree->Selected(), a1);
    // Data belongs to the node in memory, so the same pointer must come back after the window was
    // replaced.
    EXPECT_EQ(a1->Data(), &data);
    EXPECT_EQ(items->Count(), 5);
}

TEST_F(TreeViewTest, ATreeWithoutAWindowKeepsItsStateUntilTheWindowComes)
{
    // Owned by the form but without a parent, so it has no window yet and its nodes live in memory
    // alone.
    auto *loose = new TTreeView(form);
    loose->OnChange = TTVChangedEvent(&events, &TTreeEvents::Changed);
    TTreeNode *a = loose->Items()->Add(nullptr, "a");
    TTreeNode *a1 = loose->Items()->AddChild(a, "a1");
    a->Expand(false);
    loose->SetSelected(a1);
    // Just OnChange is connected here, so the log has no "changing" entry.
    EXPECT_EQ(events.log, (Lines{"change a1"}));
    EXPECT_FALSE(loose->HandleAllocated());
    EXPECT_TRUE(a->Expanded());

    loose->SetParent(form);
    // If no window exists yet, the second operand asks for the handle, which creates it.
    ASSERT_TRUE(loose->HandleAllocated() || loose->Handle());
    EXPECT_TRUE(a->Expanded());
    EXPECT_EQ(loose->Selected(), a1);
}

TEST_F(TreeViewTest, SortingOrdersEveryLevelInNodesAndWindow)
{
    TTreeNodes *items = tree->Items();
    TTreeNode *m = items->Add(nullptr, "m");
    items->Add(nullptr, "c");
    items->Add(nullptr, "x");
    items->AddChild(m, "zz");
    items->AddChild(m, "aa");

    // False sorts the top level alone: c, m and x are put in order while zz stays before aa below
    // m.
    tree->AlphaSort(false);
    EXPECT_EQ(WindowItems(), (Lines{"c", "m", " zz", " aa", "x"}));
    tree->AlphaSort(true);
    EXPECT_EQ(WindowItems(), (Lines{"c", "m", " aa", " zz", "x"}));
    EXPECT_EQ(NodeItems(), WindowItems());

    // By a comparison of the program's: text length, longest first, and
    // the order of equals kept.
    auto longestFirst = [](TTreeNode *A, TTreeNode *B, LPARAM) {
        // The sizes are cast before the subtraction, because unsigned values would wrap around
        // instead of going negative. For A "bbb" and B "aa" the result is 2 - 3 = -1, which puts
        // the longer text first.
        return static_cast<int>(B->Text().size()) - static_cast<int>(A->Text().size());
    };
    items->AddChild(m, "bbb");
    m->CustomSort(longestFirst, 0);
    // "aa" and "zz" are equally long, so they keep the order that the sort before gave them.
    EXPECT_EQ(WindowItems(), (Lines{"c", "m", " bbb", " aa", " zz", "x"}));
    EXPECT_EQ(NodeItems(), WindowItems());
}

TEST_F(TreeViewTest, ImagesAreChosenWhenDrawnAndTheSelectedNodeShowsItsSelectedImage)
{
    auto *images = new TImageList(form, 16, 16);
    // The list gets red at index 0, blue at 1 and lime at 2, so the colour of a pixel tells which
    // image was drawn.
    for (TColor color : {clRed, clBlue, clLime}) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        bmp.Canvas()->Brush()->SetColor(color);
        bmp.Canvas()->FillRect(TRect(0, 0, 16, 16));
        images->Add(&bmp, nullptr);
    }
    tree->SetImages(images);
    tree->OnGetImageIndex = TTVExpandedEvent(&events, &TTreeEvents::GetImage);
    // Keeps the selection visible without the focus, which this test does not set.
    tree->SetHideSelection(false);
    TTreeNode *a = tree->Items()->Add(nullptr, "a");
    TTreeNode *b = tree->Items()->Add(nullptr, "b");
    TTreeNode *c = tree->Items()->Add(nullptr, "c");
    for (TTreeNode *n : {a, b, c}) {
        n->SetImageIndex(0);
        n->SetSelectedIndex(1);
    }
    // Data holds the number 2 itself, not an address. The handler turns it back into an image
    // index when c is drawn, replacing the 0 set above.
    c->SetData(reinterpret_cast<void *>(INT_PTR(2)));
    tree->SetSelected(b);
    // RDW_UPDATENOW paints before the call returns, so the picture and the pixels read below show
    // the current state.
    RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    SaveWindowPng(tree->Handle(), "framework_treeview_images");

    EXPECT_GT(events.imageAsked, 0);
    // The image sits left of the text, centred on the row.
    auto imageColor = [&](TTreeNode *n) {
        const TRect text = n->DisplayRect(true);
        // Ten pixels left of the text falls inside the 16 pixels of the image.
        return ClientPixel(tree->Handle(), text.Left - 10, (text.Top + text.Bottom) / 2);
    };
    EXPECT_EQ(imageColor(a), RGB(255, 0, 0));
    EXPECT_EQ(imageColor(b), RGB(0, 0, 255)) << "the selected node's image";
    EXPECT_EQ(imageColor(c), RGB(0, 255, 0)) << "chosen by the event";
}

TEST_F(TreeViewTest, ASelectionWithoutFocusShowsReadableText)
{
    // A tree whose text has the colour of the face a kept selection lies on,
    // and a dark tree with light text that hides its selection: the selected
    // node's text must stand out from what it is drawn on in both.
    struct Case {
        bool hideSelection;
        TColor color, font;
        const char *png;
    };
    for (const Case &c : {Case{false, clBlack, clBtnFace, "framework_treeview_kept_selection"},
                          Case{true, clBlack, clWhite, "framework_treeview_hidden_selection"}}) {
        SCOPED_TRACE(c.png);
        // Both cases use the same tree, so the node of the first must go before the second starts.
        tree->Items()->Clear();
        tree->SetColor(c.color);
        tree->Font()->SetColor(ColorToRGB(c.font));
        tree->SetHideSelection(c.hideSelection);
        // Wide letters cover many pixels, which keeps the count below well clear of its limit.
        TTreeNode *a = tree->Items()->Add(nullptr, "WWWWWWWW");
        tree->SetSelected(a);
        // Takes the focus away, since the test is about how a selection looks without it.
        SetFocus(nullptr);
        RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SaveWindowPng(tree->Handle(), c.png);
        const TRect r = a->DisplayRect(true);
        // Without its selection shown the node lies on the tree's colour.
        const COLORREF under = c.hideSelection ? COLORREF(ColorToRGB(c.color)) : GetSysColor(COLOR_BTNFACE);
        int text = 0;
        // Counts the pixels of the text rectangle that differ from the background. Invisible text
        // would leave the count near 0, and the check demands more than 20.
        for (int x = r.Left; x < r.Right; ++x)
            for (int y = r.Top; y < r.Bottom; ++y)
                text += ClientPixel(tree->Handle(), x, y) != under ? 1 : 0;
        EXPECT_GT(text, 20);
    }
}

TEST_F(TreeViewTest, NodeAtAPointAndARightClickSelectingIt)
{
    TTreeNode *a = tree->Items()->Add(nullptr, "alpha");
    TTreeNode *b = tree->Items()->Add(nullptr, "beta");
    tree->SetSelected(a);
    const TRect r = b->DisplayRect(true);
    // The point to click is the middle of this rectangle, so an empty one must stop the test here.
    ASSERT_GT(r.Bottom, r.Top);
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(tree->GetNodeAt(x, y), b);
    // A height of 230 is still inside the 240 of the tree but below both rows, so no node is
    // there.
    EXPECT_EQ(tree->GetNodeAt(x, 230), nullptr);
    EXPECT_EQ(tree->TopItem(), a);

    for (bool select : {false, true}) {
        // Starts both rounds from a; otherwise the result of one could decide the next.
        tree->SetSelected(a);
        tree->SetRightClickSelect(select);
        // The tree tracks a pressed button until it is released.
        PostMessageA(tree->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        // This call may not return until the tree sees the button released, which is why the
        // release was queued before it.
        SendMessageA(tree->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        PumpFor(20);
        EXPECT_EQ(tree->Selected(), select ? b : a) << select;
    }
}

TEST_F(TreeViewTest, EditingInPlaceIsAskedAndItsTextMayBeChanged)
{
    Listen();
    TTreeNode *a = tree->Items()->Add(nullptr, "old");
    tree->SetFocus();

    // Read-only, or refused by the event: no edit.
    tree->SetReadOnly(true);
    EXPECT_FALSE(a->EditText());
    tree->SetReadOnly(false);
    // Read-only is switched off first, so this refusal can come from the event alone.
    events.allowEdit = false;
    EXPECT_FALSE(a->EditText());
    EXPECT_FALSE(tree->IsEditing());

    events.allowEdit = true;
    events.editedTo = "changed";
    ASSERT_TRUE(a->EditText());
    EXPECT_TRUE(tree->IsEditing());
    HWND edit = reinterpret_cast<HWND>(SendMessageA(tree->Handle(), TVM_GETEDITCONTROL, 0, 0));
    SetWindowTextA(edit, "typed");
    // FALSE ends the edit and keeps the typed text; TRUE would cancel it.
    SendMessageA(tree->Handle(), TVM_ENDEDITLABELNOW, FALSE, 0);
    // The entry still names the node "old", because the handler runs before the new text is
    // stored. Its answer "changed" then wins over "typed", in the node as well as in the window.
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "edited old typed"), events.log.end());
    EXPECT_EQ(a->Text(), "changed");
    EXPECT_EQ(WindowItems(), (Lines{"changed"}));
}

TEST_F(TreeViewTest, StylePropertiesReachTheWindowFromAFormDescriptionAndLater)
{
    auto *read = new TForm(Application, 0);
    // Frees the form at the end of the test, also when an ASSERT leaves the function early.
    std::unique_ptr<TForm> owner(read);
    ReadComponentText(read, "object Form1: TForm\n"
                            "  Left = 60\n"
                            "  Top = 60\n"
                            "  object Tree1: TTreeView\n"
                            "    Indent = 25\n"
                            "    ShowRoot = False\n"
                            "    ShowLines = False\n"
                            "    ShowButtons = False\n"
                            "    ReadOnly = True\n"
                            "    HideSelection = False\n"
                            "    RightClickSelect = True\n"
                            "  end\n"
                            "end\n");
    auto *t = dynamic_cast<TTreeView *>(read->FindComponent("Tree1"));
    ASSERT_NE(t, nullptr);
    // The handle is kept for the rest of the test, so the style checks below also require that the
    // setters change this window and do not replace it.
    const HWND h = t->Handle();
    auto style = [&] { return GetWindowLongPtrA(h, GWL_STYLE); };
    // ReadOnly works in reverse: a read-only tree lacks TVS_EDITLABELS. The description turned the
    // other three off directly.
    EXPECT_EQ(style() & (TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS | TVS_EDITLABELS), 0);
    EXPECT_NE(style() & TVS_SHOWSELALWAYS, 0);
    EXPECT_TRUE(t->RightClickSelect());
    EXPECT_EQ(t->Indent(), 25);

    struct Case {
        void (TCustomTreeView::*set)(bool);
        bool value;
        LONG_PTR bit;
    };
    // Each case sets one property and expects its bit to appear. ReadOnly is set to false for
    // this, since that is what allows labels to be edited.
    for (const Case c : {Case{&TCustomTreeView::SetShowRoot, true, TVS_LINESATROOT},
                         Case{&TCustomTreeView::SetShowLines, true, TVS_HASLINES},
                         Case{&TCustomTreeView::SetShowButtons, true, TVS_HASBUTTONS},
                         Case{&TCustomTreeView::SetReadOnly, false, TVS_EDITLABELS}}) {
        (t->*c.set)(c.value);
        EXPECT_NE(style() & c.bit, 0) << c.bit;
    }
    // Also reversed: hiding the selection removes TVS_SHOWSELALWAYS.
    t->SetHideSelection(true);
    EXPECT_EQ(style() & TVS_SHOWSELALWAYS, 0);
}

TEST_F(TreeViewTest, AnImageListGoesToTheWindowAndLeavesItWhenFreed)
{
    auto *images = new TImageList(form, 16, 16);
    tree->SetImages(images);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(tree->Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0)),
              images->Handle());
    // The list is deleted ahead of its owner, the form. The tree must then drop its own pointer
    // and also take the list out of the native window, so both are checked.
    delete images;
    EXPECT_EQ(tree->Images(), nullptr);
    EXPECT_EQ(SendMessageA(tree->Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0), 0);
}

} // namespace
