// Probes for the skin-state tests: a skinned control of the tests' own that
// notes the library commands it receives, a container that passes them on to
// its children, a stand-in for a form's skin provider, and a recorder that
// stands on any control's WindowProc.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include "Controls.h"
#include "Forms.h"
#include "SkinFixture.h"
#include "sCommonData.h"
#include "sMessages.h"
#include "sSkinManager.h"

namespace state {

// The commands of SM_VORNICCMD in the order they arrived.
using Commands = std::vector<int>;

// A skinned windowed control of the tests: it keeps every library command
// that reaches it (EK_ISSKINNED questions left out) and may raise on one.
class TProbeControl : public TsSkinnedControl<TCustomControl> {
public:
    DECLARE_CLASSNAME(TProbeControl)
    explicit TProbeControl(TComponent *AOwner, int Category = 0, const char *Section = "")
        : TsSkinnedControl(AOwner, Category, Section)
    {
        SetBounds(0, 0, 40, 20);
    }
    Commands seen;
    int raiseOn = -1; // a command whose delivery raises
    bool relay = false; // a container: passes commands on to its children

protected:
    bool SkinCommand(TMessage &Message) override
    {
        const int command = VornicCommand(Message.WParam);
        if (command != EK_ISSKINNED)
            seen.push_back(command);
        if (command == raiseOn)
            throw Exception("raised by a receiver");
        if (relay && command != EK_ISSKINNED)
            VornicBroadCast(this, Message);
        return TsSkinnedControl::SkinCommand(Message);
    }
};

// Stands on a control's WindowProc and keeps the library commands and
// WM_SETREDRAW values it sees; may answer EK_ISSKINNED and EK_GETPROVIDER as
// a skin provider does on its form.
class TRecorder : public TObject {
public:
    explicit TRecorder(TControl *Control) : control_(Control), old_(Control->WindowProc)
    {
        Control->WindowProc = TWndMethod(this, &TRecorder::Handle);
    }
    ~TRecorder() override { control_->WindowProc = old_; }
    TRecorder(const TRecorder &) = delete;
    TRecorder &operator=(const TRecorder &) = delete;

    Commands seen;            // library commands, EK_ISSKINNED questions left out
    std::vector<WPARAM> redraw; // WParam of each WM_SETREDRAW
    LPARAM lastLParam = 0;       // of the last library command
    TObject *provider = nullptr; // answered to EK_GETPROVIDER; with it the window answers EK_ISSKINNED
    std::function<void(int)> onCommand;

    int Count(int Command) const { return int(std::count(seen.begin(), seen.end(), Command)); }

private:
    void Handle(TMessage &Message)
    {
        if (Message.Msg == WM_SETREDRAW)
            redraw.push_back(Message.WParam);
        if (Message.Msg == SM_VORNICCMD) {
            const int command = VornicCommand(Message.WParam);
            if (command != EK_ISSKINNED) {
                seen.push_back(command);
                lastLParam = Message.LParam;
            }
            if (onCommand)
                onCommand(command);
            if (provider && command == EK_ISSKINNED) {
                Message.LParam = 1;
                Message.Result = 1;
                return;
            }
            if (provider && command == EK_GETPROVIDER) {
                Message.Result = reinterpret_cast<LRESULT>(provider);
                return;
            }
        }
        old_(Message);
    }
    TControl *control_;
    TWndMethod old_;
};

// A stand-in for a form's skin provider: it owns skin state that uses a
// manager, answers for its form and is in the list of skinned forms while it
// lives. It has no owner: free it before its form.
class TFakeProvider : public TComponent, public TsSkinDataOwner {
public:
    DECLARE_CLASSNAME(TFakeProvider)
    TFakeProvider(TCustomForm *Form, TsSkinManager *Manager)
        : TComponent(nullptr), form_(Form), data_(std::make_unique<TsCommonData>(this, false)),
          recorder_(std::make_unique<TRecorder>(Form))
    {
        data_->SetSkinManager(Manager);
        recorder_->provider = this;
        IntSkinForm(Form);
    }
    ~TFakeProvider() override { IntUnSkinForm(form_); }
    TsCommonData *SkinData() const override { return data_.get(); }
    TRecorder &Log() { return *recorder_; }

private:
    TCustomForm *form_;
    std::unique_ptr<TsCommonData> data_;
    std::unique_ptr<TRecorder> recorder_;
};

// Counts the exceptions the application is handed.
class TExceptionCatcher : public TObject {
public:
    void Caught(TObject *, Exception *E)
    {
        ++count;
        message = E ? E->Message() : String();
    }
    int count = 0;
    String message;
};

// A test suite whose tests share one manager, the default manager while
// they run: loaded from the folder Scratch with the options Skin() before
// the first test, freed after the last.
template <TestSkin::Options (*Skin)(), const char *Scratch> class TSkinSuite : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        manager_ = SkinFixture::LoadFolder(Skin(), Scratch).release();
        // The suites' forms carry no provider on purpose: the dialog hook is
        // not to give them one when they show.
        manager_->SkinningRules = TekSkinningRules{srThirdParty};
    }
    static void TearDownTestSuite()
    {
        delete manager_;
        manager_ = nullptr;
    }
    static inline TsSkinManager *manager_ = nullptr;
};

// A form without owner, freed with the test.
inline std::unique_ptr<TForm> NewForm(TComponent *Owner = nullptr)
{
    auto form = std::make_unique<TForm>(Owner, 0);
    form->SetBounds(10, 10, 300, 200);
    return form;
}

} // namespace state
