// The converter's two forms made as the program makes them, and the window
// shots the tests of this folder compare and save.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "WindowShot.h"

class TsSkinManager;

// The window as the screen shows it (the part off the screen black), with
// its region.
Shot ScreenShot(HWND Wnd);
// The window's whole look as the reference of a test: a full repaint of the
// real window (frame, face and every window in it, erased, painted now),
// then the screen read.
Shot RepaintedShot(HWND Wnd);
// A window's rectangle, or a control's, relative to the top-left corner of
// the top-level window it lies in.
RECT PlaceIn(HWND Top, HWND Wnd);
// The caption strip of a top-level window: between its top edge and its
// client area, away from the corners and the caption buttons.
RECT CaptionStrip(HWND Top);
// Mean difference of two shots over a rectangle, summed over R, G and B.
double MeanDifference(const Shot &A, const Shot &B, const RECT &R);
// Pixels where two shots of one size differ by more than a trace in any channel.
long DifferingPixels(const Shot &A, const Shot &B);
// The first Most of those pixels, "x,y r g b / r g b" each, for a failure's message.
std::string DifferingPlaces(const Shot &A, const Shot &B, int Most = 8);
// Pixels of the key colour that the window lets through to the screen; the
// first one found goes to Where.
long KeyPixels(const Shot &S, POINT &Where);
// The first visible top-level window of this thread of a window class.
HWND ThreadWindow(const char *ClassName);
// Runs Modal (a menu or a box that keeps its own message loop); once the
// window of class ClassName has stood on screen for a moment it is captured
// into Out and Close ends it.
void CaptureModal(const char *ClassName, Shot &Out, void (*Close)(HWND), const std::function<void()> &Modal);
// Keys as a user presses them, queued for the menu loop that is about to run.
void QueueKeys(HWND Wnd, std::initializer_list<std::pair<WPARAM, int>> Keys);
// Squares (Side pixels a side) of R, screen coordinates, that are wholly one
// pure black or one pure white in the picture F (a picture of the screen
// with its Area and the pixel At a point); squares within Corners pixels
// of R's corners, which a window's region may cut away, are left out.
template <class Picture> long BlankSquares(const Picture &F, RECT R, int Side, int Corners = 0)
{
    const RECT whole = R;
    IntersectRect(&R, &R, &F.Area);
    const auto blank = [](const std::uint8_t *P) {
        return (P[0] == 0 && P[1] == 0 && P[2] == 0) || (P[0] == 255 && P[1] == 255 && P[2] == 255);
    };
    long n = 0;
    for (int y = R.top; y + Side <= R.bottom; y += Side)
        for (int x = R.left; x + Side <= R.right; x += Side) {
            const bool nearX = x < whole.left + Corners || x + Side > whole.right - Corners;
            const bool nearY = y < whole.top + Corners || y + Side > whole.bottom - Corners;
            if (Corners && nearX && nearY)
                continue;
            const std::uint8_t *first = F.At(x, y);
            if (!blank(first))
                continue;
            bool same = true;
            for (int dy = 0; dy < Side && same; ++dy)
                for (int dx = 0; dx < Side && same; ++dx) {
                    const std::uint8_t *p = F.At(x + dx, y + dy);
                    same = p[0] == first[0] && p[1] == first[1] && p[2] == first[2];
                }
            n += same;
        }
    return n;
}

// Handles messages until no window of this thread waits to be painted and
// nothing posted waits; false when that took longer than TimeoutMs.
bool PumpUntilPainted(int TimeoutMs = 5000);

// The converter's two forms as the program makes them (the main form first,
// so it is the application's main form), the main form active and the about
// box open beside it.
class ConverterSkins : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the main form made by CreateForm and activates it: true once
    // the dialog hook has given it its provider.
    bool ShowMainForm();
    // The main form active, every window painted.
    void Settle();
    // The stored skin Name set from code, every window painted; false when
    // the manager did not take it.
    bool UseSkin(const std::string &Name);
    // Each of Windows painted anew, frame, face and every window in it.
    void RepaintFully(std::initializer_list<HWND> Windows);
    int IndexOf(const std::string &Name) const;
    // The main form alone on the screen (the about box hidden) in the stored
    // skin Name, every window painted.
    void MainFormAloneIn(const std::string &Name);
    // Opens the main form's window menu as a click on its icon does and picks
    // the skin with the keyboard: the first item is "Available skins".
    void ChooseFromWindowMenu(const std::string &Name);

    HWND main = nullptr;
    HWND about = nullptr;
    TsSkinManager *manager = nullptr;
    std::vector<std::string> names; // as the window menu lists them
};
