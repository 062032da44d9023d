// The library's message: how a command and its argument travel in a 64-bit
// WParam, and the answer of every library control to EK_ISSKINNED.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include "GuiTest.h"
#include "StateTestSupport.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "sButton.h"
#include "sComboBox.h"
#include "sLabel.h"
#include "sListView.h"
#include "sMemo.h"
#include "sTooledit.h"
#include "sVclUtils.h"

using namespace state;

namespace {

// Pins down how the library's message is packed and unpacked, then sends that message to live
// controls. EK_ISSKINNED goes in by several routes, namely a direct WindowProc call, SendMessage
// to the window handle, Perform and GetBoolMsg by object or by handle, and the routes have to
// agree. Framework controls and a form without a provider give the negative answer. The last test
// sends commands nobody handles and checks the control's skin data afterwards. Tests with controls
// show their form first.
struct Encoding {
    int command;
    std::uint16_t arg;
    WPARAM wparam;
};

TEST(VornicMessage, CommandInTheHighWordOfTheLow32Bits)
{
    // The command is shifted up 16 bits and the argument fills the low word: command 8 with
    // argument 1 gives 0x00080001, and 675 (0x2A3) gives 0x02A30000. The last row fills both words
    // and must still leave the upper 32 bits zero.
    const Encoding table[] = {
        {EK_NEWSKIN, 0, 0x00010000},
        {EK_ISSKINNED, 0, 0x00070000},
        {EK_SETUPDATING, 1, 0x00080001},
        {EK_SETUPDATING, 0, 0x00080000},
        {EK_POSCHANGED, 1, 0x00140001},
        {EK_GETAPPLICATION, 0, 0x003C0000},
        {675, 0, 0x02A30000},
        {0xFFFF, 0xFFFF, 0xFFFFFFFF},
    };
    for (const Encoding &e : table) {
        SCOPED_TRACE(e.command);
        EXPECT_EQ(VornicWParam(e.command, e.arg), e.wparam);
        EXPECT_EQ(VornicCommand(e.wparam), e.command);
        EXPECT_EQ(VornicArg(e.wparam), e.arg);
        // Bits above the low 32 (a sign-extended WParam) do not change the command.
        const WPARAM extended = e.wparam | (WPARAM(0xFFFFFFFF) << 32);
        // 0xFFFFFFFF00080001 must still decode to command 8 and argument 1, so a plain shift by 16
        // without a mask would fail here.
        EXPECT_EQ(VornicCommand(extended), e.command);
        EXPECT_EQ(VornicArg(extended), e.arg);
    }
    // The shift by 32 above is only defined while WPARAM is wider than 32 bits.
    static_assert(sizeof(WPARAM) == 8, "the program is 64-bit");
    // LParam comes before the argument in this call: 0x1234 travels in LParam, while the 1 lands
    // in the low word of WParam.
    const TMessage m = VornicMessage(EK_REFRESH, 0x1234, 1);
    EXPECT_EQ(m.Msg, 0xA100u);
    EXPECT_EQ(m.WParam, WPARAM(0x00030001));
    EXPECT_EQ(m.LParam, 0x1234);
    EXPECT_TRUE(IsVornicCommand(m, EK_REFRESH));
    EXPECT_FALSE(IsVornicCommand(m, EK_NEWSKIN));
}

// Every windowed library class, made on a shown form.
struct LibraryClass {
    const char *name;
    // The new control belongs to the component passed in, so the form frees it and the test
    // doesn't.
    std::function<TWinControl *(TComponent *)> make;
    const char *section; // the section it takes when none is named
};

const LibraryClass windowedClasses[] = {
    {"TsButton", [](TComponent *o) -> TWinControl * { return new TsButton(o); }, "BUTTON"},
    {"TsListView", [](TComponent *o) -> TWinControl * { return new TsListView(o); }, "EDIT"},
    {"TsComboBox", [](TComponent *o) -> TWinControl * { return new TsComboBox(o); }, "COMBOBOX"},
    {"TsMemo", [](TComponent *o) -> TWinControl * { return new TsMemo(o); }, "EDIT"},
    {"TsDirectoryEdit", [](TComponent *o) -> TWinControl * { return new TsDirectoryEdit(o); }, "EDIT"},
};

TEST(IsSkinned, EveryWindowedLibraryClassAnswersThroughWindowProcAndWindow)
{
    auto form = NewForm();
    form->Show();
    for (const LibraryClass &c : windowedClasses) {
        SCOPED_TRACE(c.name);
        TWinControl *control = c.make(form.get());
        control->AfterConstruction();
        control->SetParent(form.get());
        ASSERT_TRUE(control->HandleAllocated());
        EXPECT_EQ(control->ClassName(), c.name);

        // WindowProc writes its answer into the message's LParam. SendMessage passes LParam by
        // value, so there the same answer has to come back as the return value.
        TMessage m = VornicMessage(EK_ISSKINNED);
        PassToWindowProc(control, m);
        EXPECT_EQ(m.LParam, 1);
        EXPECT_EQ(SendMessageA(control->WindowHandle(), SM_VORNICCMD, VornicWParam(EK_ISSKINNED), 0), 1);
        // A 64-bit WParam whose upper half is filled still names the command.
        EXPECT_EQ(SendMessageA(control->WindowHandle(), SM_VORNICCMD, VornicWParam(EK_ISSKINNED) | ~WPARAM(0xFFFFFFFF),
                               0),
                  1);
        EXPECT_TRUE(GetBoolMsg(control, EK_ISSKINNED));
        EXPECT_TRUE(GetBoolMsg(control->WindowHandle(), EK_ISSKINNED));

        // The published property and SkinDataOf must lead to one and the same object. The cast
        // gives null for any other type, and the assertion stops the test before the pointer is
        // used.
        auto *data = dynamic_cast<TsCommonData *>(GetObjectProp(control, "SkinData"));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data, SkinDataOf(control));
        EXPECT_EQ(data->FOwnerControl, control);
        EXPECT_EQ(data->SkinSection(), c.section);
    }
}

TEST(IsSkinned, LabelAnswersThroughPerformAndFrameworkControlsDoNot)
{
    auto form = NewForm();
    form->Show();
    auto *label = new TsLabel(form.get());
    label->SetParent(form.get());
    // A label has no window handle to send to, which leaves Perform and WindowProc.
    EXPECT_EQ(label->Perform(SM_VORNICCMD, VornicWParam(EK_ISSKINNED), 0), 1);
    TMessage m = VornicMessage(EK_ISSKINNED);
    PassToWindowProc(label, m);
    EXPECT_EQ(m.LParam, 1);
    EXPECT_EQ(SkinDataOf(label), nullptr); // a label carries only its section name
    label->SetSkinSection("HINT");
    EXPECT_EQ(GetStrProp(label, "SkinSection"), "HINT");

    auto *button = new TButton(form.get());
    button->SetParent(form.get());
    EXPECT_FALSE(GetBoolMsg(button, EK_ISSKINNED));
    EXPECT_FALSE(GetBoolMsg(button->Handle(), EK_ISSKINNED));
    EXPECT_FALSE(GetBoolMsg(form.get(), EK_ISSKINNED));
    EXPECT_FALSE(GetBoolMsg(form->Handle(), EK_ISSKINNED));
}

TEST(IsSkinned, FormWithAProviderAnswersByObjectAndByWindow)
{
    auto form = NewForm();
    form->Show();
    // The provider is what turns the form's answer from false to true, even with no manager given.
    // Declared after the form, it is destroyed before it.
    TFakeProvider provider(form.get(), nullptr);
    EXPECT_TRUE(GetBoolMsg(form.get(), EK_ISSKINNED));
    EXPECT_TRUE(GetBoolMsg(form->Handle(), EK_ISSKINNED));
}

TEST(VornicMessage, UnknownCommandsChangeNothingAndAnswerZero)
{
    auto form = NewForm();
    form->Show();
    // Without an owner the probe is destroyed by this scope alone, ahead of the form declared
    // above it.
    TProbeControl probe(nullptr, 93);
    probe.SetParent(form.get());
    TsCommonData *d = probe.SkinData();
    // Both flags start cleared so that a command that sets either one shows up after the loop.
    d->BGChanged = false;
    d->Clipped = false;
    for (int command : {0, 33, 40, 50, 61, 675, 0xFFFF}) {
        SCOPED_TRACE(command);
        TMessage m = VornicMessage(command, 77);
        EXPECT_FALSE(CommonMessage(m, d));
        // A handled EK_ISSKINNED would leave its answer here; an intact 77 shows that nothing was
        // written.
        EXPECT_EQ(m.LParam, 77);
        EXPECT_EQ(m.Result, 0);
        EXPECT_EQ(SendAMessage(&probe, command, 77), 0);
    }
    EXPECT_FALSE(d->BGChanged);
    EXPECT_FALSE(d->Clipped);
    EXPECT_EQ(d->SkinIndex, -1);
}

} // namespace
