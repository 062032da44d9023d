// The manager as the application's hint machinery: a real pointer resting on
// a control brings a hint window of the manager's class after the pause, and
// it goes again; the manager's own ShowHint.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "HintTestSupport.h"
#include "StdCtrls.h"

namespace {

// A form with a button that has a hint and one that has none.
class HintFormTest : public HintWindowTest {
protected:
    void SetUp() override
    {
        HintWindowTest::SetUp();
        Form = new TForm(Application, 0);
        Form->SetPosition(poDesigned);
        Form->SetBounds(100, 100, 320, 200);
        Button = new TButton(Form);
        Button->SetParent(Form);
        Button->SetBounds(20, 20, 100, 30);
        Button->SetHint("Add files|Adds source files to the list");
        Button->SetShowHint(true);
        Quiet = new TButton(Form);
        Quiet->SetParent(Form);
        Quiet->SetBounds(180, 20, 100, 30);
        Form->Show();
        ActivateWindow(Form->Handle());
    }
    void TearDown() override
    {
        Application->CancelHint();
        delete Form;
        PumpFor(20);
        HintWindowTest::TearDown();
        // Nothing of the hints is left behind.
        EXPECT_EQ(FindWindowA("TsSimplyHintWindow", nullptr), nullptr);
    }
    TForm *Form = nullptr;
    TButton *Button = nullptr;
    TButton *Quiet = nullptr;
};

TEST_F(HintFormTest, RestingOnAControlShowsTheManagersHintAfterThePauseAndItGoesAgain)
{
    TsHintManager *M = UseLook(shTransparent);
    M->SetPauseHide(700);
    MouseMoveTo(Button, 10, 10);
    MouseMoveTo(Button, 12, 11);
    const DWORD Start = GetTickCount();
    PumpFor(250);
    EXPECT_EQ(Application->HintWindow(), nullptr); // the show pause is 500 ms
    ASSERT_TRUE(PumpUntil([] { return Application->HintWindow() != nullptr; }, 3000));
    EXPECT_GE(GetTickCount() - Start, 400u);
    HWND Hint = Application->HintWindow()->Handle();
    char Name[64] = {};
    GetClassNameA(Hint, Name, sizeof(Name));
    EXPECT_STREQ(Name, "TsSimplyHintWindow");
    char Text[64] = {};
    GetWindowTextA(Hint, Text, sizeof(Text));
    EXPECT_STREQ(Text, "Add files");
    EXPECT_TRUE(IsWindowVisible(Hint));
    EXPECT_FALSE(Recorder->FramesOf(Hint).empty());
    // The framework's hint point, 16 pixels lower for a rectangle.
    POINT Cursor;
    GetCursorPos(&Cursor);
    RECT Wr;
    GetWindowRect(Hint, &Wr);
    EXPECT_EQ(Wr.left, Cursor.x);
    EXPECT_EQ(Wr.top, Cursor.y + GetSystemMetrics(SM_CYCURSOR) * 3 / 4 + 16);
    // After the hide pause it goes.
    EXPECT_TRUE(PumpUntil([] { return Application->HintWindow() == nullptr; }, 3000));
    EXPECT_FALSE(IsWindow(Hint));
}

TEST_F(HintFormTest, MovingToAControlWithoutAHintTakesTheHintAway)
{
    UseLook(shBalloon);
    MouseMoveTo(Button, 10, 10);
    MouseMoveTo(Button, 12, 11);
    ASSERT_TRUE(PumpUntil([] { return Application->HintWindow() != nullptr; }, 3000));
    char Name[64] = {};
    GetClassNameA(Application->HintWindow()->Handle(), Name, sizeof(Name));
    EXPECT_STREQ(Name, "TsBalloonHintWindow");
    MouseMoveTo(Quiet, 10, 10);
    EXPECT_TRUE(PumpUntil([] { return Application->HintWindow() == nullptr; }, 2000));
}

TEST_F(HintFormTest, ShowHintPlacesAHintByTheControlAndTheNextOneReplacesIt)
{
    TsHintManager *M = UseLook(shComicsTransparent);
    M->ShowHint(Button, "First");
    TsCustomHintWindow *First = M->ShownWindow();
    ASSERT_NE(First, nullptr);
    HWND FirstWnd = First->Handle();
    RECT Wr;
    GetWindowRect(FirstWnd, &Wr);
    const TPoint Origin = Button->ClientOrigin();
    EXPECT_EQ(Wr.left, Origin.X + Button->Width() / 2);
    EXPECT_EQ(Wr.top, Origin.Y + Button->Height() / 3);
    M->ShowHint(Quiet, "Second");
    EXPECT_FALSE(IsWindow(FirstWnd));
    ASSERT_NE(M->ShownWindow(), nullptr);
    HWND SecondWnd = M->ShownWindow()->Handle();
    EXPECT_TRUE(IsWindowVisible(SecondWnd));
    M->HideHint();
    EXPECT_EQ(M->ShownWindow(), nullptr);
    EXPECT_FALSE(IsWindow(SecondWnd));
}

} // namespace
