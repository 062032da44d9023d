// Shared pieces of the wrapper tests: a suite with the test skin loaded, a
// shown form that hosts native child windows, and a probe that stands in a
// window's subclass stack and notes what reaches it.
#pragma once
#include <windows.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "Controls.h"
#include "Forms.h"
#include "SkinFixture.h"
#include "StateTestSupport.h"
#include "ekSBUtils.h"

namespace wrappers {

// The procedure a window has now.
inline WNDPROC ProcOf(HWND Wnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC)); }
// What the property of the wrappers holds.
inline HANDLE PropOf(HWND Wnd) { return GetPropA(Wnd, ekWrapperProp); }

// A subclass of a window that notes every message reaching it and passes it on.
class TSubclassProbe {
public:
    bool Install(HWND Wnd) { return sub.Install(Wnd, TWndMethod(this, &TSubclassProbe::Proc)); }
    int Count(UINT Msg) const { return int(std::count(seen.begin(), seen.end(), Msg)); }
    int Commands(int Command) const { return int(std::count(commands.begin(), commands.end(), Command)); }
    TWindowSubclass sub;
    std::vector<UINT> seen;
    std::vector<int> commands;

private:
    void Proc(TMessage &Message)
    {
        seen.push_back(Message.Msg);
        if (Message.Msg == SM_VORNICCMD)
            commands.push_back(VornicCommand(Message.WParam));
        sub.CallNext(Message);
    }
};

// The test skin, its vertical channel half transparent so that what lies
// under a bar shows.
inline TestSkin::Options WrapperSkin()
{
    TestSkin::Options o = TestSkin::Sound();
    if (TestSkin::Section *channel = o.Find("SCROLLBAR1V"))
        channel->Set("TRANSPARENCY", "50");
    return o;
}
inline constexpr char WrapperScratch[] = "skin_wrappers";

// A suite whose tests share the test skin (the default manager) and get a
// shown form to put windows on.
class WrapperSuite : public state::TSkinSuite<&WrapperSkin, WrapperScratch> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager_->SkinData->Active);
        form_ = state::NewForm();
        form_->SetBounds(20, 20, 420, 480);
        form_->Show();
    }
    void TearDown() override { form_.reset(); }
    // A native child window of the form.
    HWND Child(const char *Class, DWORD Style, int X = 10, int Y = 10, int W = 200, int H = 150,
               const char *Text = "")
    {
        return CreateWindowExA(WS_EX_CLIENTEDGE, Class, Text, WS_CHILD | WS_VISIBLE | Style, X, Y, W, H,
                               form_->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    std::unique_ptr<TForm> form_;
};

} // namespace wrappers
