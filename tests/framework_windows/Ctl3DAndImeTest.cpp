// The 3-D look passed from a control to the children that follow it
// (ParentCtl3D), with the edit's window made again for its new border; and
// the input method an edit sets up while it has the focus (ImeMode), read
// back from the edit's input context.
#include <windows.h>
#include <imm.h>
#include <gtest/gtest.h>
#include "ExtCtrls.h"
#include "FormReader.h"
#include "Forms.h"
#include "GuiTest.h"
#include "InputContext.h"
#include "StdCtrls.h"

namespace {

// Checks run against real windows, not stand-alone objects. This fixture nests edits at two
// depths, so that one SetCtl3D on the panel can be followed down to the grandchild, while one edit
// has stepped out of following. The second fixture, further down, puts two edits on one form and
// moves the focus between them, because focus is what makes an edit apply its ImeMode. In both,
// the property is set first and the result is then read back from Windows: the extended window
// style here, the input context there.
class Ctl3DFollowing : public testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(Application, 0);
        form->SetBounds(100, 100, 400, 300);
        form->SetPosition(poDesigned);
        panel = new TPanel(form);
        panel->SetBounds(10, 10, 300, 200);
        panel->SetParent(form);
        follower = AddEdit(panel, 10);
        own = AddEdit(panel, 40);
        // Own stops following only after it has been put on the raised panel, so it keeps a raised
        // look of its own when the panel later goes flat.
        own->SetParentCtl3D(false);
        inner = new TPanel(form);
        inner->SetBounds(10, 80, 200, 80);
        inner->SetParent(panel);
        grandchild = AddEdit(inner, 10);
        form->Show();
        PumpFor(10);
    }
    void TearDown() override
    {
        // Each control was constructed with the form as its owner, so the form is the one thing
        // deleted here.
        delete form;
        PumpFor(10);
    }
    TEdit *AddEdit(TWinControl *Parent, int Top)
    {
        auto *e = new TEdit(form);
        e->SetBounds(10, Top, 120, 22);
        e->SetParent(Parent);
        return e;
    }
    // Asks the window for its style instead of asking the control, so a Ctl3D that changed without
    // reaching the window would fail the test.
    static bool ClientEdge(TWinControl *C) { return (GetWindowLongPtrA(C->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; }

    TForm *form = nullptr;
    TPanel *panel = nullptr;
    TPanel *inner = nullptr;
    TEdit *follower = nullptr;
    TEdit *own = nullptr;
    TEdit *grandchild = nullptr;
};

TEST_F(Ctl3DFollowing, TheChildrenThatFollowTakeTheParentsLookAndMakeTheirWindowsAgain)
{
    ASSERT_TRUE(follower->ParentCtl3D());
    ASSERT_FALSE(own->ParentCtl3D());
    // Kept from before the change: a border style that is fixed when the window is made shows up
    // as a different handle afterwards.
    const HWND before = follower->Handle();
    ASSERT_TRUE(ClientEdge(follower));
    panel->SetCtl3D(false);
    EXPECT_FALSE(panel->ParentCtl3D()) << "set on its own";
    EXPECT_FALSE(follower->Ctl3D());
    EXPECT_TRUE(follower->ParentCtl3D()) << "it still follows";
    EXPECT_NE(follower->Handle(), before) << "the edit's border is its window's: made again";
    EXPECT_FALSE(ClientEdge(follower));
    EXPECT_TRUE(own->Ctl3D()) << "a control with its own look keeps it";
    EXPECT_TRUE(ClientEdge(own));
    EXPECT_FALSE(inner->Ctl3D());
    EXPECT_FALSE(grandchild->Ctl3D()) << "passed on through the panel inside";

    own->SetParentCtl3D(true);
    EXPECT_FALSE(own->Ctl3D()) << "following again takes the parent's look at once";
    EXPECT_FALSE(ClientEdge(own));

    // The way back is checked too: the raised look must travel through the inner panel to the
    // grandchild just as the flat one did.
    panel->SetCtl3D(true);
    EXPECT_TRUE(follower->Ctl3D());
    EXPECT_TRUE(ClientEdge(follower));
    EXPECT_TRUE(grandchild->Ctl3D());
}

TEST_F(Ctl3DFollowing, AControlPutOnAFlatParentIsFlat)
{
    // The panel is flat before the edit exists, so the edit can only get the look when SetParent
    // puts it there, not from a change passed on later.
    panel->SetCtl3D(false);
    TEdit *late = AddEdit(panel, 170);
    EXPECT_FALSE(late->Ctl3D());
    EXPECT_FALSE(ClientEdge(late));
}

TEST_F(Ctl3DFollowing, AControlReadFromAFormDescriptionFollowsItsParent)
{
    // Title says nothing about its look and has to take it from Flat. Raised states both
    // properties, so it must end up raised although its parent is already flat when it is read.
    ReadComponentText(form, "object Form1: TForm\n"
                            "  object Flat: TPanel\n"
                            "    Ctl3D = False\n"
                            "    object Title: TEdit\n"
                            "    end\n"
                            "    object Raised: TEdit\n"
                            "      Ctl3D = True\n"
                            "      ParentCtl3D = False\n"
                            "    end\n"
                            "  end\n"
                            "end\n");
    // Both edits are looked up on the form although they sit inside Flat: the reader gives nested
    // controls the form as owner. A missing name or another class gives null, which the next
    // assertion stops on.
    auto *name = dynamic_cast<TEdit *>(form->FindComponent("Title"));
    auto *raised = dynamic_cast<TEdit *>(form->FindComponent("Raised"));
    ASSERT_TRUE(name && raised);
    EXPECT_FALSE(name->Ctl3D());
    EXPECT_TRUE(name->ParentCtl3D());
    EXPECT_TRUE(raised->Ctl3D());
}

// ---- the input method --------------------------------------------------------------------

class ImeOfAnEdit : public testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(Application, 0);
        form->SetBounds(100, 100, 300, 200);
        form->SetPosition(poDesigned);
        first = new TEdit(form);
        first->SetBounds(10, 10, 120, 22);
        first->SetParent(form);
        second = new TEdit(form);
        second->SetBounds(10, 50, 120, 22);
        second->SetParent(form);
        form->Show();
        ActivateWindow(form->Handle());
        // Starts from a closed input method, so an open state seen later comes from the test's own
        // steps. Windows gives the windows of a thread one default input context, so this reaches
        // the second edit as well.
        SetOpen(first, false);
    }
    void TearDown() override
    {
        delete form;
        PumpFor(10);
    }
    static bool HasContext(TWinControl *C) { return TInputContext(C->Handle()).Get() != nullptr; }
    static bool Open(TWinControl *C) { return TInputContext(C->Handle()).Open(); }
    // Returns void because the ASSERT macros need it. A failed assertion leaves only this helper,
    // but when SetUp is the caller, GoogleTest then skips the test body.
    static void SetOpen(TWinControl *C, bool Value)
    {
        TInputContext imc(C->Handle());
        ASSERT_NE(imc.Get(), nullptr) << "this system gives no input context";
        ImmSetOpenStatus(imc.Get(), Value);
    }
    // Messages are pumped after the focus moves, so that anything the change has posted is handled
    // before a test reads the context.
    static void Focus(TWinControl *C)
    {
        C->SetFocus();
        PumpFor(10);
    }

    TForm *form = nullptr;
    TEdit *first = nullptr;
    TEdit *second = nullptr;
};

TEST_F(ImeOfAnEdit, OpenAndCloseFollowTheFocusedEdit)
{
    first->SetImeMode(imOpen);
    second->SetImeMode(imClose);
    Focus(first);
    EXPECT_TRUE(Open(first));
    Focus(second);
    EXPECT_FALSE(Open(second));
    // Coming back must open the input method again after the second edit closed it: the mode is
    // applied at each entry, not just the first.
    Focus(first);
    EXPECT_TRUE(Open(first));
}

TEST_F(ImeOfAnEdit, DontCareLeavesTheInputMethodAlone)
{
    ASSERT_EQ(first->ImeMode(), imDontCare);
    // Both states are tried, open here and closed below, since an edit that forced either one
    // would pass half of the test.
    SetOpen(first, true);
    Focus(first);
    EXPECT_TRUE(Open(first));
    SetOpen(first, false);
    Focus(second);
    Focus(first);
    EXPECT_FALSE(Open(first));
}

TEST_F(ImeOfAnEdit, DisabledTheEditHasNoInputContextUntilItLeaves)
{
    first->SetImeMode(imDisable);
    Focus(first);
    EXPECT_FALSE(HasContext(first));
    // The context is looked for on the first edit, which no longer has the focus: leaving must
    // undo the disabling.
    Focus(second);
    EXPECT_TRUE(HasContext(first)) << "given back when the edit leaves";
}

TEST_F(ImeOfAnEdit, AConversionModeOpensTheInputMethodInIt)
{
    first->SetImeMode(imKata);
    Focus(first);
    EXPECT_TRUE(Open(first));
    TInputContext imc(first->Handle());
    DWORD conversion = 0, sentence = 0;
    ASSERT_TRUE(ImmGetConversionStatus(imc.Get(), &conversion, &sentence));
    // Only these three bits are compared, through the mask, so other conversion bits the input
    // method sets do not matter.
    const DWORD wanted = IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE;
    EXPECT_EQ(conversion & wanted, wanted);
}

TEST_F(ImeOfAnEdit, AModeSetWhileFocusedTakesEffectAtOnce)
{
    Focus(first);
    first->SetImeMode(imOpen);
    EXPECT_TRUE(Open(first));
    first->SetImeMode(imDisable);
    EXPECT_FALSE(HasContext(first));
    // Going from disabled to closed takes two things: the context has to come back before there is
    // anything to close, hence the two checks.
    first->SetImeMode(imClose);
    EXPECT_TRUE(HasContext(first));
    EXPECT_FALSE(Open(first));
    first->SetImeName("No such input method");
    EXPECT_FALSE(Open(first)) << "an input method that is not installed changes nothing";
}

TEST_F(ImeOfAnEdit, ImeModeAndImeNameAreReadFromAFormDescription)
{
    // The edit is never focused here; only the stored properties and their written form are
    // compared, so the named input method need not be installed.
    ReadComponentText(form, "object Form1: TForm\n"
                            "  object Kana: TEdit\n"
                            "    ImeMode = imHira\n"
                            "    ImeName = 'Japanese IME'\n"
                            "  end\n"
                            "end\n");
    auto *kana = dynamic_cast<TEdit *>(form->FindComponent("Kana"));
    ASSERT_NE(kana, nullptr);
    EXPECT_EQ(kana->ImeMode(), imHira);
    EXPECT_EQ(kana->ImeName(), "Japanese IME");
    EXPECT_NE(WriteComponentText(form).find("ImeMode = imHira"), String::npos);
}

} // namespace
