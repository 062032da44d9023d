// The converter's own forms and its six stored skins: what the skin costs the
// main form's first paint, and how long a skin change takes on the running
// windows.
//
// The main form is made from its description twice over: as the program
// carries it (the skin manager loads the sixth stored skin while the form is
// read) and with its skin manager switched off (Active = False), each under a
// class of its own so that both descriptions can live in this one program.
//
// Prints
//   first_paint_skinned_ms: T        (median time from creating the main form,
//                                     reading included, to its first complete
//                                     paint: shown, activated, framed by the
//                                     dialog hook, no window left to paint)
//   first_paint_plain_ms: T          (the same with the skin manager off)
//   first_paint_skinned_vs_plain: R  (the first over the second)
//   skin_switch_ms: T                (median time from assigning SkinName to
//                                     the main form and the open about box
//                                     repainted, switching among the six)
//   skin_switch_max_ms: T            (the median of the slowest skin)
//   skin_switch_assign_ms: T         (median time of the assignment alone:
//                                     loading, the broadcasts and the locked
//                                     forms' repaint; the rest of
//                                     skin_switch_ms is painting that the
//                                     message loop does afterwards)
//   resize_step_skinned_ms: T        (median time of one step of a border
//                                     drag of the shown main form, from the
//                                     size change until nothing is left to
//                                     paint and the screen has it)
//   resize_step_plain_ms: T          (the same with the skin manager off)
//   resize_step_vs_plain: R          (the first over the second)
//   maximise_skinned_ms: T           (median time of a maximise of the shown
//                                     main form, from SC_MAXIMIZE until
//                                     nothing is left to paint and the screen
//                                     has its whole look)
//   maximise_plain_ms: T             (the same with the skin manager off)
//   maximise_vs_plain: R             (the first over the second)
//
// With an argument it runs one part alone and prints its lines, so that a
// profiler sees that part only: "skinned" or "plain" (the first paints of
// one main form), "switch" (the skin changes), "resize" (the drag steps of
// both forms), "maximise" (the maximises of both forms).
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

#include "Aboutform.h"
#include "BenchUtils.h"
#include "Convert.h"
#include "Forms.h"
#include "Mainform.h"
#include "StoHtmlHelp.h"
#include "TypInfo.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

using bench::Median;
using bench::PumpUntilPainted;

namespace {

constexpr int PaintRounds = 9;
constexpr int SwitchRounds = 9;
// A drag goes out by this many steps and back. Each form is made anew for
// DragRounds rounds, the skinned one and the plain one by turns, so that a
// slow moment of the machine falls on both alike; each round drags its form
// DragsCounted times after a first drag that is not counted.
constexpr int DragStepsOut = 8;
constexpr int DragRounds = 8;
constexpr int DragsCounted = 2;
// Each form is made anew for MaximiseRounds rounds, by turns as for the
// drags, and maximised MaximisesCounted times after a first maximise that is
// not counted (restored after each, untimed).
constexpr int MaximiseRounds = 6;
constexpr int MaximisesCounted = 3;

// The main form as the program describes it.
class TSkinnedMainForm : public TMainForm {
public:
    using TMainForm::TMainForm;
};
// The main form with its skin manager switched off.
class TPlainMainForm : public TMainForm {
public:
    using TMainForm::TMainForm;
};
} // namespace

// Each reads the description of its own name (TSKINNEDMAINFORM, TPLAINMAINFORM).
static const auto RegisteredSkinnedMainForm = RegisterClassInfo<TSkinnedMainForm, TMainForm>("TSkinnedMainForm");
static const auto RegisteredPlainMainForm = RegisterClassInfo<TPlainMainForm, TMainForm>("TPlainMainForm");

namespace {

// Brings the main form to the front as the start of a program does; the
// dialog hook frames it when it is activated.
void Activate(HWND Wnd)
{
    SetForegroundWindow(Wnd);
    SetActiveWindow(Wnd);
}

// Creates the main form of Class, shows it and waits for its first complete
// paint; the seconds that took, or a negative value when it did not end
// skinned (or plain) as asked.
double FirstPaint(const TClassInfo *Class, bool Skinned)
{
    TCustomForm *form = nullptr;
    const double start = bench::Now();
    bench::ToggleCounting();
    Application->CreateForm(Class, form);
    MainForm = static_cast<TMainForm *>(form);
    form->Show();
    Activate(form->Handle());
    bool painted = PumpUntilPainted();
    // A form the hook has not framed yet is not finished.
    for (int i = 0; painted && Skinned && !GetSkinProvider(form) && i < 100; ++i) {
        Activate(form->Handle());
        painted = PumpUntilPainted();
    }
    bench::ToggleCounting();
    const double seconds = bench::Now() - start;
    const bool asked = painted && (GetSkinProvider(form) != nullptr) == Skinned &&
                       MainForm->sSkinManager1->SkinData->Active == Skinned;
    form->Hide();
    delete form;
    MainForm = nullptr;
    PumpUntilPainted();
    return asked ? seconds : -1;
}

// A step of a border drag, as the system's size loop makes it: the form is
// told of the size it is dragged to, and given it. The seconds from the
// change until no window is left to paint and the screen shows what the
// windows hold (a question to the display waits for everything sent to it
// before).
double DragStep(HWND Wnd, int Dx, int Dy)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    r.right += Dx;
    r.bottom += Dy;
    const double start = bench::Now();
    bench::ToggleCounting();
    SendMessageA(Wnd, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&r));
    SetWindowPos(Wnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilPainted();
    HDC screen = GetDC(nullptr);
    GetPixel(screen, r.left, r.top);
    ReleaseDC(nullptr, screen);
    bench::ToggleCounting();
    return bench::Now() - start;
}

// A new main form of Class, shown, active and painted; Asked: it is skinned
// (or plain) as asked.
TCustomForm *ShownMainForm(const TClassInfo *Class, bool Skinned, bool &Asked)
{
    TCustomForm *form = nullptr;
    Application->CreateForm(Class, form);
    MainForm = static_cast<TMainForm *>(form);
    form->Show();
    const HWND wnd = form->Handle();
    for (int i = 0; i < 100 && Skinned && !GetSkinProvider(form); ++i) {
        Activate(wnd);
        PumpUntilPainted();
    }
    Activate(wnd);
    PumpUntilPainted();
    Asked = (GetSkinProvider(form) != nullptr) == Skinned;
    return form;
}

// The main form made by ShownMainForm goes.
void DropMainForm(TCustomForm *Form)
{
    Form->Hide();
    delete Form;
    MainForm = nullptr;
    PumpUntilPainted();
}

// Drags of a new main form of Class out by DragStepsOut steps and back, in a
// size loop each; the seconds of each step (the first drag not counted), or
// nothing when the form did not end skinned (or plain) as asked.
std::vector<double> DragSteps(const TClassInfo *Class, bool Skinned)
{
    bool asked = false;
    TCustomForm *form = ShownMainForm(Class, Skinned, asked);
    const HWND wnd = form->Handle();
    std::vector<double> steps;
    for (int drag = 0; asked && drag <= DragsCounted; ++drag) {
        SendMessageA(wnd, WM_ENTERSIZEMOVE, 0, 0);
        for (int i = 0; i < 2 * DragStepsOut; ++i) {
            const int sign = i < DragStepsOut ? 1 : -1;
            const double t = DragStep(wnd, sign * 16, sign * 12);
            if (drag > 0)
                steps.push_back(t);
        }
        SendMessageA(wnd, WM_EXITSIZEMOVE, 0, 0);
        PumpUntilPainted();
    }
    DropMainForm(form);
    return steps;
}

// A maximise of the shown form by the window command: the seconds from the
// command until no window is left to paint and the screen shows what the
// windows hold (as a drag step's).
double Maximise(HWND Wnd)
{
    const double start = bench::Now();
    bench::ToggleCounting();
    SendMessageA(Wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpUntilPainted();
    HDC screen = GetDC(nullptr);
    GetPixel(screen, 0, 0);
    ReleaseDC(nullptr, screen);
    const double end = bench::Now();
    bench::ToggleCounting();
    return end - start;
}

// Maximises of a new main form of Class, each restored again untimed; the
// seconds of each (the first not counted), or nothing when the form did not
// end skinned (or plain) as asked or was not maximised.
std::vector<double> Maximises(const TClassInfo *Class, bool Skinned)
{
    bool asked = false;
    TCustomForm *form = ShownMainForm(Class, Skinned, asked);
    const HWND wnd = form->Handle();
    std::vector<double> times;
    for (int i = 0; asked && i <= MaximisesCounted; ++i) {
        const double t = Maximise(wnd);
        if (!IsZoomed(wnd)) {
            times.clear();
            break;
        }
        if (i > 0)
            times.push_back(t);
        SendMessageA(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        PumpUntilPainted();
    }
    DropMainForm(form);
    return times;
}

// The lines of the first paints that were measured.
void PrintFirstPaint(const std::vector<double> &Skinned, const std::vector<double> &Plain)
{
    if (!Skinned.empty())
        std::printf("first_paint_skinned_ms: %.2f\n", Median(Skinned) * 1000.0);
    if (!Plain.empty())
        std::printf("first_paint_plain_ms: %.2f\n", Median(Plain) * 1000.0);
    if (!Skinned.empty() && !Plain.empty())
        std::printf("first_paint_skinned_vs_plain: %.2f\n", Median(Skinned) / Median(Plain));
}

// The lines of the drag steps that were measured.
void PrintResize(const std::vector<double> &Skinned, const std::vector<double> &Plain)
{
    if (Skinned.empty() || Plain.empty())
        return;
    std::printf("resize_step_skinned_ms: %.2f\n", Median(Skinned) * 1000.0);
    std::printf("resize_step_plain_ms: %.2f\n", Median(Plain) * 1000.0);
    std::printf("resize_step_vs_plain: %.2f\n", Median(Skinned) / Median(Plain));
}

// The lines of the maximises that were measured.
void PrintMaximise(const std::vector<double> &Skinned, const std::vector<double> &Plain)
{
    if (Skinned.empty() || Plain.empty())
        return;
    std::printf("maximise_skinned_ms: %.2f\n", Median(Skinned) * 1000.0);
    std::printf("maximise_plain_ms: %.2f\n", Median(Plain) * 1000.0);
    std::printf("maximise_vs_plain: %.2f\n", Median(Skinned) / Median(Plain));
}

} // namespace

int main(int argc, char **argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    ProgramInstance = GetModuleHandleA(nullptr);
    StoHtmlHelpInitialization();
    Application->Initialize();
    SetCursorPos(1279, 1023); // nothing shows a hot state

    // One of each first: what is made once per program (classes, fonts) is
    // not the form's.
    std::vector<double> skinned, plain;
    const bool withSkinned = only.empty() || only == "skinned", withPlain = only.empty() || only == "plain";
    for (int i = 0; i <= PaintRounds && (withSkinned || withPlain); ++i) {
        for (const bool skin : {true, false}) {
            if (!(skin ? withSkinned : withPlain))
                continue;
            const double t = FirstPaint(skin ? ClassInfoOf<TSkinnedMainForm>() : ClassInfoOf<TPlainMainForm>(), skin);
            if (t < 0) {
                std::fprintf(stderr, "bench_skinswitch: the %s main form did not finish its first paint\n",
                             skin ? "skinned" : "plain");
                return 1;
            }
            if (i > 0)
                (skin ? skinned : plain).push_back(t);
        }
    }
    if (only == "skinned" || only == "plain") {
        StoHtmlHelpFinalization();
        PrintFirstPaint(skinned, plain);
        return 0;
    }
    std::vector<double> skinnedSteps, plainSteps;
    if (only.empty() || only == "resize") {
        for (int round = 0; round < DragRounds; ++round)
            for (const bool skin : {true, false}) {
                const std::vector<double> steps =
                    DragSteps(skin ? ClassInfoOf<TSkinnedMainForm>() : ClassInfoOf<TPlainMainForm>(), skin);
                if (steps.empty()) {
                    std::fprintf(stderr, "bench_skinswitch: the %s main form was not dragged\n",
                                 skin ? "skinned" : "plain");
                    return 1;
                }
                (skin ? skinnedSteps : plainSteps).insert((skin ? skinnedSteps : plainSteps).end(), steps.begin(),
                                                          steps.end());
            }
    }
    if (only == "resize") {
        StoHtmlHelpFinalization();
        PrintResize(skinnedSteps, plainSteps);
        return 0;
    }
    std::vector<double> skinnedMaximises, plainMaximises;
    if (only.empty() || only == "maximise") {
        for (int round = 0; round < MaximiseRounds; ++round)
            for (const bool skin : {true, false}) {
                const std::vector<double> times =
                    Maximises(skin ? ClassInfoOf<TSkinnedMainForm>() : ClassInfoOf<TPlainMainForm>(), skin);
                if (times.empty()) {
                    std::fprintf(stderr, "bench_skinswitch: the %s main form was not maximised\n",
                                 skin ? "skinned" : "plain");
                    return 1;
                }
                std::vector<double> &all = skin ? skinnedMaximises : plainMaximises;
                all.insert(all.end(), times.begin(), times.end());
            }
    }
    if (only == "maximise") {
        StoHtmlHelpFinalization();
        PrintMaximise(skinnedMaximises, plainMaximises);
        return 0;
    }
    // The program's two forms, both open, the main form active.
    TSkinnedMainForm *main = nullptr;
    Application->CreateForm(main);
    MainForm = main;
    Application->CreateForm(AboutForm);
    main->Show();
    Activate(main->Handle());
    PumpUntilPainted();
    for (int i = 0; !GetSkinProvider(main) && i < 100; ++i) {
        Activate(main->Handle());
        PumpUntilPainted();
    }
    AboutForm->Show();
    RECT r{};
    GetWindowRect(main->Handle(), &r);
    SetWindowPos(AboutForm->Handle(), nullptr, r.right + 8, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Activate(main->Handle());
    PumpUntilPainted();
    TsSkinManager *manager = main->sSkinManager1;
    std::vector<std::string> names;
    for (int i = 0; i < manager->InternalSkins()->Count(); ++i)
        names.push_back(manager->InternalSkins()->GetItem(i)->Name());
    if (names.size() < 2 || !GetSkinProvider(main)) {
        std::fprintf(stderr, "bench_skinswitch: %zu stored skins, main form %s\n", names.size(),
                     GetSkinProvider(main) ? "framed" : "not framed");
        return 1;
    }
    // Each change goes to the next skin in the stored order, so every
    // assignment is a real change; the first round is not counted.
    std::vector<std::vector<double>> bySkin(names.size());
    std::vector<double> assignments;
    for (int round = 0; round <= SwitchRounds; ++round)
        for (std::size_t i = 0; i < names.size(); ++i) {
            const double start = bench::Now();
            manager->SetSkinName(names[i]);
            const double assigned = bench::Now() - start;
            const bool painted = PumpUntilPainted();
            const double seconds = bench::Now() - start;
            if (!painted || manager->SkinName() != names[i]) {
                std::fprintf(stderr, "bench_skinswitch: %s was not applied\n", names[i].c_str());
                return 1;
            }
            if (round > 0) {
                bySkin[i].push_back(seconds);
                assignments.push_back(assigned);
            }
        }
    std::vector<double> all;
    double slowest = 0;
    for (const std::vector<double> &times : bySkin) {
        all.insert(all.end(), times.begin(), times.end());
        slowest = std::max(slowest, Median(times));
    }
    AboutForm->Hide();
    main->Hide();
    delete AboutForm;
    delete main;
    AboutForm = nullptr;
    MainForm = nullptr;
    PumpUntilPainted();
    StoHtmlHelpFinalization();

    PrintFirstPaint(skinned, plain);
    std::printf("skin_switch_ms: %.2f\n", Median(all) * 1000.0);
    std::printf("skin_switch_max_ms: %.2f\n", slowest * 1000.0);
    std::printf("skin_switch_assign_ms: %.2f\n", Median(assignments) * 1000.0);
    PrintResize(skinnedSteps, plainSteps);
    PrintMaximise(skinnedMaximises, plainMaximises);
    return 0;
}
