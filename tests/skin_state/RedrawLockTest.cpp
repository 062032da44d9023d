// The redraw lock around a skin change: which forms it holds, how locks
// nest, and what unlocking with and without a repaint does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "GuiTest.h"
#include "SkinFixture.h"
#include "StateTestSupport.h"
#include "sStyleSimply.h"
#include "sVclUtils_Painting.h"

using namespace state;

namespace {

std::vector<TObject *> regionRebuilds;

class RedrawLock : public testing::Test {
protected:
    void SetUp() override
    {
        manager = SkinFixture::NewManager();
        other = SkinFixture::NewManager();
        ASSERT_EQ(DefaultManager, manager.get());
        // The show animation toggles drawing itself; the tests that count
        // WM_SETREDRAW see the lock alone.
        manager->AnimEffects()->SkinChanging()->SetActive(false);
        for (auto *f : {&shown, &foreign, &hidden})
            *f = NewForm();
        shown->Show();
        foreign->Show();
        mine = std::make_unique<TFakeProvider>(shown.get(), manager.get());
        theirs = std::make_unique<TFakeProvider>(foreign.get(), other.get());
        invisible = std::make_unique<TFakeProvider>(hidden.get(), manager.get());
        hidden->HandleNeeded();
        regionRebuilds.clear();
        UpdateRgnHook = [](TObject *Provider, bool Repaint) {
            EXPECT_TRUE(Repaint);
            regionRebuilds.push_back(Provider);
        };
    }
    void TearDown() override
    {
        UpdateRgnHook = nullptr;
        mine.reset();
        theirs.reset();
        invisible.reset();
    }
    const std::vector<WPARAM> &Redraws(TFakeProvider &P) { return P.Log().redraw; }

    std::unique_ptr<TsSkinManager> manager, other;
    std::unique_ptr<TForm> shown, foreign, hidden;
    std::unique_ptr<TFakeProvider> mine, theirs, invisible;
};

using Redraw = std::vector<WPARAM>;

TEST_F(RedrawLock, HoldsTheVisibleFormsOfItsManagerOnly)
{
    LockForms(manager.get());
    EXPECT_EQ(Redraws(*mine), (Redraw{0}));
    EXPECT_EQ(Redraws(*theirs), Redraw{});
    EXPECT_EQ(Redraws(*invisible), Redraw{});
    UnLockForms(manager.get(), false);
    EXPECT_EQ(Redraws(*mine), (Redraw{0, 1}));
    EXPECT_EQ(Redraws(*theirs), Redraw{});
    // Without a repaint: drawing only, no region and no redraw.
    EXPECT_TRUE(regionRebuilds.empty());
}

TEST_F(RedrawLock, LocksNest)
{
    LockForms(manager.get());
    LockForms(manager.get());
    EXPECT_EQ(Redraws(*mine), (Redraw{0}));
    UnLockForms(manager.get(), true);
    EXPECT_EQ(Redraws(*mine), (Redraw{0}));
    EXPECT_TRUE(regionRebuilds.empty());
    UnLockForms(manager.get(), true);
    EXPECT_EQ(Redraws(*mine), (Redraw{0, 1}));
    EXPECT_EQ(regionRebuilds, (std::vector<TObject *>{mine.get()}));
    // An unlock without a lock leaves the form drawing (it holds the form
    // for the end of the lock, and lets it go).
    UnLockForms(manager.get(), false);
    EXPECT_EQ(Redraws(*mine), (Redraw{0, 1, 0, 1}));
    EXPECT_TRUE(GetWindowLongPtrA(shown->WindowHandle(), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(RedrawLock, ScopeEndsTheLockAlsoOnAnException)
{
    try {
        TsRedrawLock lock(manager.get());
        EXPECT_EQ(Redraws(*mine), (Redraw{0}));
        throw Exception("a load failed");
    } catch (const Exception &) {
    }
    EXPECT_EQ(Redraws(*mine), (Redraw{0, 1}));
    EXPECT_TRUE(regionRebuilds.empty());
    // What the work under the lock got to is repainted whole.
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(shown->WindowHandle(), &update, FALSE)) << "the form is not to be repainted";
    PumpFor(30);
    {
        TsRedrawLock lock(manager.get());
        lock.Release(true);
        EXPECT_EQ(regionRebuilds.size(), 1u);
    }
    EXPECT_EQ(Redraws(*mine), (Redraw{0, 1, 0, 1}));
}

// The skin-change fade has no frames from Vista on: no window is laid over
// the form (it would show before it is drawn); the form draws again and its
// new look goes onto it whole.
TEST_F(RedrawLock, WithTheSkinChangeAnimationButNoFadeFramesNoWindowCoversTheForm)
{
    manager->AnimEffects()->SkinChanging()->SetActive(true);
    static int covers;
    covers = 0;
    HHOOK hook = SetWindowsHookExA(
        WH_CBT,
        [](int Code, WPARAM W, LPARAM L) -> LRESULT {
            char cls[64] = {};
            if (Code == HCBT_CREATEWND && GetClassNameA(reinterpret_cast<HWND>(W), cls, sizeof(cls)) &&
                std::string(cls) == "TOutputWindow")
                ++covers;
            return CallNextHookEx(nullptr, Code, W, L);
        },
        nullptr, GetCurrentThreadId());
    LockForms(manager.get());
    UnLockForms(manager.get(), true);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(covers, 0);
    EXPECT_EQ(Redraws(*mine), (Redraw{0, 1}));
    EXPECT_EQ(ow, nullptr);
    EXPECT_EQ(regionRebuilds, (std::vector<TObject *>{mine.get()}));
}

// The look of one form cannot be shown (a bitmap that cannot be made): every
// form of the lock draws again, that one is repainted whole, and the
// exception goes on.
TEST_F(RedrawLock, EveryFormDrawsAgainWhenTheLookOfOneThrows)
{
    auto second = NewForm();
    second->Show();
    TFakeProvider provider(second.get(), manager.get());
    static TCustomForm *failing;
    failing = shown.get();
    const auto savedHook = ShowLookAtOnceHook;
    ShowLookAtOnceHook = [](TWinControl *Control) {
        if (Control == failing)
            throw Exception("no bitmap");
        // As the look put on at once ends the hold it takes over.
        EndDrawingHold(Control->WindowHandle());
    };
    LockForms(manager.get());
    EXPECT_THROW(UnLockForms(manager.get(), true), Exception);
    ShowLookAtOnceHook = savedHook;
    EXPECT_EQ(Redraws(*mine), (Redraw{0, 1}));
    EXPECT_EQ(provider.Log().redraw, (Redraw{0, 1}));
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(shown->WindowHandle(), &update, FALSE)) << "the failed form is not to be repainted";
    // The lock is over for both: the next one holds them again.
    LockForms(manager.get());
    EXPECT_EQ(Redraws(*mine), (Redraw{0, 1, 0}));
    EXPECT_EQ(provider.Log().redraw, (Redraw{0, 1, 0}));
    UnLockForms(manager.get(), false);
}

TEST_F(RedrawLock, AFormFreedWhileLockedIsForgotten)
{
    LockForms(manager.get());
    mine.reset();
    shown.reset();
    auto again = NewForm();
    again->Show();
    TFakeProvider provider(again.get(), manager.get());
    LockForms(manager.get());
    EXPECT_EQ(provider.Log().redraw, (Redraw{0}));
    UnLockForms(manager.get(), false);
    EXPECT_EQ(provider.Log().redraw, (Redraw{0, 1}));
}

} // namespace
