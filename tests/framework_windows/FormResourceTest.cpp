// A form read from its text resource: its controls, their properties, the
// menus, and the handlers wired by name.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TypInfo.h"

namespace {

// Stands in for a program's main form. The pointers start null and are filled through the
// registration below when the form is read. The handlers only record what reached them, so a test
// can tell from the counters and vectors which names were wired and how often each handler ran.
class TSampleMainForm : public TForm {
public:
    DECLARE_CLASSNAME(TSampleMainForm)
    using TForm::TForm;

    TLabel *sLabel1 = nullptr;
    TListView *sListView1 = nullptr;
    TLabel *sLabel2 = nullptr;
    TComboBox *sComboBox1 = nullptr;
    TEdit *sDirectoryEdit1 = nullptr;
    TButton *sButton1 = nullptr;
    TButton *sButton4 = nullptr;
    TMemo *sMemo1 = nullptr;
    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *File1 = nullptr;
    TMenuItem *Addfiles2 = nullptr;
    TMenuItem *Exit1 = nullptr;
    TPopupMenu *addPopupMenu = nullptr;
    TMenuItem *AddFiles1 = nullptr;
    TTimer *Timer1 = nullptr;

    // Both tests that check the caption expect the text set here, so they see the form as OnCreate
    // leaves it; the counter shows that the handler ran exactly once.
    void FormCreate(TObject *) { SetCaption("Video converter"); ++creates; }
    void FormShow(TObject *) { ++shows; }
    // The button and two menu items, one in the main menu and one in the popup menu, all end up
    // here, so the sender is kept to tell them apart and to check their order.
    void sButton1Click(TObject *Sender) { clickedBy.push_back(Sender); }
    // The key is recorded but left unchanged, so the handler does not swallow it.
    void sListView1KeyDown(TObject *, Word &Key, TShiftState) { keys.push_back(Key); }
    void sDirectoryEdit1Change(TObject *) { ++changes; }

    int creates = 0, shows = 0, changes = 0;
    std::vector<TObject *> clickedBy;
    std::vector<Word> keys;
};

// Being a namespace-scope constant, this registers the class during static initialisation, before
// a test can create the form. Each string is the name that ties a member to the resource, so a
// renamed or new component or handler needs its entry here as well.
const auto registeredSample = RegisterClassInfo<TSampleMainForm, TForm>("TSampleMainForm")
    .Field("sLabel1", &TSampleMainForm::sLabel1)
    .Field("sListView1", &TSampleMainForm::sListView1)
    .Field("sLabel2", &TSampleMainForm::sLabel2)
    .Field("sComboBox1", &TSampleMainForm::sComboBox1)
    .Field("sDirectoryEdit1", &TSampleMainForm::sDirectoryEdit1)
    .Field("sButton1", &TSampleMainForm::sButton1)
    .Field("sButton4", &TSampleMainForm::sButton4)
    .Field("sMemo1", &TSampleMainForm::sMemo1)
    .Field("MainMenu1", &TSampleMainForm::MainMenu1)
    .Field("File1", &TSampleMainForm::File1)
    .Field("Addfiles2", &TSampleMainForm::Addfiles2)
    .Field("Exit1", &TSampleMainForm::Exit1)
    .Field("addPopupMenu", &TSampleMainForm::addPopupMenu)
    .Field("AddFiles1", &TSampleMainForm::AddFiles1)
    .Field("Timer1", &TSampleMainForm::Timer1)
    .Method("FormCreate", &TSampleMainForm::FormCreate)
    .Method("FormShow", &TSampleMainForm::FormShow)
    .Method("sButton1Click", &TSampleMainForm::sButton1Click)
    .Method("sListView1KeyDown", &TSampleMainForm::sListView1KeyDown)
    .Method("sDirectoryEdit1Change", &TSampleMainForm::sDirectoryEdit1Change);

TEST(FormResourceTest, AFormReadFromItsResourceHasItsControlsPropertiesAndHandlers)
{
    PrivateApplication app;
    TSampleMainForm *form = nullptr;
    // The class to create comes from the type of the pointer passed in, and the form is returned
    // through it.
    Application->CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Application->MainForm(), form);
    EXPECT_EQ(form->Name(), "SampleMainForm");
    // OnCreate ran once the form was read.
    EXPECT_EQ(form->creates, 1);
    EXPECT_EQ(form->Caption(), "Video converter");
    EXPECT_EQ(form->ClientWidth(), 618);
    EXPECT_EQ(form->ClientHeight(), 534);
    EXPECT_EQ(form->Constraints()->MinWidth(), 624);
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(form->Font()->Name(), "Tahoma");
    EXPECT_EQ(form->Font()->Height(), -11);
    EXPECT_EQ(form->Menu(), form->MainMenu1);

    // The fields point at the components, each in its parent with its bounds.
    ASSERT_NE(form->sListView1, nullptr);
    EXPECT_EQ(form->sListView1->Parent(), form);
    EXPECT_EQ(form->sListView1->BoundsRect(), Bounds(8, 27, 435, 422));
    EXPECT_EQ(form->sListView1->ViewStyle(), vsReport);
    EXPECT_TRUE(form->sListView1->ReadOnly());
    EXPECT_EQ(form->sListView1->Color(), clWhite);
    // An assertion rather than an expectation, because the next lines index the first column.
    ASSERT_EQ(form->sListView1->Columns()->Count(), 1);
    EXPECT_EQ(form->sListView1->Columns()->Items(0)->Caption(), "Filename");
    EXPECT_TRUE(form->sListView1->Columns()->Items(0)->AutoSize());
    EXPECT_EQ(form->sListView1->Anchors(), (TAnchors{akLeft, akTop, akRight, akBottom}));
    EXPECT_EQ(form->sLabel1->Caption(), "Source files list");
    EXPECT_EQ(form->sLabel1->Font()->Name(), "Tahoma"); // the parent's font
    EXPECT_EQ(form->sComboBox1->Style(), csDropDownList);
    ASSERT_EQ(form->sComboBox1->Items()->Count(), 2);
    EXPECT_EQ(form->sComboBox1->ItemIndex(), 1); // named before its items
    EXPECT_EQ(form->sDirectoryEdit1->MaxLength(), 255);
    EXPECT_EQ(form->sButton1->Caption(), "Add");
    EXPECT_EQ(form->sButton1->PopupMenu(), form->addPopupMenu);
    EXPECT_EQ(form->sMemo1->Lines()->Count(), 2);
    EXPECT_FALSE(form->sMemo1->Visible());
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->Timer1->Interval(), 250u);
    // Tab order as the resource gives it, whatever the reading order.
    std::vector<TWinControl *> order;
    form->GetTabOrderList(order);
    // Only the first four places are pinned down, so further controls may follow them in the list.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], form->sListView1);
    EXPECT_EQ(order[1], form->sDirectoryEdit1);
    EXPECT_EQ(order[2], form->sButton1);
    EXPECT_EQ(order[3], form->sComboBox1);

    // Menus: items in their parents, the main menu on the form's window.
    ASSERT_NE(form->File1, nullptr);
    EXPECT_EQ(form->File1->Count(), 3);
    EXPECT_EQ(form->Addfiles2->Parent(), form->File1);
    EXPECT_EQ(form->addPopupMenu->Items()->Count(), 2);
    form->Show();
    EXPECT_EQ(form->shows, 1);
    EXPECT_EQ(GetMenu(form->Handle()), form->MainMenu1->Handle());

    // Handlers wired by name: a button click, a menu command, a key, a change.
    SendMessageA(form->sButton1->Handle(), BM_CLICK, 0, 0);
    // A zero last parameter and a zero high word mark this as a menu command rather than a
    // notification from a control. SendMessageA returns only after the message is handled, so the
    // vectors can be checked straight away.
    SendMessageA(form->Handle(), WM_COMMAND, form->Addfiles2->Command(), 0);
    // A popup menu's commands go to the shared popup window, not to the form's window.
    SendMessageA(PopupListWindow(), WM_COMMAND, form->AddFiles1->Command(), 0);
    ASSERT_EQ(form->clickedBy.size(), 3u);
    EXPECT_EQ(form->clickedBy[0], form->sButton1);
    EXPECT_EQ(form->clickedBy[1], form->Addfiles2);
    EXPECT_EQ(form->clickedBy[2], form->AddFiles1);
    form->sDirectoryEdit1->SetText("c:\\out");
    EXPECT_EQ(form->changes, 1);
    SendMessageA(form->sListView1->Handle(), WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(form->keys.size(), 1u);
    EXPECT_EQ(form->keys[0], VK_DELETE);

    // Anchors from the resource: growing the form moves the right and bottom
    // anchored controls and stretches the list.
    form->SetClientWidth(718);
    form->SetClientHeight(584);
    // The client area grew from 618 by 534 to 718 by 584, so by 100 and 50. The list is anchored
    // on all four sides: its corner stays at (8, 27), its width goes from 435 to 535 and its
    // height from 422 to 472.
    EXPECT_EQ(form->sListView1->BoundsRect(), Bounds(8, 27, 535, 472));
    EXPECT_EQ(form->sComboBox1->Left(), 549);
    EXPECT_EQ(form->sButton4->BoundsRect(), Bounds(635, 551, 75, 25));
    // Still 8 from the left edge, so this button moves only down, while sButton4 above follows the
    // right edge too.
    EXPECT_EQ(form->sButton1->BoundsRect(), Bounds(8, 551, 75, 25));
    EXPECT_EQ(form->sLabel2->Left(), 549);
    // The list's auto-sized column follows.
    RECT r;
    // A client rectangle starts at 0, so its right edge is the width the column has to fill.
    GetClientRect(form->sListView1->Handle(), &r);
    EXPECT_EQ(SendMessageA(form->sListView1->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), r.right);
}

} // namespace

namespace {

TEST(FormResourceTest, CreateFormByRegisteredClassReadsTheResourceToo)
{
    PrivateApplication app;
    TCustomForm *form = nullptr;
    // Here the class is chosen at run time, so the result arrives as the base form type and the
    // cast below checks what was really built.
    Application->CreateForm(ClassInfoOf<TSampleMainForm>(), form);
    ASSERT_NE(dynamic_cast<TSampleMainForm *>(form), nullptr);
    EXPECT_EQ(Application->MainForm(), form);
    EXPECT_EQ(static_cast<TSampleMainForm *>(form)->creates, 1);
    EXPECT_EQ(form->Caption(), "Video converter");
    TCustomForm *none = nullptr;
    // A registered class that is not a form is refused, and the caller's pointer stays null.
    EXPECT_THROW(Application->CreateForm(ClassInfoOf<TButton>(), none), EInvalidOperation);
    EXPECT_EQ(none, nullptr);
}

} // namespace

namespace {

// A form whose window one of its controls asks for while the form is read (a
// skinned memo's frame does): the window is made where the form will show,
// and showing the form does not move it again.
class TEarlyWindowForm : public TSampleMainForm {
public:
    DECLARE_CLASSNAME(TEarlyWindowForm)
    using TSampleMainForm::TSampleMainForm;
    // The order matters. The inherited call comes first, then the position is set, and only then
    // is the memo's window asked for. A child window needs its parent's window, so this last step
    // makes the form's window too, which must already know where to go.
    void Loaded() override
    {
        TSampleMainForm::Loaded();
        SetPosition(poScreenCenter);
        sMemo1->HandleNeeded();
    }
    void WndProc(TMessage &Message) override
    {
        // A clear SWP_NOMOVE flag means the position was not excluded from the change, so pure
        // resizes and showing in place are not counted.
        if (Message.Msg == WM_WINDOWPOSCHANGED && !(reinterpret_cast<WINDOWPOS *>(Message.LParam)->flags & SWP_NOMOVE))
            ++moves;
        TSampleMainForm::WndProc(Message);
    }
    int moves = 0;
};
// No fields are listed here; sMemo1, which Loaded uses, is bound by the parent class's
// registration.
const auto registeredEarly = RegisterClassInfo<TEarlyWindowForm, TSampleMainForm>("TEarlyWindowForm");

TEST(FormResourceTest, AWindowMadeWhileTheFormIsReadIsMadeWhereTheFormShows)
{
    PrivateApplication app;
    TEarlyWindowForm *form = nullptr;
    Application->CreateForm(form);
    // Checked before Handle() is called, since that would make a missing window on demand and hide
    // the failure.
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    const TRect work = Screen->WorkAreaRect();
    RECT r{};
    GetWindowRect(form->Handle(), &r);
    // Centred by the outer size: with a work area 1920 wide starting at 0 and a form 640 wide, the
    // left edge is (1920 - 640) / 2 = 640.
    EXPECT_EQ(r.left, work.Left + (work.Width() - form->Width()) / 2);
    EXPECT_EQ(r.top, work.Top + (work.Height() - form->Height()) / 2);
    // Making and placing the window may already have counted moves, so only the difference across
    // Show matters.
    const int moves = form->moves;
    form->Show();
    EXPECT_EQ(form->moves, moves) << "shown where it was made";
    GetWindowRect(form->Handle(), &r);
    EXPECT_EQ(r.left, form->Left());
    EXPECT_EQ(r.left, work.Left + (work.Width() - form->Width()) / 2);
}

} // namespace
