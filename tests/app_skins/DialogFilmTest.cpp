// The converter's two dialogs filmed from the X display as a user's click
// opens them, in a light and a dark skin and without a skin: the platform's
// open dialog (Add) and the folder picker (the output folder's button; the
// platform's folder browser without a skin). Over the dialog's place each
// picture of a skinned dialog shows what the screen showed before it opened
// or its whole look, never black or an empty box: a skinned dialog shows no
// more black, for no longer, than the platform's own dialog does unskinned
// on the same display, and its last picture is what a full repaint of it
// shows.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConverterWindows.h"
#include "GuiTest.h"
#include "Mainform.h"
#include "PngSave.h"
#include "XFilm.h"
#include "sCustomComboEdit.h"
#include "sSkinManager.h"

namespace {

// Under the windows, where nothing stands, the screen shows this colour.
constexpr COLORREF OpeningBackdrop = RGB(0x2A, 0x7F, 0x62);

// A dialog that opened while a film ran: where it stood, its look after a
// full repaint, and where its folder tree's vertical bar stood (empty for a
// dialog without a tree, or a tree without that bar).
struct OpenedDialog {
    RECT Place{};
    Shot Repainted;
    bool Filmed = false;
    RECT TreeBar{};
};

// Runs from a timer in the dialog's modal loop: once a visible window of
// the class has stood for a while (the file dialog's list and the picker's
// tree are filled by then), the film stops, the dialog is repainted whole
// and read, and it is cancelled.
class OpeningWatch {
public:
    OpeningWatch(const char *Class, XFilm &Film, OpenedDialog &Out) : class_(Class), film_(Film), out_(Out)
    {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, &OpeningWatch::Tick);
    }
    ~OpeningWatch()
    {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    OpeningWatch(const OpeningWatch &) = delete;
    OpeningWatch &operator=(const OpeningWatch &) = delete;
    bool Done() const { return done_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        OpeningWatch *w = current_;
        if (!w || w->done_)
            return;
        const HWND dialog = ThreadWindow(w->class_);
        if (!dialog)
            return;
        if (!w->seenAt_)
            w->seenAt_ = GetTickCount();
        if (GetTickCount() - w->seenAt_ < 700)
            return;
        w->done_ = true;
        GetWindowRect(dialog, &w->out_.Place);
        w->out_.Filmed = w->film_.Stop();
        if (HWND tree = FindWindowExA(dialog, nullptr, "TsShellTreeView", nullptr))
            w->out_.TreeBar = VerticalBarPlace(tree);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        w->out_.Repainted = Capture(dialog);
        if (std::string(w->class_) == "#32770")
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        else
            PostMessageA(dialog, WM_CLOSE, 0, 0);
    }

    static inline OpeningWatch *current_ = nullptr;
    const char *class_;
    XFilm &film_;
    OpenedDialog &out_;
    UINT_PTR timer_ = 0;
    DWORD seenAt_ = 0;
    bool done_ = false;
};

bool PureBlack(const std::uint8_t *P) { return P[0] == 0 && P[1] == 0 && P[2] == 0; }

// What the film of one opening showed at the dialog's place.
struct OpeningVerdict {
    int Pictures = 0;
    int Unfinished = 0;      // pictures neither before nor the whole look (past a trace)
    int BlackMs = 0;         // how long black showed there (past a trace)
    long WorstUnfinished = 0; // pixels, in the worst picture
    long MostBlack = 0;       // pixels, in the blackest picture
    long Trace = 0;
    long LastUnlikeRepaint = -1; // pixels of the last picture unlike a full repaint
    bool SawDialog = false;      // some picture shows a change at the dialog's place
    int ShownMs = -1;            // when the first such picture came, from the film's start
    FilmFrame Worst, Last;
    std::string Describe() const
    {
        return std::to_string(Unfinished) + " of " + std::to_string(Pictures) +
               " pictures unfinished (the worst " + std::to_string(WorstUnfinished) + " pixels), black for " +
               std::to_string(BlackMs) + " ms (at most " + std::to_string(MostBlack) + " pixels), shown at " +
               std::to_string(ShownMs) + " ms";
    }
};

// Each picture of the film at the dialog's place against the first one (what
// lay there) and the last one (the dialog's whole look); the last against the
// dialog's full repaint.
OpeningVerdict JudgeOpening(const XFilm &Film, const OpenedDialog &Dialog)
{
    std::vector<FilmFrame> frames;
    Film.Play([&](const FilmFrame &F, const FilmFrame *) { frames.push_back(F); });
    OpeningVerdict v;
    if (frames.size() < 2)
        return v;
    RECT r = Dialog.Place;
    IntersectRect(&r, &r, &frames.front().Area);
    v.Trace = (r.right - r.left) * (r.bottom - r.top) / 200;
    const FilmFrame &first = frames.front(), &last = frames.back();
    v.Last = last;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FilmFrame &F = frames[i];
        long unfinished = 0, black = 0, changed = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const std::uint8_t *p = F.At(x, y);
                const bool unlikeFirst = FilmPixelsApart(p, first.At(x, y));
                changed += unlikeFirst;
                if (unlikeFirst && FilmPixelsApart(p, last.At(x, y)))
                    ++unfinished;
                black += PureBlack(p) && !PureBlack(last.At(x, y));
            }
        if (changed > v.Trace && !v.SawDialog) {
            v.SawDialog = true;
            v.ShownMs = F.Ms;
        }
        ++v.Pictures;
        if (unfinished > v.Trace) {
            ++v.Unfinished;
            if (unfinished > v.WorstUnfinished) {
                v.WorstUnfinished = unfinished;
                v.Worst = F;
            }
        }
        if (black > v.Trace && i + 1 < frames.size())
            v.BlackMs += frames[i + 1].Ms - F.Ms;
        v.MostBlack = std::max(v.MostBlack, black);
    }
    const Shot &look = Dialog.Repainted;
    if (look.W == Dialog.Place.right - Dialog.Place.left && look.H == Dialog.Place.bottom - Dialog.Place.top) {
        v.LastUnlikeRepaint = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const int lx = x - Dialog.Place.left, ly = y - Dialog.Place.top;
                v.LastUnlikeRepaint += look.Shown(lx, ly) && FilmPixelsApart(last.At(x, y), look.At(lx, ly));
            }
    }
    return v;
}

class DialogOpenings : public ConverterSkins {
protected:
    // Films the screen while the real mouse clicks At and a dialog of the
    // class opens; the verdict on its opening. A machine too busy to give
    // the film its turns while the dialog opens films none of it: the
    // dialog is opened again then, up to three times.
    OpeningVerdict FilmOpening(const char *Class, POINT At, const std::string &Name)
    {
        OpeningVerdict v;
        for (int attempt = 0; attempt < 3 && !v.SawDialog && !HasFatalFailure(); ++attempt)
            v = FilmOnce(Class, At, Name);
        EXPECT_TRUE(v.SawDialog) << Name << ": no film shows the dialog";
        return v;
    }

    OpeningVerdict FilmOnce(const char *Class, POINT At, const std::string &Name)
    {
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        PumpUntilPainted();
        PumpFor(150);
        OpenedDialog dialog;
        XFilm film(ScreenArea(), nullptr, OpeningBackdrop);
        EXPECT_TRUE(film.Rolling()) << Name;
        {
            OpeningWatch watch(Class, film, dialog);
            SetCursorPos(At.x, At.y);
            PumpFor(60);
            INPUT press[2]{};
            press[0].type = press[1].type = INPUT_MOUSE;
            press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(1, &press[0], sizeof(INPUT));
            PumpFor(30);
            SendInput(1, &press[1], sizeof(INPUT));
            // The dialog's modal loop runs within this pump, and the watch ends it.
            EXPECT_TRUE(PumpUntil([&] { return watch.Done(); }, 20000)) << Name << ": no dialog opened";
            EXPECT_TRUE(PumpUntil([&] { return !ThreadWindow(Class); }, 5000)) << Name << ": the dialog stays";
        }
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        Settle();
        EXPECT_TRUE(dialog.Filmed) << Name << ": the film was not written";
        OpeningVerdict v = JudgeOpening(film, dialog);
        std::printf("%s: %s\n", Name.c_str(), v.Describe().c_str());
        if (v.Unfinished)
            SaveFilmFrame(v.Worst, "film_" + Name + "_worst");
        if (v.LastUnlikeRepaint > v.Trace) {
            SaveFilmFrame(v.Last, "film_" + Name + "_last");
            Save(dialog.Repainted, "film_" + Name + "_repainted");
        }
        return v;
    }

public:
    // Where a click opens each dialog, on the screen.
    POINT AddButton() const
    {
        RECT r{};
        GetWindowRect(MainForm->sButton1->Handle(), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    POINT FolderButton() const
    {
        TsEditButton *b = MainForm->sDirectoryEdit1->Button();
        POINT p{b->Left() + b->Width() / 2, b->Top() + b->Height() / 2};
        ClientToScreen(b->Parent()->Handle(), &p);
        return p;
    }
};

} // namespace

// The open dialog (the Add button) and the folder picker (the output folder's
// button) opened by a click, in Porcelain and Ironstone, against the same
// clicks without a skin (the platform's open dialog and folder browser).
TEST_F(DialogOpenings, ASkinnedDialogOpensWholeWithNoMoreBlackThanThePlatformsOwn)
{
    struct Dialog {
        const char *name, *skinnedClass;
        POINT (DialogOpenings::*button)() const;
    } const dialogs[] = {{"open", "#32770", &DialogOpenings::AddButton},
                         {"folder", "TPathDialogForm", &DialogOpenings::FolderButton}};
    std::vector<OpeningVerdict> skinned;
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        MainFormAloneIn(skin);
        for (const Dialog &d : dialogs) {
            const std::string name = std::string("opening_") + d.name + "_" + skin;
            const OpeningVerdict v = FilmOpening(d.skinnedClass, (this->*d.button)(), name);
            EXPECT_EQ(v.Unfinished, 0) << name << ": " << v.Describe();
            EXPECT_GE(v.LastUnlikeRepaint, 0) << name << ": the dialog's place is not its size";
            EXPECT_LE(v.LastUnlikeRepaint, v.Trace) << name << ": the last picture is not what a full repaint shows";
            skinned.push_back(v);
        }
    }
    manager->SetActive(false);
    Settle();
    for (std::size_t i = 0; i < std::size(dialogs); ++i) {
        const Dialog &d = dialogs[i];
        const OpeningVerdict plain = FilmOpening("#32770", (this->*d.button)(), std::string("opening_") + d.name + "_plain");
        for (std::size_t k = i; k < skinned.size(); k += std::size(dialogs))
            EXPECT_LE(skinned[k].BlackMs, plain.BlackMs)
                << d.name << ": skinned " << skinned[k].Describe() << "; unskinned " << plain.Describe();
    }
}

// The converter's Add folder picker (the add button's menu) opened at a
// folder deep down, so that its tree has a scroll bar, in a light and a dark
// skin: in each picture that shows the picker (its caption as in the end),
// the tree's bar shows as it does in the end, skinned, never the system's
// own bar for a moment (as the tree's first paint on the screen drew it).
TEST_F(DialogOpenings, TheAddFolderPickersTreeShowsItsSkinnedBarFromItsFirstPicture)
{
    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        MainFormAloneIn(skin);
        MainForm->sPathDialog2->Path = TestOutputDir();
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        PumpUntilPainted();
        PumpFor(150);
        OpenedDialog dialog;
        XFilm film(ScreenArea(), nullptr, OpeningBackdrop);
        ASSERT_TRUE(film.Rolling());
        {
            OpeningWatch watch("TPathDialogForm", film, dialog);
            // The picker's modal loop runs within the click, and the watch ends it.
            MainForm->AddDirectory1->Click();
            EXPECT_TRUE(watch.Done()) << "no picker opened";
        }
        Settle();
        ASSERT_TRUE(dialog.Filmed);
        const RECT bar = dialog.TreeBar;
        ASSERT_GT(bar.right - bar.left, 8) << "the tree shows no scroll bar";
        std::vector<FilmFrame> pictures;
        film.Play([&](const FilmFrame &F, const FilmFrame *) { pictures.push_back(F); });
        ASSERT_GE(pictures.size(), 2u);
        const RECT caption{dialog.Place.left, dialog.Place.top, dialog.Place.right,
                           dialog.Place.top + GetSystemMetrics(SM_CYSMCAPTION)};
        FilmVerdict verdict(16);
        EXPECT_GT(JudgeAgainstTheLast(pictures, dialog.Place, caption, bar, verdict,
                                      "pixels of the tree's bar unlike the skinned bar it shows in the end"),
                  0)
            << "no picture shows the picker";
        verdict.Expect(std::string("add_folder_picker_bar_") + skin);
    }
}
