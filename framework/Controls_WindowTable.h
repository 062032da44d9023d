// Controls: what the framework keeps for each window of a thread (its control,
// its subclass stack), found on every message. A window property would do,
// but under Wine each GetPropA is a call to the window server, some tens of
// microseconds, which every message of every window would pay.
#pragma once
#include <windows.h>
#include <unordered_map>

// A window belongs to one thread and its messages arrive on that thread, so
// each thread keeps a table of its own. The table is never freed: windows
// destroyed while the thread ends still find it.
template <typename T> class TWindowTable {
public:
    static T *Find(HWND Wnd)
    {
        auto &map = Map();
        auto it = map.find(Wnd);
        return it == map.end() ? nullptr : it->second;
    }
    static void Set(HWND Wnd, T *Value) { Map()[Wnd] = Value; }
    // Forgets Wnd when it still stands for Value.
    static void Remove(HWND Wnd, T *Value)
    {
        auto &map = Map();
        auto it = map.find(Wnd);
        if (it != map.end() && it->second == Value)
            map.erase(it);
    }

private:
    static std::unordered_map<HWND, T *> &Map()
    {
        if (!map_)
            map_ = new std::unordered_map<HWND, T *>;
        return *map_;
    }
    static inline thread_local std::unordered_map<HWND, T *> *map_ = nullptr;
};
