// What the hint tests share: a recorder of the images handed to the system's
// layered-window call (the system shows them, but Wine does not blend partial
// alpha on screen, so the tests read the image itself), and a fixture with a
// hint manager that puts the application's hint settings back afterwards.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "sGraphUtils.h"
#include "sHintManager.h"

// One call: the window, the constant alpha and the image (top row first,
// premultiplied B, G, R, A as the system takes it).
struct LayeredFrame {
    HWND Wnd = nullptr;
    int Width = 0;
    int Height = 0;
    int Alpha = 0;
    std::vector<std::uint8_t> Bgra;

    TsColor At(int X, int Y) const;
    int AlphaAt(int X, int Y) const { return At(X, Y).A; }
    bool Opaque(int X, int Y) const { return AlphaAt(X, Y) == 255; }
};

// Stands between the hint windows and the system while it lives.
class LayeredRecorder {
public:
    LayeredRecorder();
    ~LayeredRecorder();
    LayeredRecorder(const LayeredRecorder &) = delete;
    LayeredRecorder &operator=(const LayeredRecorder &) = delete;
    std::vector<LayeredFrame> Frames;
    std::vector<LayeredFrame> FramesOf(HWND Wnd) const;

private:
    static BOOL WINAPI Record(HWND Wnd, HDC DstDC, POINT *DstPoint, SIZE *Size, HDC SrcDC, POINT *SrcPoint,
                              COLORREF Key, BLENDFUNCTION *Blend, DWORD Flags);
    sGraphUtils::TUpdateLayeredWindowProc real_;
};

// Saves a frame as the user would see it over a light desktop, as PNG.
void SaveLayeredPng(const LayeredFrame &Frame, const std::string &Name);

class HintWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A manager with one of the predefined looks, as a form would read it.
    TsHintManager *UseLook(TsHintsPredefinitions Look);
    // A hint window of the application's hint-window class, shown with Text
    // at P (nothing: by the manager's point or the cursor), its fade-in done.
    std::unique_ptr<TsCustomHintWindow> Show(const String &Text, const TPoint *P = nullptr);
    const LayeredFrame &Last() const { return Recorder->Frames.back(); }

    std::unique_ptr<TsHintManager> Manager;
    std::unique_ptr<LayeredRecorder> Recorder;

private:
    TShowHintEvent savedShowHint_;
    THintWindowClass savedClass_ = nullptr;
};
