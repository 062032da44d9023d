// Clipbrd: see the header.
#include "Clipbrd.h"
#include <cstring>
#include "Forms.h"

namespace {

// The clipboard open for one scope.
class TOpenClipboard {
public:
    TOpenClipboard()
    {
        // The window that owns what we put there: the application's.
        HWND owner = Application ? Application->Handle() : nullptr;
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (OpenClipboard(owner)) {
                open_ = true;
                return;
            }
            Sleep(5);
        }
        throw EClipboardException("Cannot open clipboard");
    }
    ~TOpenClipboard()
    {
        if (open_)
            CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard &) = delete;
    TOpenClipboard &operator=(const TOpenClipboard &) = delete;

private:
    bool open_ = false;
};

// A global memory block owned until the clipboard takes it.
class TGlobalBlock {
public:
    explicit TGlobalBlock(SIZE_T Size) : mem_(GlobalAlloc(GMEM_MOVEABLE, Size))
    {
        if (!mem_)
            throw EOutOfResources("Out of memory for the clipboard");
    }
    ~TGlobalBlock()
    {
        if (mem_)
            GlobalFree(mem_);
    }
    TGlobalBlock(const TGlobalBlock &) = delete;
    TGlobalBlock &operator=(const TGlobalBlock &) = delete;
    HGLOBAL Get() const { return mem_; }
    HGLOBAL Release()
    {
        HGLOBAL m = mem_;
        mem_ = nullptr;
        return m;
    }

private:
    HGLOBAL mem_;
};

} // namespace

String TClipboard::AsText()
{
    TOpenClipboard open;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (!data)
        return String();
    const SIZE_T size = GlobalSize(data);
    const char *text = static_cast<const char *>(GlobalLock(data));
    if (!text)
        return String();
    // Another program's block need not end in a NUL inside its size.
    String r(text, strnlen(text, size));
    GlobalUnlock(data);
    return r;
}

void TClipboard::SetAsText(const String &Value)
{
    TGlobalBlock block(Value.size() + 1);
    char *p = static_cast<char *>(GlobalLock(block.Get()));
    if (!p)
        throw EOutOfResources("Out of memory for the clipboard");
    std::memcpy(p, Value.c_str(), Value.size() + 1);
    GlobalUnlock(block.Get());
    TOpenClipboard open;
    EmptyClipboard();
    if (SetClipboardData(CF_TEXT, block.Get()))
        block.Release(); // the clipboard owns it now
}

bool TClipboard::HasFormat(UINT Format) const { return IsClipboardFormatAvailable(Format) != 0; }

void TClipboard::Clear()
{
    TOpenClipboard open;
    EmptyClipboard();
}

TClipboard *Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}
