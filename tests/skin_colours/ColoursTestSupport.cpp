/*
 * Polls from a thread timer, which any message loop on the thread dispatches, and runs one queued
 * callback once; a new request replaces the old.
 */
#include "ColoursTestSupport.h"

namespace colours {
namespace {
std::function<bool()> ready;
std::function<void()> pending;
bool ran = false;
UINT_PTR timer = 0;

void CALLBACK RunWhenReady(HWND, UINT, UINT_PTR, DWORD)
{
    if (!pending || (ready && !ready()))
        return;
    KillTimer(nullptr, timer);
    timer = 0;
    auto steps = std::move(pending);
    // Emptied before the call, so a tick arriving while the steps pump messages returns early.
    pending = nullptr;
    ready = nullptr;
    steps();
    ran = true;
}
} // namespace

void WhenReady(std::function<bool()> Ready, std::function<void()> Steps)
{
    if (timer)
        KillTimer(nullptr, timer);
    ready = std::move(Ready);
    pending = std::move(Steps);
    ran = false;
    timer = SetTimer(nullptr, 0, 5, RunWhenReady);
}

bool StepsRan() { return ran; }

} // namespace colours
