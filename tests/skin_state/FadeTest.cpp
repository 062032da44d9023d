// The cross-fade of a control's face after a change of state: the decision
// whether to fade, the frames a fade shows and their weights, how a fade
// ends (run out, stopped, resized, disabled, failed), and that its timer is
// freed -- never while its own tick runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "SkinFixture.h"
#include "StateTestSupport.h"
#include "sFade.h"
#include "sStyleSimply.h"

using namespace state;

namespace {

TestSkin::Options FadeSkin()
{
    TestSkin::Options o = TestSkin::Sound();
    auto add = [&](const char *Name, const char *Enabled, const char *Iterations) {
        o.Sections.push_back(
            {Name, {{"COLOR", "0"}, {"FADINGENABLED", Enabled}, {"FADINGITERATIONS", Iterations}}});
    };
    add("FADE5", "TRUE", "5");
    add("FADE10", "TRUE", "10");
    add("FADE0", "TRUE", "0");
    add("NOFADE", "FALSE", "5");
    return o;
}

// The old face is white and the new one black, so each frame's pixel tells
// its weight: (255 * a + 127) shr 8 in every channel.
constexpr TColor OldFace = 0xFFFFFF;
constexpr TColor NewFace = 0x000000;
constexpr TColor PaintedColor = 0x00FF00; // what the probe's window shows when it paints itself

TColor FrameOf(int Alpha)
{
    const int v = (255 * Alpha + 127) >> 8;
    return TColor(v | v << 8 | v << 16);
}

std::vector<TColor> FramesOf(std::initializer_list<int> Alphas)
{
    std::vector<TColor> frames;
    for (int a : Alphas)
        frames.push_back(FrameOf(a));
    return frames;
}

// A windowed skinned control that fades the way the library's buttons do:
// it rebuilds its face on EK_PREPARECACHE, stops its timer on EK_STOPFADING,
// and notes the frames offered to it.
class TFadeProbe : public TsSkinnedControl<TCustomControl> {
public:
    DECLARE_CLASSNAME(TFadeProbe)
    TFadeProbe(TComponent *AOwner, const char *Section) : TsSkinnedControl(AOwner, 0, Section)
    {
        SetBounds(5, 5, 40, 20);
    }
    TsFadeTimer *timer = nullptr;
    LRESULT frameAnswer = 0;
    bool raiseOnFrame = false;
    std::vector<TColor> frames; // pixel (0, 0) of each frame offered
    std::function<void()> onFrame;
    int prepares = 0;
    int stops = 0;
    int timersLeftAtStop = -1;

    void ShowFace(TColor Color)
    {
        SkinData()->InitCacheBmp();
        FillColor(SkinData()->FCacheBmp.get(), Color);
        SkinData()->BGChanged = false;
    }
    TColor WindowPixel(int X, int Y)
    {
        HDC dc = GetWindowDC(Handle());
        const COLORREF c = GetPixel(dc, X, Y);
        ReleaseDC(Handle(), dc);
        return TColor(c);
    }

protected:
    bool SkinCommand(TMessage &Message) override
    {
        switch (VornicCommand(Message.WParam)) {
        case EK_PREPARECACHE:
            ++prepares;
            ShowFace(NewFace);
            return true;
        case EK_FADEFRAME:
            frames.push_back(PixelColor(reinterpret_cast<TBitmap *>(Message.LParam), 0, 0));
            if (onFrame)
                onFrame();
            if (raiseOnFrame)
                throw Exception("the frame failed");
            Message.Result = frameAnswer;
            return true;
        case EK_STOPFADING:
            ++stops;
            StopFading(timer, SkinData());
            // Told from inside the timer's own tick, the timer is not freed yet.
            timersLeftAtStop = ComponentCount();
            return true;
        default:
            return TsSkinnedControl::SkinCommand(Message);
        }
    }
    void Paint() override
    {
        Canvas()->Brush()->SetColor(PaintedColor);
        Canvas()->FillRect(TRect(0, 0, Width(), Height()));
    }
};

// A windowless skinned control that fades the way the speed button does,
// with a TsAnimTimer whose frames it paints itself.
class TAnimProbe : public TsSkinnedControl<TGraphicControl> {
public:
    DECLARE_CLASSNAME(TAnimProbe)
    TAnimProbe(TComponent *AOwner, const char *Section) : TsSkinnedControl(AOwner, 0, Section, false)
    {
        SetBounds(50, 5, 30, 16);
    }
    TsAnimTimer *timer = nullptr;
    std::vector<TColor> frames; // pixel (0, 0) of BmpOut at each repaint of a frame
    int stops = 0;

protected:
    bool SkinCommand(TMessage &Message) override
    {
        switch (VornicCommand(Message.WParam)) {
        case EK_SETUPDATING:
            frameComing_ = true;
            return true;
        case EK_STOPFADING:
            ++stops;
            if (timer) {
                timer->SetEnabled(false);
                TsFrameTimer::Release(timer);
                timer = nullptr;
            }
            return true;
        default:
            return TsSkinnedControl::SkinCommand(Message);
        }
    }
    void Paint() override
    {
        if (frameComing_ && timer && timer->Enabled())
            frames.push_back(PixelColor(timer->BmpOut.get(), 0, 0));
        frameComing_ = false;
    }

private:
    bool frameComing_ = false;
};

constexpr char FadeScratch[] = "fade";

class Fade : public TSkinSuite<&FadeSkin, FadeScratch> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DefaultManager, manager_);
        Application->OnException = TExceptionEvent(&catcher_, &TExceptionCatcher::Caught);
        form_ = NewForm();
        form_->SetColor(clWhite);
        form_->Show();
    }
    // A shown probe drawn with Section whose cache shows the old face.
    TFadeProbe *Probe(const char *Section)
    {
        auto *p = new TFadeProbe(form_.get(), Section);
        p->SetParent(form_.get());
        p->Repaint();
        p->ShowFace(OldFace);
        return p;
    }
    // Starts the probe's fade as a button does after the mouse entered.
    static void StartFade(TFadeProbe *P, bool Clicked = false)
    {
        DoChangePaint(P->timer, P->SkinData(), Clicked, true, fdUp);
    }
    // The probe's fade timer is gone: no component of the probe is left.
    static bool TimerFreed(TFadeProbe *P) { return P->timer == nullptr && P->ComponentCount() == 0; }

    PrivateApplication app_;
    TExceptionCatcher catcher_;
    std::unique_ptr<TForm> form_;
};

} // namespace

TEST(FadeDecision, EventEnabledTakesTheControlsSetOrTheGlobalOne)
{
    const TekAnimatEvents savedGlobal = GlobalAnimateEvents;
    GlobalAnimateEvents = {aeMouseEnter, aeMouseDown};
    const struct {
        TekAnimatEvent event;
        TekAnimatEvents events;
        bool enabled;
    } table[] = {
        {aeMouseEnter, {aeGlobalDef}, true},  {aeMouseLeave, {aeGlobalDef}, false},
        {aeMouseLeave, {aeMouseLeave}, true}, {aeMouseUp, {}, false},
        {aeMouseDown, {aeMouseUp}, false},    {aeMouseUp, {aeMouseUp, aeGlobalDef}, true},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(int(row.event));
        EXPECT_EQ(EventEnabled(row.event, row.events), row.enabled);
    }
    GlobalAnimateEvents = savedGlobal;
}

TEST(FadeDecision, FadeAlphaStepsDownFromTheOldFace)
{
    const struct {
        int frame, iterations, alpha;
    } table[] = {
        {1, 5, 204}, {2, 5, 153}, {3, 5, 102}, {4, 5, 51}, {5, 5, 0}, {1, 10, 230},
        {6, 5, 0},   {0, 5, 255}, {1, 0, 0},   {1, -3, 0}, {-2, 5, 255}, {2147483647, 2147483647, 0},
    };
    for (const auto &row : table)
        EXPECT_EQ(FadeAlpha(row.frame, row.iterations), row.alpha) << row.frame << " of " << row.iterations;
}

TEST_F(Fade, FramesFollowTheSectionsFrameCountAndTheTimerFreesItself)
{
    TFadeProbe *p = Probe("FADE5");
    StartFade(p);
    EXPECT_EQ(p->prepares, 1);
    ASSERT_NE(p->timer, nullptr);
    EXPECT_EQ(p->timer->Interval(), FadeInterval);
    ASSERT_TRUE(PumpUntil([&] { return p->stops > 0; }));
    EXPECT_EQ(p->frames, FramesOf({204, 153, 102, 51, 0}));
    EXPECT_EQ(p->stops, 1);
    // Stopped from inside its own tick, the timer goes once the loop is back.
    EXPECT_EQ(p->timersLeftAtStop, 1);
    EXPECT_TRUE(PumpUntil([&] { return TimerFreed(p); }));
    // The last frame, the new face itself, reached the window.
    EXPECT_EQ(p->WindowPixel(3, 3), NewFace);
    SaveWindowPng(p->Handle(), "fade_final_frame");
    PumpFor(40);
    EXPECT_EQ(p->frames.size(), 5u);
    EXPECT_EQ(catcher_.count, 0);
}

TEST_F(Fade, AClickFadesInHalfTheFrames)
{
    TFadeProbe *p = Probe("FADE10");
    StartFade(p, true);
    ASSERT_TRUE(PumpUntil([&] { return p->stops > 0; }));
    EXPECT_EQ(p->frames, FramesOf({204, 153, 102, 51, 0}));
}

TEST_F(Fade, NoFramesLeaveTheFadeAtTheFirstTick)
{
    TFadeProbe *p = Probe("FADE0");
    StartFade(p);
    ASSERT_TRUE(PumpUntil([&] { return p->stops > 0; }));
    EXPECT_TRUE(p->frames.empty());
    EXPECT_TRUE(PumpUntil([&] { return TimerFreed(p); }));
}

TEST_F(Fade, AControlThatShowsTheFrameItselfGetsNoCopyOnItsWindow)
{
    TFadeProbe *p = Probe("FADE5");
    p->frameAnswer = 1;
    ASSERT_EQ(p->WindowPixel(3, 3), PaintedColor);
    StartFade(p);
    ASSERT_TRUE(PumpUntil([&] { return p->stops > 0; }));
    EXPECT_EQ(p->frames.size(), 5u);
    EXPECT_EQ(p->WindowPixel(3, 3), PaintedColor);
}

TEST_F(Fade, StoppingOutsideATickFreesTheTimerAtOnce)
{
    TFadeProbe *p = Probe("FADE10");
    StartFade(p);
    ASSERT_TRUE(PumpUntil([&] { return p->frames.size() >= 2; }));
    const std::size_t shown = p->frames.size();
    p->Perform(SM_VORNICCMD, VornicWParam(EK_STOPFADING), 0);
    EXPECT_TRUE(TimerFreed(p));
    EXPECT_EQ(p->timersLeftAtStop, 0);
    PumpFor(60);
    EXPECT_EQ(p->frames.size(), shown);
}

TEST_F(Fade, AResizedControlStopsFadingAndPaintsItsNewFace)
{
    TFadeProbe *p = Probe("FADE10");
    StartFade(p);
    ASSERT_TRUE(PumpUntil([&] { return !p->frames.empty(); }));
    const std::size_t shown = p->frames.size();
    p->SetBounds(p->Left(), p->Top(), 70, 30);
    ASSERT_TRUE(PumpUntil([&] { return p->stops > 0; }));
    EXPECT_EQ(p->frames.size(), shown) << "no frame of the old size after the resize";
    EXPECT_TRUE(PumpUntil([&] { return TimerFreed(p); }));
    // The face is rebuilt at the new size and painted.
    EXPECT_TRUE(p->SkinData()->BGChanged);
    EXPECT_TRUE(PumpUntil([&] { return p->WindowPixel(60, 25) == PaintedColor; }));
}

TEST_F(Fade, ADisabledControlEndsItsFadeWithoutFrames)
{
    TFadeProbe *p = Probe("FADE5");
    StartFade(p);
    p->SetEnabled(false);
    PumpFor(80);
    EXPECT_TRUE(p->frames.empty());
    ASSERT_NE(p->timer, nullptr);
    EXPECT_FALSE(p->timer->Enabled());
    EXPECT_EQ(p->timer->Iterations, 0);
    EXPECT_TRUE(p->SkinData()->BGChanged);
    StopFading(p->timer, p->SkinData());
    EXPECT_TRUE(TimerFreed(p));
}

TEST_F(Fade, AFailingFrameEndsTheFadeAndIsReported)
{
    TFadeProbe *p = Probe("FADE5");
    p->raiseOnFrame = true;
    StartFade(p);
    ASSERT_TRUE(PumpUntil([&] { return catcher_.count > 0; }));
    PumpFor(60);
    EXPECT_EQ(catcher_.count, 1);
    EXPECT_EQ(catcher_.message, "the frame failed");
    EXPECT_EQ(p->frames.size(), 1u);
    ASSERT_NE(p->timer, nullptr);
    EXPECT_FALSE(p->timer->Enabled());
    // The next change of state starts afresh.
    p->raiseOnFrame = false;
    p->ShowFace(OldFace);
    p->frames.clear();
    StartFade(p);
    ASSERT_TRUE(PumpUntil([&] { return p->stops > 0; }));
    EXPECT_EQ(p->frames, FramesOf({204, 153, 102, 51, 0}));
}

TEST_F(Fade, RestartingAFadeUpwardRunsBackOverTheFramesShown)
{
    TFadeProbe *p = Probe("FADE10");
    StartFade(p);
    ASSERT_TRUE(PumpUntil([&] { return p->frames.size() >= 3; }));
    // A timer message that came in meanwhile may have shown one more.
    const int next = p->timer->i;
    p->ShowFace(OldFace);
    p->frames.clear();
    StartFade(p);
    EXPECT_EQ(p->timer->Iterations, next);
    EXPECT_EQ(p->timer->i, 1);
    ASSERT_TRUE(PumpUntil([&] { return p->stops > 0; }));
    EXPECT_EQ(p->frames.size(), std::size_t(next));
    EXPECT_EQ(p->frames.back(), NewFace);
}

TEST_F(Fade, TheDecisionFadesOnlyWhenEverythingAllowsIt)
{
    const struct {
        const char *name;
        const char *section;
        bool allow, skinChanging, forbidden, emptyCache, faceStale, fades;
    } table[] = {
        {"all allowed", "FADE5", true, false, false, false, false, true},
        {"event not animated", "FADE5", false, false, false, false, false, false},
        {"skin changing", "FADE5", true, true, false, false, false, false},
        {"fading forbidden", "FADE5", true, false, true, false, false, false},
        {"section without fading", "NOFADE", true, false, false, false, false, false},
        {"no cached face", "FADE5", true, false, false, true, false, false},
        {"face already stale", "FADE5", true, false, false, false, true, false},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        TFadeProbe *p = Probe(row.section);
        if (row.emptyCache)
            p->SkinData()->FCacheBmp->SetSize(0, 0);
        p->SkinData()->BGChanged = row.faceStale;
        {
            TScopedValue changing(aSkinChanging, row.skinChanging);
            TScopedValue forbidden(FadingForbidden, row.forbidden);
            DoChangePaint(p->timer, p->SkinData(), false, row.allow, fdUp);
        }
        EXPECT_EQ(p->timer != nullptr, row.fades);
        EXPECT_EQ(p->prepares, row.fades ? 1 : 0);
        if (!row.fades) {
            EXPECT_TRUE(p->SkinData()->BGChanged);
        }
        StopFading(p->timer, p->SkinData());
        EXPECT_TRUE(TimerFreed(p));
        delete p;
    }
}

TEST_F(Fade, AChangeWithoutFadeStopsTheFadeUnderWay)
{
    TFadeProbe *p = Probe("FADE10");
    StartFade(p);
    ASSERT_NE(p->timer, nullptr);
    DoChangePaint(p->timer, p->SkinData(), false, false, fdUp);
    EXPECT_TRUE(TimerFreed(p));
    PumpFor(40);
    EXPECT_TRUE(p->frames.empty());
}

// A skin change stops the fade under way (EK_STOPFADING to every control);
// with no fade's timer left, the next change asks nobody to stop.
TEST_F(Fade, ASkinChangeStopsAFadeUnderWayAndAsksNoOneWithoutAFade)
{
    // A form of the application: the skin change reaches it.
    auto form = NewForm(Application);
    form->Show();
    auto *p = new TFadeProbe(form.get(), "FADE10");
    p->SetParent(form.get());
    p->Repaint();
    p->ShowFace(OldFace);
    StartFade(p);
    ASSERT_TRUE(PumpUntil([&] { return !p->frames.empty(); }));
    manager_->SetSkinName(manager_->SkinName());
    EXPECT_EQ(p->stops, 1);
    EXPECT_TRUE(TimerFreed(p));
    ASSERT_TRUE(PumpUntil([] { return FrameTimerCount == 0; }));
    manager_->SetSkinName(manager_->SkinName());
    EXPECT_EQ(p->stops, 1);
}

TEST_F(Fade, AWindowlessControlPaintsTheFramesOfItsAnimTimer)
{
    auto *parent = new TProbeControl(form_.get(), 0, "FADE5");
    parent->SetBounds(0, 40, 120, 40);
    parent->SetParent(form_.get());
    auto *p = new TAnimProbe(form_.get(), "FADE5");
    p->SetParent(parent);
    TsCommonData *data = p->SkinData();
    data->InitCacheBmp();
    FillColor(data->FCacheBmp.get(), NewFace);

    p->timer = new TsAnimTimer(p);
    EXPECT_FALSE(p->timer->Enabled());
    p->timer->SetOwnerData(data);
    EXPECT_EQ(p->timer->Interval(), FadeInterval);
    EXPECT_EQ(p->timer->Iterations, 5);
    p->timer->BmpFrom.reset(CreateBmp24(p->Width(), p->Height()));
    FillColor(p->timer->BmpFrom.get(), OldFace);
    p->timer->Step = 1;
    p->timer->SetEnabled(true);
    p->timer->DoFade(); // the first frame at once, as the speed button does
    ASSERT_TRUE(PumpUntil([&] { return p->stops > 0; }));
    EXPECT_EQ(p->frames, FramesOf({204, 153, 102, 51, 0}));
    EXPECT_EQ(parent->seen.size() >= 10, true);
    int brackets = 0;
    for (int c : parent->seen)
        brackets += c == EK_CHILDREPAINT;
    EXPECT_EQ(brackets, 10) << "an opening and a closing EK_CHILDREPAINT around each frame";
    EXPECT_TRUE(PumpUntil([&] { return p->ComponentCount() == 0; }));
    EXPECT_EQ(p->stops, 1);
}
