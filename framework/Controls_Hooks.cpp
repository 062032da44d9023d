// Controls: the chains of hooks on a control's messages (TControlHook) and
// the per-window subclass stacks (TWindowSubclass).
//
// A chain is a singly linked list of hooks, top first. A message on its way
// down is tracked by one frame per hook it has reached (on the C++ stack,
// linked innermost first), holding the hook called and the one below it.
// CallNext finds the frame of the hook asking and goes on from the hook below;
// removing a hook moves every frame that was about to reach it on to the hook
// below it, and a chain that goes away leaves its frames without a chain.
// Nothing in the chain is touched again after a hook's handler returns, so
// hooks may come, go and be freed inside any message.
#include "Controls.h"
#include "Controls_WindowTable.h"

class THookChain {
public:
    THookChain() = default;
    THookChain(const THookChain &) = delete;
    THookChain &operator=(const THookChain &) = delete;
    virtual ~THookChain();

    // Hands Message to the top hook (to the bottom when there is none).
    void Run(TMessage &Message) { RunFrom(top_, Message); }
    void RunFrom(TMessageHook *Hook, TMessage &Message);
    // Puts Hook on top.
    void Push(TMessageHook *Hook);
    // Takes Hook out, wherever it stands.
    void Unlink(TMessageHook *Hook);
    // Takes every hook out, top first, telling each one as it goes.
    void DetachAll();

    // Where a message is on its way down a chain.
    struct Frame {
        THookChain *chain;
        TMessageHook *current; // the hook whose handler runs
        TMessageHook *below;   // where CallNext goes on
        Frame *outer;
    };
    static thread_local Frame *innermost;

protected:
    // What lies below every hook.
    virtual void CallBottom(TMessage &Message) = 0;
    // The last hook has left the chain (the chain may delete itself here).
    virtual void Emptied() {}

private:
    TMessageHook *top_ = nullptr;
};

thread_local THookChain::Frame *THookChain::innermost = nullptr;

THookChain::~THookChain()
{
    DetachAll();
    for (Frame *f = innermost; f; f = f->outer)
        if (f->chain == this)
            f->chain = nullptr;
}

void THookChain::RunFrom(TMessageHook *Hook, TMessage &Message)
{
    if (!Hook) {
        CallBottom(Message);
        return;
    }
    Frame frame{this, Hook, Hook->below_, innermost};
    struct Pop {
        Frame &frame;
        ~Pop() { innermost = frame.outer; }
    } pop{frame};
    innermost = &frame;
    // A copy: the hook may be removed, or freed, by its own handler.
    const TWndMethod proc = Hook->proc_;
    proc(Message);
}

void THookChain::Push(TMessageHook *Hook)
{
    Hook->chain_ = this;
    Hook->below_ = top_;
    top_ = Hook;
}

void THookChain::Unlink(TMessageHook *Hook)
{
    if (top_ == Hook) {
        top_ = Hook->below_;
    } else {
        for (TMessageHook *h = top_; h; h = h->below_)
            if (h->below_ == Hook) {
                h->below_ = Hook->below_;
                break;
            }
    }
    // Messages about to reach the hook reach the one below it instead.
    for (Frame *f = innermost; f; f = f->outer)
        if (f->chain == this && f->below == Hook)
            f->below = Hook->below_;
    Hook->chain_ = nullptr;
    Hook->below_ = nullptr;
    if (!top_)
        Emptied();
}

void THookChain::DetachAll()
{
    // One at a time: a hook told may free itself or any hook still in the chain.
    while (TMessageHook *h = top_) {
        top_ = h->below_;
        for (Frame *f = innermost; f; f = f->outer)
            if (f->chain == this && f->below == h)
                f->below = h->below_;
        h->chain_ = nullptr;
        h->below_ = nullptr;
        h->ChainDestroyed();
    }
}

// ---- TMessageHook -----------------------------------------------------------------------

TMessageHook::~TMessageHook()
{
    Remove();
    for (THookChain::Frame *f = THookChain::innermost; f; f = f->outer)
        if (f->current == this)
            f->current = nullptr;
}

void TMessageHook::Attach(THookChain *Chain, TWndMethod Proc)
{
    Remove();
    proc_ = Proc;
    Chain->Push(this);
}

void TMessageHook::Remove()
{
    if (chain_)
        chain_->Unlink(this);
}

void TMessageHook::CallNext(TMessage &Message)
{
    for (THookChain::Frame *f = THookChain::innermost; f; f = f->outer)
        if (f->current == this) {
            if (f->chain)
                f->chain->RunFrom(f->below, Message);
            return;
        }
    if (chain_)
        chain_->RunFrom(below_, Message);
}

// ---- The hooks of a control ---------------------------------------------------------------

namespace {

class TControlHookChain : public THookChain {
public:
    explicit TControlHookChain(TControl *Control) : control(Control) {}
    TControl *const control;

protected:
    void CallBottom(TMessage &Message) override
    {
        if (control->WindowProc)
            control->WindowProc(Message);
        else
            control->WndProc(Message);
    }
};

} // namespace

void TControl::THookChainDeleter::operator()(THookChain *Chain) const { delete Chain; }

void TControl::PerformMessage(TMessage &Message)
{
    if (hooks_) {
        hooks_->Run(Message);
    } else if (WindowProc) {
        WindowProc(Message);
    } else {
        WndProc(Message);
    }
}

void TControl::DetachHooks()
{
    if (hooks_)
        hooks_->DetachAll();
}

void TControlHook::Install(TControl *Control, TWndMethod Proc)
{
    if (!Control || Control->ComponentState().Contains(csDestroying)) {
        Remove();
        return;
    }
    if (!Control->hooks_)
        Control->hooks_.reset(new TControlHookChain(Control));
    Attach(Control->hooks_.get(), Proc);
}

TControl *TControlHook::Control() const
{
    return Chain() ? static_cast<TControlHookChain *>(Chain())->control : nullptr;
}

// ---- The subclass stack of a window --------------------------------------------------------

namespace {

class TWindowSubclassStack : public THookChain {
public:
    TWindowSubclassStack(HWND Wnd, WNDPROC Original) : wnd(Wnd), original(Original) {}

    // The stack of Wnd, made (and put in place as the window's procedure)
    // when there is none.
    static TWindowSubclassStack *For(HWND Wnd)
    {
        if (TWindowSubclassStack *stack = TWindowTable<TWindowSubclassStack>::Find(Wnd))
            return stack;
        auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC));
        auto *stack = new TWindowSubclassStack(Wnd, original);
        TWindowTable<TWindowSubclassStack>::Set(Wnd, stack);
        SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
        return stack;
    }

    static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

    const HWND wnd;
    const WNDPROC original;

protected:
    void CallBottom(TMessage &Message) override
    {
        Message.Result = CallWindowProcA(original, wnd, Message.Msg, Message.WParam, Message.LParam);
    }
    // The last entry left: the window gets its procedure back, unless someone
    // put another one above the stack meanwhile; then the stack stays and
    // passes everything on.
    void Emptied() override
    {
        if (dying_)
            return;
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(wnd, GWLP_WNDPROC)) != &Proc)
            return;
        SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        Release();
    }

private:
    // The window no longer knows the stack; it goes once no call runs through it.
    void Release()
    {
        TWindowTable<TWindowSubclassStack>::Remove(wnd, this);
        released_ = true;
        if (depth_ == 0)
            delete this;
    }
    // WM_NCDESTROY has passed: every entry is taken out and told. Only the
    // window procedure calls this, inside its own call, so the stack goes when
    // that call unwinds.
    void WindowDestroyed()
    {
        dying_ = true;
        DetachAll();
        TWindowTable<TWindowSubclassStack>::Remove(wnd, this);
        released_ = true;
    }

    int depth_ = 0;
    bool dying_ = false;
    bool released_ = false;
};

LRESULT CALLBACK TWindowSubclassStack::Proc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TWindowSubclassStack *stack = TWindowTable<TWindowSubclassStack>::Find(Wnd);
    if (!stack)
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    TMessage message{Msg, WParam, LParam, 0};
    ++stack->depth_;
    try {
        stack->Run(message);
    } catch (...) {
        HandleCallbackException(nullptr, std::current_exception());
    }
    if (Msg == WM_NCDESTROY && !stack->released_)
        stack->WindowDestroyed();
    if (--stack->depth_ == 0 && stack->released_)
        delete stack;
    return message.Result;
}

} // namespace

bool TWindowSubclass::Install(HWND Wnd, TWndMethod Proc)
{
    Remove();
    if (!Wnd || GetWindowThreadProcessId(Wnd, nullptr) != GetCurrentThreadId())
        return false;
    TWindowSubclassStack *stack = TWindowSubclassStack::For(Wnd);
    if (!stack)
        return false;
    Attach(stack, Proc);
    return true;
}

HWND TWindowSubclass::Window() const
{
    return Chain() ? static_cast<TWindowSubclassStack *>(Chain())->wnd : nullptr;
}
