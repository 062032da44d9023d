// Actions: an action list read from a form description, controls and menu
// items bound to its actions, the click that runs an action, the changes
// that reach the clients, the updates of the application's idle time, the
// shortcuts, and an action that goes away.
#include <windows.h>
#include <gtest/gtest.h>
#include <memory>
#include "ActnList.h"
#include "Buttons.h"
#include "FormReader.h"
#include "Forms.h"
#include "GuiTest.h"
#include "ImgList.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TypInfo.h"

namespace {

// The pointers start null and are filled by the form reader, which matches them by name with the
// objects of the form text. The handlers only count and record, so a test reads the outcome from
// plain members.
class TActionsForm : public TForm {
public:
    DECLARE_CLASSNAME(TActionsForm)
    using TForm::TForm;

    TButton *Button1 = nullptr;
    TSpeedButton *SpeedButton1 = nullptr;
    TEdit *Edit1 = nullptr;
    TActionList *ActionList1 = nullptr;
    TAction *OpenAction = nullptr;
    TAction *BoldAction = nullptr;
    TAction *LonelyAction = nullptr;
    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *Open1 = nullptr;

    void OpenActionExecute(TObject *Sender)
    {
        ++opens;
        // The component behind the run has to be noted here, inside the handler: once the click is
        // over, ActionComponent() is null again.
        openedBy = OpenAction ? OpenAction->ActionComponent() : nullptr;
        sender = Sender;
    }
    // Each update overwrites the enabled state with allowOpen, so a SetEnabled() made by a test
    // lasts only until the next update of this action.
    void OpenActionUpdate(TObject *) { ++updates; OpenAction->SetEnabled(allowOpen); }
    void BoldActionExecute(TObject *) { ++bolds; }

    int opens = 0, updates = 0, bolds = 0;
    bool allowOpen = true;
    TComponent *openedBy = nullptr;
    TObject *sender = nullptr;
};

// The strings are the link between the form text and the class: an object named Button1 lands in
// the Button1 field, and "OnExecute = OpenActionExecute" finds its handler through the Method
// entry. Renaming a member means changing its string and the form text together.
const auto registeredActionsForm = RegisterClassInfo<TActionsForm, TForm>("TActionsForm")
    .Field("Button1", &TActionsForm::Button1)
    .Field("SpeedButton1", &TActionsForm::SpeedButton1)
    .Field("Edit1", &TActionsForm::Edit1)
    .Field("ActionList1", &TActionsForm::ActionList1)
    .Field("OpenAction", &TActionsForm::OpenAction)
    .Field("BoldAction", &TActionsForm::BoldAction)
    .Field("LonelyAction", &TActionsForm::LonelyAction)
    .Field("MainMenu1", &TActionsForm::MainMenu1)
    .Field("Open1", &TActionsForm::Open1)
    .Method("OpenActionExecute", &TActionsForm::OpenActionExecute)
    .Method("OpenActionUpdate", &TActionsForm::OpenActionUpdate)
    .Method("BoldActionExecute", &TActionsForm::BoldActionExecute);

// The clients are written before the list: their references are resolved
// once the whole form is read.
const char *const ActionsFormText = R"(object ActionsForm: TActionsForm
  Left = 120
  Top = 120
  Width = 320
  Height = 200
  Caption = 'Actions'
  Menu = MainMenu1
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 90
    Height = 25
    Action = OpenAction
  end
  object SpeedButton1: TSpeedButton
    Left = 108
    Top = 8
    Width = 25
    Height = 25
    AllowAllUp = True
    Action = BoldAction
  end
  object Edit1: TEdit
    Left = 8
    Top = 40
    Width = 120
    Height = 21
  end
  object ActionList1: TActionList
    object OpenAction: TAction
      Caption = '&Open...'
      Hint = 'Open a file'
      ImageIndex = 1
      ShortCut = 16463
      OnExecute = OpenActionExecute
      OnUpdate = OpenActionUpdate
    end
    object BoldAction: TAction
      AutoCheck = True
      Caption = 'Bold'
      GroupIndex = 1
      OnExecute = BoldActionExecute
    end
    object LonelyAction: TAction
      Caption = 'Nothing'
    end
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = 'File'
      object Open1: TMenuItem
        Action = OpenAction
      end
    end
  end
end
)";

class ActionsTest : public ::testing::Test {
protected:
    // Every test gets its own form, so the counters begin at zero and a changed action does not
    // leak into the next test.
    void SetUp() override
    {
        form_ = new TActionsForm(Application, 0);
        ReadComponentText(form_, ActionsFormText);
    }
    void TearDown() override { delete form_; }

    // One pass of the application's idle time, as the message loop has it
    // when its queue runs empty: a timer wakes the wait at its end.
    static void RunIdle()
    {
        // With no window given, SetTimer ignores the id passed in and returns a new one, and that
        // value is what KillTimer needs. The tick is posted to this thread's queue.
        const UINT_PTR timer = SetTimer(nullptr, 0, 1, nullptr);
        MSG msg{};
        Application->Idle(msg);
        KillTimer(nullptr, timer);
        // KillTimer does not take back a WM_TIMER already posted, so the leftovers are removed
        // here. The filter covers WM_TIMER alone and leaves other messages queued, but it takes
        // the ticks of the thread's other timers too.
        while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        }
    }

    TActionsForm *form_ = nullptr;
};

// Counts one message a control receives.
class TMessageCounter : public TControlHook {
public:
    explicit TMessageCounter(UINT Msg) : msg_(Msg) {}
    // Installed as a control's hook, it sees each message ahead of the control. LParam is kept
    // from the latest match only.
    void Proc(TMessage &Message)
    {
        if (Message.Msg == msg_) {
            ++count;
            last = Message.LParam;
        }
        // Passed on whether counted or not; otherwise the control would stop reacting to its
        // messages while the hook is in place.
        CallNext(Message);
    }
    int count = 0;
    LPARAM last = 0;

private:
    UINT msg_;
};

TEST_F(ActionsTest, AnActionListReadFromAFormDescriptionBindsItsControlsAndMenuItems)
{
    TActionsForm *f = form_;
    ASSERT_NE(f->ActionList1, nullptr);
    ASSERT_EQ(f->ActionList1->ActionCount(), 3);
    // Same order as in the form text, since the index of an action is expected to be its place
    // there.
    const TAction *expected[] = {f->OpenAction, f->BoldAction, f->LonelyAction};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f->ActionList1->Actions(i), expected[i]) << i;
        EXPECT_EQ(expected[i]->ActionList(), f->ActionList1) << i;
        EXPECT_EQ(expected[i]->Index(), i) << i;
        // The form owns the actions although the text nests them in the list; the list only holds
        // them in order.
        EXPECT_EQ(expected[i]->Owner(), f) << i;
    }
    // The lower-case spelling is deliberate: the lookup must ignore case.
    EXPECT_EQ(f->ActionList1->FindAction("boldaction"), f->BoldAction);
    EXPECT_EQ(f->OpenAction->Caption(), "&Open...");
    // The text stores 16463, which is 16384 for Ctrl plus 79, the code of 'O'.
    EXPECT_EQ(f->OpenAction->ShortCut(), ShortCut('O', TShiftState{ssCtrl}));
    EXPECT_EQ(f->OpenAction->ImageIndex(), 1);
    EXPECT_TRUE(f->OpenAction->OnExecute());
    EXPECT_TRUE(f->OpenAction->OnUpdate);

    // The button shows the action and its click is the action's.
    EXPECT_EQ(f->Button1->Action(), f->OpenAction);
    EXPECT_TRUE(f->Button1->ControlStyle().Contains(csActionClient));
    EXPECT_EQ(f->Button1->Caption(), "&Open...");
    EXPECT_EQ(f->Button1->Hint(), "Open a file");
    // Holding the same handler as the action is what marks the click as the action's own. A later
    // test puts another handler here, and the action no longer runs.
    EXPECT_TRUE(f->Button1->OnClick == f->OpenAction->OnExecute());
    // The menu item shows its caption, shortcut, image and hint too.
    EXPECT_EQ(f->Open1->Action(), f->OpenAction);
    EXPECT_EQ(f->Open1->Caption(), "&Open...");
    EXPECT_EQ(f->Open1->ShortCut(), f->OpenAction->ShortCut());
    EXPECT_EQ(f->Open1->ImageIndex(), 1);
    EXPECT_EQ(f->Open1->Hint(), "Open a file");
    // The speed button joins the action's group.
    EXPECT_EQ(f->SpeedButton1->GroupIndex(), 1);
    EXPECT_FALSE(f->SpeedButton1->Down());
    // Button1 and Open1. The speed button counts for BoldAction instead.
    EXPECT_EQ(f->OpenAction->ClientCount(), 2);
}

TEST_F(ActionsTest, AClickRunsTheActionAndItsChangesReachTheClients)
{
    TActionsForm *f = form_;
    f->Show();
    // SendMessage returns only after the click has been handled, so the counters can be read on
    // the next line without pumping messages.
    SendMessageA(f->Button1->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(f->opens, 1);
    EXPECT_EQ(f->openedBy, f->Button1);
    // The handler's Sender is the action, not the button; the button is known only through
    // ActionComponent().
    EXPECT_EQ(f->sender, f->OpenAction);
    EXPECT_EQ(f->OpenAction->ActionComponent(), nullptr);
    // A command id with a zero high word and a zero LParam is what Windows sends for a menu
    // choice.
    SendMessageA(f->Handle(), WM_COMMAND, f->Open1->Command(), 0);
    EXPECT_EQ(f->opens, 2);
    EXPECT_EQ(f->openedBy, f->Open1);

    f->OpenAction->SetCaption("&Load");
    EXPECT_EQ(f->Button1->Caption(), "&Load");
    EXPECT_EQ(f->Open1->Caption(), "&Load");
    f->OpenAction->SetHint("Load a file");
    EXPECT_EQ(f->Button1->Hint(), "Load a file");
    // allowOpen is still true, so an update would enable the action again. The checks below hold
    // because no update comes between.
    f->OpenAction->SetEnabled(false);
    EXPECT_FALSE(f->Button1->Enabled());
    EXPECT_FALSE(IsWindowEnabled(f->Button1->Handle()));
    EXPECT_FALSE(f->Open1->Enabled());
    f->OpenAction->SetVisible(false);
    EXPECT_FALSE(f->Button1->Visible());
    EXPECT_FALSE(f->Open1->Visible());
    f->OpenAction->SetVisible(true);
    // A disabled action does not run, whoever clicks: its update runs first.
    f->allowOpen = false;
    // Click() is called directly because the disabled window would not take a mouse click. The
    // update sets Enabled from allowOpen, which is false, and opens stays at 2.
    f->Button1->Click();
    EXPECT_EQ(f->opens, 2);
    EXPECT_GE(f->updates, 1);
    f->allowOpen = true;
    // The action is still disabled from the click before. It runs only because the update comes
    // first and enables it again, which takes opens from 2 to 3.
    f->Button1->Click();
    EXPECT_EQ(f->opens, 3);
    EXPECT_TRUE(f->Button1->Enabled());

    // Checked follows the action: the speed button of the group goes down
    // and up with it, and its click checks the action (AutoCheck).
    f->BoldAction->SetChecked(true);
    EXPECT_TRUE(f->SpeedButton1->Down());
    f->BoldAction->SetChecked(false);
    EXPECT_FALSE(f->SpeedButton1->Down());
    f->SpeedButton1->Click();
    // One run, from the click alone: the two SetChecked() calls above changed the state without
    // calling the handler.
    EXPECT_EQ(f->bolds, 1);
    EXPECT_TRUE(f->BoldAction->Checked());
    EXPECT_TRUE(f->SpeedButton1->Down());
}

TEST_F(ActionsTest, AtIdleTimeEveryBoundActionIsUpdatedAndItsClientsAreTold)
{
    TActionsForm *f = form_;
    // Binds LonelyAction to a control, as nothing in the form text does. The form owns the button
    // and frees it.
    TButton *lonely = new TButton(f);
    lonely->SetParent(f);
    lonely->SetBounds(8, 70, 90, 25);
    lonely->SetAction(f->LonelyAction);
    TMessageCounter told(CM_ACTIONUPDATE);
    told.Install(f->Button1, TWndMethod(&told, &TMessageCounter::Proc));
    f->Show();

    f->allowOpen = false;
    RunIdle();
    // At least one, not exactly one: the number of updates in an idle pass is not part of what is
    // tested.
    EXPECT_GE(f->updates, 1);
    EXPECT_FALSE(f->OpenAction->Enabled());
    EXPECT_FALSE(IsWindowEnabled(f->Button1->Handle()));
    EXPECT_FALSE(f->Open1->Enabled());
    EXPECT_GE(told.count, 1);
    // The message carries the action itself in LParam, so a client can tell which action was
    // updated.
    EXPECT_EQ(told.last, reinterpret_cast<LPARAM>(f->OpenAction));
    // Nothing runs an action without OnExecute: it is not offered.
    EXPECT_FALSE(f->LonelyAction->Enabled());
    EXPECT_FALSE(lonely->Enabled());

    f->allowOpen = true;
    RunIdle();
    EXPECT_TRUE(IsWindowEnabled(f->Button1->Handle()));
    EXPECT_TRUE(f->Open1->Enabled());

    // A hidden form's actions are left alone.
    f->Hide();
    // Taken after Hide(), so that updates caused by showing or hiding the form do not count
    // against the idle pass.
    const int before = f->updates;
    RunIdle();
    EXPECT_EQ(f->updates, before);
}

TEST_F(ActionsTest, TheShortcutOfAnActionRunsItFromAnyControlOfTheForm)
{
    TActionsForm *f = form_;
    // BoldAction has no menu item, so this shortcut can be answered only through the action list.
    f->BoldAction->SetShortCut(ShortCut('B', TShiftState{ssCtrl}));
    f->Show();
    ActivateWindow(f->Handle());
    f->Edit1->SetFocus();
    // The key goes to the focused window, so the test waits for the focus to arrive before
    // pressing anything.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == f->Edit1->Handle(); }));
    KeyPress('B', false, true);
    ASSERT_TRUE(PumpUntil([&] { return f->bolds == 1; }));
    EXPECT_TRUE(f->BoldAction->Checked());
    // The menu item bound to an action answers the action's shortcut.
    KeyPress('O', false, true);
    ASSERT_TRUE(PumpUntil([&] { return f->opens == 1; }));
    // Naming Open1 as the component shows that the menu item answered the key, although the action
    // has the same shortcut.
    EXPECT_EQ(f->openedBy, f->Open1);
    // Neither shortcut may also reach the edit as typed input.
    EXPECT_EQ(f->Edit1->Text(), "");
}

// Execute() asks the list first, then the application, then the action's own handler, and stops at
// the first that sets Handled. The three rounds below move the taker one step further each time.
TEST_F(ActionsTest, HandlersOfTheListAndOfTheApplicationComeFirst)
{
    struct THandlers {
        int list = 0, application = 0;
        bool takeList = false, takeApplication = false;
        void List(TBasicAction *, bool &Handled) { ++list; Handled = takeList; }
        void App(TBasicAction *, bool &Handled) { ++application; Handled = takeApplication; }
    } h;
    TActionsForm *f = form_;
    f->ActionList1->OnExecute = TActionEvent(&h, &THandlers::List);
    Application->OnActionExecute = TActionEvent(&h, &THandlers::App);

    h.takeList = true;
    EXPECT_TRUE(f->OpenAction->Execute());
    EXPECT_EQ(h.list, 1);
    // The list took the action, so the application was not even asked.
    EXPECT_EQ(h.application, 0);
    EXPECT_EQ(f->opens, 0);
    h.takeList = false;
    h.takeApplication = true;
    EXPECT_TRUE(f->OpenAction->Execute());
    EXPECT_EQ(h.application, 1);
    EXPECT_EQ(f->opens, 0);
    h.takeApplication = false;
    EXPECT_TRUE(f->OpenAction->Execute());
    EXPECT_EQ(f->opens, 1);
    // Application outlives this test while h is a local, so the handler must not stay behind for
    // the next test.
    Application->OnActionExecute = TActionEvent();
}

TEST_F(ActionsTest, AClientsOwnClickHandlerRunsInsteadOfTheAction)
{
    struct TOwn {
        int clicks = 0;
        void Click(TObject *) { ++clicks; }
    } own;
    TActionsForm *f = form_;
    // Replaces the handler the button received from its action. The binding itself stays, but the
    // click now belongs to the button.
    f->Button1->OnClick = TNotifyEvent(&own, &TOwn::Click);
    f->Button1->Click();
    EXPECT_EQ(own.clicks, 1);
    EXPECT_EQ(f->opens, 0);
}

TEST_F(ActionsTest, AnActionThatGoesAwayLeavesItsClientsUnbound)
{
    TActionsForm *f = form_;
    f->Show();
    delete f->OpenAction;
    // The test clears the field itself, as the handlers of the form read it.
    f->OpenAction = nullptr;
    EXPECT_EQ(f->ActionList1->ActionCount(), 2);
    EXPECT_EQ(f->Button1->Action(), nullptr);
    EXPECT_EQ(f->Open1->Action(), nullptr);
    // Clicking and the idle updates go on without it.
    f->Button1->Click();
    SendMessageA(f->Handle(), WM_COMMAND, f->Open1->Command(), 0);
    // OpenActionUpdate() goes through OpenAction, now null, so an update still wired to the
    // deleted action would crash here.
    RunIdle();
    // Unbinding by hand as well.
    f->SpeedButton1->SetAction(nullptr);
    EXPECT_FALSE(f->SpeedButton1->ControlStyle().Contains(csActionClient));
    EXPECT_EQ(f->BoldAction->ClientCount(), 0);
    // A list that goes first frees its actions.
    delete f->ActionList1;
    f->ActionList1 = nullptr;
    // Both actions were freed with the list, so the fields would otherwise point at deleted
    // objects.
    f->BoldAction = f->LonelyAction = nullptr;
    // The form was their owner, so the freed action must be gone from its components as well.
    EXPECT_EQ(f->FindComponent("BoldAction"), nullptr);
}

TEST_F(ActionsTest, AGlyphButtonAndASpeedButtonTakeTheImageOfTheirAction)
{
    TActionsForm *f = form_;
    TImageList images(nullptr);
    images.SetSize(16, 16);
    // Blue becomes image 0 and red image 1. OpenAction has ImageIndex 1, so its button must turn
    // out red.
    for (TColor c : {clBlue, clRed}) {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(16, 16);
        b.Canvas()->Brush()->SetColor(c);
        b.Canvas()->FillRect(TRect(0, 0, 16, 16));
        images.Add(&b, nullptr);
    }
    f->ActionList1->SetImages(&images);
    TBitBtn *glyph = new TBitBtn(f);
    glyph->SetParent(f);
    glyph->SetAction(f->OpenAction);
    // An assertion that ends the test, since the pixel check below needs a bitmap to read from.
    ASSERT_FALSE(glyph->Glyph()->Empty());
    EXPECT_EQ(glyph->Glyph()->Width(), 16);
    EXPECT_EQ(GetPixel(glyph->Glyph()->Canvas()->Handle(), 8, 8), RGB(255, 0, 0));
    // A button's own picture stays.
    f->BoldAction->SetImageIndex(0);
    TSpeedButton *speed = new TSpeedButton(f);
    speed->SetParent(f);
    // The glyph gets its size before the action is set. A width of 8 afterwards, not the 16 of the
    // list's images, shows that it was kept.
    speed->Glyph()->SetSize(8, 8);
    speed->SetAction(f->BoldAction);
    EXPECT_EQ(speed->Glyph()->Width(), 8);
    // The image list is a local and goes before TearDown() deletes the form, so the action list
    // has to let go of it first.
    f->ActionList1->SetImages(nullptr);
}

} // namespace
