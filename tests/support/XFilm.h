// Films the screen as the X display shows it, the way a user sees it: a
// small Linux program beside the test programs (xfilm) takes the root
// window through shared memory many times a second, from outside Wine,
// while the test works a window, and keeps every picture that differs from
// the one before. A picture taken this way holds what was on the screen at
// that moment, whatever the program believes it drew.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FilmFrame {
    int Ms = 0;         // milliseconds since the film started
    RECT Area{};        // the screen area the picture holds
    RECT Window{};      // where the followed window stood on the screen (empty when none)
    bool Mapped = false; // the followed window was on the screen
    std::vector<std::uint8_t> Rgb; // top row first, R G B
    int W() const { return Area.right - Area.left; }
    int H() const { return Area.bottom - Area.top; }
    // The pixel at (X, Y), screen coordinates within Area.
    const std::uint8_t *At(int X, int Y) const
    {
        return &Rgb[(std::size_t(Y - Area.top) * W() + (X - Area.left)) * 3];
    }
};

class XFilm {
public:
    // Starts filming Area (screen coordinates), noting with each picture where
    // Follow's window stands (none: nullptr), and returns once the first
    // picture is taken. A film that cannot start fails the test (Rolling()
    // is then false). With a Backdrop colour the area shows it wherever no
    // window stands, for as long as the film runs (the display paints it
    // itself as soon as a window uncovers it): a part of a window the
    // program has not painted yet shows it, unlike black.
    explicit XFilm(RECT Area, HWND Follow = nullptr, COLORREF Backdrop = CLR_INVALID);
    ~XFilm();
    XFilm(const XFilm &) = delete;
    XFilm &operator=(const XFilm &) = delete;

    bool Rolling() const { return rolling_; }
    // Ends the film and waits until it is written; false when it was not.
    bool Stop();
    // Each picture in order with the one before it (nullptr for the first);
    // the number of pictures.
    int Play(const std::function<void(const FilmFrame &Frame, const FilmFrame *Before)> &Each) const;

private:
    std::string unixBase_, winBase_;
    bool rolling_ = false, stopped_ = false, written_ = false;
};

// Writes a picture to test-output/<Name>.png.
void SaveFilmFrame(const FilmFrame &Frame, const std::string &Name);

// The pictures of a film judged one by one: how many were faulty (held more
// than Trace faults) and the worst of them, kept to be saved.
struct FilmVerdict {
    explicit FilmVerdict(long Trace = 0) : Trace(Trace) {}
    long Trace;
    int Pictures = 0, Faulty = 0;
    long Worst = 0;
    std::string Why;
    FilmFrame WorstFrame;

    // Counts F with its Faults, What they are.
    void Judge(const FilmFrame &F, long Faults, const std::string &What);
    // Fails the test when a picture was faulty, naming the film Name and
    // saving its worst picture as test-output/film_<Name>_worst.png.
    void Expect(const std::string &Name) const;
};
// Two pixels a look apart (a channel more than 24 away: not a rounding of
// one colour).
bool FilmPixelsApart(const std::uint8_t *A, const std::uint8_t *B);

// Judges the pictures of a film that starts before a window opens and ends
// on its settled look (Window its place, Caption its caption band): each
// picture that shows the window counts the pixels of Part apart from the
// last picture, as What. A picture shows the window when its caption band is
// as in the last picture (at most one pixel in ten apart) and the rest of
// the window's place, Part left out, is nearer the last picture than the
// first (a page behind can look like the caption, under a light caption,
// but not like the whole window). Returns how many pictures were judged.
int JudgeAgainstTheLast(const std::vector<FilmFrame> &Pictures, const RECT &Window, const RECT &Caption,
                        const RECT &Part, FilmVerdict &Verdict, const std::string &What);

// The whole screen.
RECT ScreenArea();

// The place on the screen of a window's vertical scroll bar: between its
// client area's right edge and its right border, down its client area; empty
// when it has none.
RECT VerticalBarPlace(HWND Wnd);
