// Passing a library message to every form and down every control tree: each
// library control receives it once, through plain framework containers and
// skinned ones alike, and a receiver that raises stops nobody else.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include "ExtCtrls.h"
#include "GuiTest.h"
#include "StateTestSupport.h"
#include "StdCtrls.h"
#include "sButton.h"
#include "sLabel.h"
#include "sMemo.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

using namespace state;

namespace {

// A tree of plain and library controls, each with a recorder on its WindowProc.
struct Tree {
    std::map<String, TControl *> controls;
    // The recorders are owned here, each in its own allocation, so the plain pointers in logs stay
    // valid while this vector grows.
    std::vector<std::unique_ptr<TRecorder>> recorders;
    std::map<String, TRecorder *> logs;

    // The control belongs to Owner and not to the tree. Its recorder is attached after the name
    // and parent are set, so messages sent by those steps are not counted.
    template <class T> T *Add(const String &Name, TWinControl *Parent, TComponent *Owner)
    {
        T *c = new T(Owner);
        c->AfterConstruction();
        c->SetName(Name);
        c->SetParent(Parent);
        controls[Name] = c;
        recorders.push_back(std::make_unique<TRecorder>(c));
        logs[Name] = recorders.back().get();
        return c;
    }
    // An unknown name throws from at() instead of adding an empty entry, so a misspelt name fails
    // the test.
    int Count(const String &Name, int Command) { return logs.at(Name)->Count(Command); }
    // Recorders leave before the controls they stand on.
    ~Tree() { recorders.clear(); }
};

// Builds:  Parent ─ button1 (library)
//                 ├ panel (plain) ─ button2 (library), panel2 (plain) ─ memo (library)
//                 ├ container (library, passes commands on) ─ button3, label2
//                 ├ label (library, graphic)
//                 └ plain (framework button)
void BuildTree(Tree &T, TWinControl *Parent, TComponent *Owner)
{
    T.Add<TsButton>("button1", Parent, Owner);
    auto *panel = T.Add<TPanel>("panel", Parent, Owner);
    T.Add<TsButton>("button2", panel, Owner);
    auto *panel2 = T.Add<TPanel>("panel2", panel, Owner);
    T.Add<TsMemo>("memo", panel2, Owner);
    auto *container = T.Add<TProbeControl>("container", Parent, Owner);
    // With relay on, the container hands commands to its own children, so button3 and label2 could
    // be reached both through it and by the walk. The tests demand exactly one delivery.
    static_cast<TProbeControl *>(container)->relay = true;
    T.Add<TsButton>("button3", container, Owner);
    T.Add<TsLabel>("label2", container, Owner);
    T.Add<TsLabel>("label", Parent, Owner);
    T.Add<TButton>("plain", Parent, Owner);
}

// The names BuildTree gives to the controls that must hear a broadcast. The two panels and the
// framework button are left out on purpose.
const char *const libraryControls[] = {"button1", "button2", "memo", "container", "button3", "label2", "label"};

TEST(Broadcast, EveryLibraryControlReceivesItOnce)
{
    auto form = NewForm();
    form->Show();
    // Declared after the form, the tree is destroyed before it, so the recorders let go while
    // their controls still exist.
    Tree t;
    BuildTree(t, form.get(), form.get());
    TMessage m = VornicMessage(EK_STOPFADING);
    VornicBroadCast(form.get(), m);
    for (const char *name : libraryControls)
        EXPECT_EQ(t.Count(name, EK_STOPFADING), 1) << name;
    // Plain containers are walked into, not told; a framework control is left out.
    EXPECT_EQ(t.Count("panel", EK_STOPFADING), 0);
    EXPECT_EQ(t.Count("panel2", EK_STOPFADING), 0);
    EXPECT_EQ(t.Count("plain", EK_STOPFADING), 0);
}

TEST(Broadcast, ControlsWithoutAWindowReceiveItAndGetNone)
{
    auto form = NewForm(); // never shown: no windows
    Tree t;
    BuildTree(t, form.get(), form.get());
    // This is the precondition for the checks at the end: if a window existed already, they could
    // not tell whether the broadcast had made one.
    ASSERT_FALSE(form->HandleAllocated());
    TMessage m = VornicMessage(EK_STOPFADING);
    VornicBroadCast(form.get(), m);
    for (const char *name : libraryControls)
        EXPECT_EQ(t.Count(name, EK_STOPFADING), 1) << name;
    EXPECT_FALSE(form->HandleAllocated());
    // The child is checked as well as the form, since sending by window handle would have to
    // create the handle first.
    EXPECT_FALSE(static_cast<TWinControl *>(t.controls["button1"])->HandleAllocated());
}

TEST(Broadcast, AReceiverThatRaisesStopsNobodyElse)
{
    PrivateApplication app;
    TExceptionCatcher catcher;
    Application->OnException = TExceptionEvent(&catcher, &TExceptionCatcher::Caught);
    // Both ways are tried because a control with a window and one without may be reached by
    // different paths, and each has to contain the exception.
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "with windows" : "without windows");
        catcher.count = 0;
        auto form = NewForm();
        if (shown)
            form->Show();
        // The raiser joins the form before the tree is built, so button1 and the other windowed
        // children come after it in child order and would be missed if the walk stopped.
        auto *raiser = new TProbeControl(form.get());
        raiser->raiseOn = EK_STOPFADING;
        raiser->SetParent(form.get());
        Tree t;
        BuildTree(t, form.get(), form.get());
        TMessage m = VornicMessage(EK_STOPFADING);
        VornicBroadCast(form.get(), m);
        // The exception must arrive at the application's handler once, neither swallowed nor
        // reported again for each later receiver.
        EXPECT_EQ(catcher.count, 1);
        EXPECT_EQ(catcher.message, "raised by a receiver");
        for (const char *name : libraryControls)
            EXPECT_EQ(t.Count(name, EK_STOPFADING), 1) << name;
    }
}

TEST(Broadcast, ParentUpdatedReachesEveryWindowedChild)
{
    PrivateApplication app;
    TExceptionCatcher catcher;
    Application->OnException = TExceptionEvent(&catcher, &TExceptionCatcher::Caught);
    auto form = NewForm();
    form->Show();
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    std::vector<TProbeControl *> probes;
    for (int i = 0; i < 3; ++i) {
        auto *p = new TProbeControl(panel);
        p->SetParent(panel);
        probes.push_back(p);
    }
    // The first of the three children raises, so the other two prove that the loop goes on. The
    // raiser itself still notes the message in seen, which is why all three are expected to have
    // one.
    probes[0]->raiseOn = EK_PARENTUPDATED;
    SetParentUpdated(panel);
    EXPECT_EQ(catcher.count, 1);
    for (TProbeControl *p : probes)
        EXPECT_EQ(std::count(p->seen.begin(), p->seen.end(), EK_PARENTUPDATED), 1);

    probes[0]->raiseOn = -1;
    // The overload taking a window handle must reach the same children. The lists in seen were not
    // emptied, so the total is now 2 for each.
    SetParentUpdated(panel->Handle());
    for (TProbeControl *p : probes)
        EXPECT_EQ(std::count(p->seen.begin(), p->seen.end(), EK_PARENTUPDATED), 2);
}

TEST(Broadcast, AddToAdapterAsksTheTopForm)
{
    auto form = NewForm();
    form->Show();
    // The recorder sits on the form, not on the panel between, because the request has to pass the
    // direct parent and arrive at the top.
    TRecorder log(form.get());
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto *button = new TsButton(form.get());
    button->SetParent(panel);
    AddToAdapter(button);
    EXPECT_EQ(log.Count(EK_ADAPTCONTROL), 1);
    // The control that wants adapting travels in the message's lParam as a pointer.
    EXPECT_EQ(log.lastLParam, reinterpret_cast<LPARAM>(button));
    TsButton loose(nullptr);
    AddToAdapter(&loose); // no form: nothing
    EXPECT_EQ(log.Count(EK_ADAPTCONTROL), 1);
}

// ---- the list of skinned forms and the broadcast to all forms --------------------------

TEST(SkinnedForms, OneEntryPerFormAndTheLastTakesAFreedSlot)
{
    // The list is global, so a form left over from another test would spoil every comparison
    // below.
    ASSERT_TRUE(HookedComponents.empty());
    TForm a(nullptr, 0), b(nullptr, 0), c(nullptr, 0), d(nullptr, 0);
    IntSkinForm(&a);
    IntSkinForm(&b);
    IntSkinForm(&c);
    // Adding a form again changes nothing: neither its place nor the number of entries.
    IntSkinForm(&a);
    EXPECT_EQ(HookedComponents, (std::vector<TCustomForm *>{&a, &b, &c}));
    IntUnSkinForm(&d); // not in the list
    EXPECT_EQ(HookedComponents, (std::vector<TCustomForm *>{&a, &b, &c}));
    // The last entry moves into the gap, so {a, b, c} without a becomes {c, b}. Order is not kept,
    // and code that removes while walking the list must allow for that.
    IntUnSkinForm(&a);
    EXPECT_EQ(HookedComponents, (std::vector<TCustomForm *>{&c, &b}));
    IntUnSkinForm(&a); // twice: nothing dangles
    EXPECT_EQ(HookedComponents, (std::vector<TCustomForm *>{&c, &b}));
    IntUnSkinForm(&b);
    IntUnSkinForm(&c);
    EXPECT_TRUE(HookedComponents.empty());
}

TEST(SkinnedForms, AppBroadcastReachesEveryFormOnce)
{
    PrivateApplication app;
    // Owned by the application: a plain form, one with a provider, one loading.
    auto *plain = new TForm(Application, 0);
    auto *skinned = new TForm(Application, 0);
    auto *loading = new TForm(Application, 0);
    // Without owner: one with a provider (reached through the list), one without (reached by nobody).
    auto ownerlessSkinned = NewForm();
    auto ownerless = NewForm();
    // The order of this vector is the order of trees and of expected further down.
    std::vector<TCustomForm *> forms{plain, skinned, loading, ownerlessSkinned.get(), ownerless.get()};
    std::vector<std::unique_ptr<Tree>> trees;
    std::vector<std::unique_ptr<TRecorder>> formLogs;
    for (TCustomForm *f : forms) {
        f->Show();
        trees.push_back(std::make_unique<Tree>());
        BuildTree(*trees.back(), f, f);
    }
    // These logs have their own order: 0 is plain, 1 is loading and 2 is ownerless. The two
    // skinned forms are read through their providers' logs instead.
    formLogs.push_back(std::make_unique<TRecorder>(plain));
    formLogs.push_back(std::make_unique<TRecorder>(loading));
    formLogs.push_back(std::make_unique<TRecorder>(ownerless.get()));
    auto providerA = std::make_unique<TFakeProvider>(skinned, nullptr);
    auto providerB = std::make_unique<TFakeProvider>(ownerlessSkinned.get(), nullptr);
    // The form is marked as loading only after it was shown and filled, so its tree is complete
    // and the missing messages are due to this state alone.
    loading->SetLoading(true);

    TMessage m = VornicMessage(EK_STOPFADING);
    AppBroadCastS(m);
    EXPECT_EQ(formLogs[0]->Count(EK_STOPFADING), 1);
    EXPECT_EQ(providerA->Log().Count(EK_STOPFADING), 1);
    EXPECT_EQ(providerB->Log().Count(EK_STOPFADING), 1);
    EXPECT_EQ(formLogs[1]->Count(EK_STOPFADING), 0);
    EXPECT_EQ(formLogs[2]->Count(EK_STOPFADING), 0);
    // One number per form in the order of forms: plain and skinned receive it, loading is passed
    // over, the ownerless form with a provider receives it, and the one without gets nothing.
    const int expected[] = {1, 1, 0, 1, 0};
    for (std::size_t i = 0; i < forms.size(); ++i)
        for (const char *name : libraryControls)
            EXPECT_EQ(trees[i]->Count(name, EK_STOPFADING), expected[i]) << i << " " << name;

    // Only the skinned forms: through the list.
    TMessage hooked = VornicMessage(EK_BGCHANGED);
    // The plain form heard the application broadcast but must not hear this one, as it has no
    // provider and so no entry in the list.
    SendToHooked(hooked);
    EXPECT_EQ(formLogs[0]->Count(EK_BGCHANGED), 0);
    EXPECT_EQ(providerA->Log().Count(EK_BGCHANGED), 1);
    EXPECT_EQ(providerB->Log().Count(EK_BGCHANGED), 1);
    EXPECT_EQ(trees[1]->Count("button1", EK_BGCHANGED), 1);
    EXPECT_EQ(trees[0]->Count("button1", EK_BGCHANGED), 0);

    loading->SetLoading(false);
    // The recorders and providers are taken off while all five forms are alive. The application's
    // forms and the two ownerless ones go only when the test's locals do.
    formLogs.clear();
    providerA.reset();
    providerB.reset();
    trees.clear();
}

} // namespace
