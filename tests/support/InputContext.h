// A window's input context for one scope: taken with ImmGetContext and
// given back with ImmReleaseContext when the scope ends, also when a test
// fails out of it.
#pragma once
#include <windows.h>
#include <imm.h>

class TInputContext {
public:
    explicit TInputContext(HWND Wnd) : wnd_(Wnd), imc_(ImmGetContext(Wnd)) {}
    ~TInputContext()
    {
        if (imc_)
            ImmReleaseContext(wnd_, imc_);
    }
    TInputContext(const TInputContext &) = delete;
    TInputContext &operator=(const TInputContext &) = delete;

    // The context, or nullptr when the window has none (its input method is
    // disabled).
    HIMC Get() const { return imc_; }
    // Whether the window has a context and its input method is open.
    bool Open() const { return imc_ && ImmGetOpenStatus(imc_); }

private:
    HWND wnd_;
    HIMC imc_;
};
