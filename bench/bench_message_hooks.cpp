// What the hooks on a control and the subclasses on a window cost per message:
// a message performed on a control with no hook and with three pass-through
// hooks, and a message sent to an EDIT window with no subclass and with two.
//
// Prints
//   perform_ns_no_hooks: N
//   perform_ns_three_hooks: N
//   send_ns_no_subclass: N
//   send_ns_two_subclasses: N
//   send_ns_framework_control: N (a framework control's window, for comparison)
// each the median over several rounds of the nanoseconds one message takes.
#include <windows.h>
#include <cstdio>
#include <vector>
#include "BenchUtils.h"
#include "Controls.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 21;
constexpr int Messages = 200000;
constexpr UINT Probe = WM_USER + 7;

struct TPassOn {
    void Proc(TMessage &Message) { hook.CallNext(Message); }
    TControlHook hook;
};

struct TSubclassPassOn {
    void Proc(TMessage &Message) { sub.CallNext(Message); }
    TWindowSubclass sub;
};

template <typename F> double NanosecondsPerMessage(F &&Send)
{
    std::vector<double> times;
    for (int r = 0; r < Rounds; ++r)
        times.push_back(Seconds([&] {
            for (int i = 0; i < Messages; ++i)
                Send();
        }));
    return Median(times) * 1e9 / Messages;
}

} // namespace

int main()
{
    TGraphicControl control(nullptr);
    auto perform = [&] { control.Perform(Probe); };
    std::printf("perform_ns_no_hooks: %.1f\n", NanosecondsPerMessage(perform));
    TPassOn hooks[3];
    for (TPassOn &h : hooks)
        h.hook.Install(&control, TWndMethod(&h, &TPassOn::Proc));
    std::printf("perform_ns_three_hooks: %.1f\n", NanosecondsPerMessage(perform));
    for (TPassOn &h : hooks)
        h.hook.Remove();

    HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (!edit)
        return 1;
    auto send = [&] { SendMessageA(edit, Probe, 0, 0); };
    std::printf("send_ns_no_subclass: %.1f\n", NanosecondsPerMessage(send));
    TSubclassPassOn subs[2];
    for (TSubclassPassOn &s : subs)
        s.sub.Install(edit, TWndMethod(&s, &TSubclassPassOn::Proc));
    std::printf("send_ns_two_subclasses: %.1f\n", NanosecondsPerMessage(send));
    for (TSubclassPassOn &s : subs)
        s.sub.Remove();

    // For comparison: a framework control's own window, found from its handle
    // on every message.
    TCustomControl framework(nullptr);
    framework.SetBounds(0, 0, 40, 20);
    framework.SetParentWindow(edit);
    HWND own = framework.Handle();
    std::printf("send_ns_framework_control: %.1f\n",
                NanosecondsPerMessage([&] { SendMessageA(own, Probe, 0, 0); }));
    framework.SetParentWindow(nullptr);
    DestroyWindow(edit);
    return 0;
}
