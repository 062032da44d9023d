/*
 * Captures the images that hint windows hand to the layered-window call and gives the tests a
 * fixture to show hints in. While a recorder lives, the global function pointer leads to its
 * static callback, which copies the pixels into a frame and then passes the call on to the saved
 * function. The fixture saves the application's hint settings before a manager can change them and
 * puts them back after the manager is gone. Tests then read the frames directly or save them as
 * images.
 */
#include "HintTestSupport.h"

#include <algorithm>

#include "GuiTest.h"
#include "PngSave.h"

namespace {
// The hook is a plain function without an object, so it finds its recorder here. There is one
// slot, so only one recorder may live at a time.
LayeredRecorder *Current = nullptr;
}

// The caller keeps X and Y inside the frame, as nothing is checked here. With Width 100, pixel (3,
// 2) starts at byte (2 * 100 + 3) * 4 = 812.
TsColor LayeredFrame::At(int X, int Y) const
{
    const std::uint8_t *P = Bgra.data() + (std::size_t(Y) * std::size_t(Width) + std::size_t(X)) * 4;
    TsColor C;
    C.B = P[0];
    C.G = P[1];
    C.R = P[2];
    C.A = P[3];
    return C;
}

LayeredRecorder::LayeredRecorder() : real_(sGraphUtils::UpdateLayeredWindow)
{
    Current = this;
    sGraphUtils::UpdateLayeredWindow = &Record;
}

LayeredRecorder::~LayeredRecorder()
{
    sGraphUtils::UpdateLayeredWindow = real_;
    Current = nullptr;
}

std::vector<LayeredFrame> LayeredRecorder::FramesOf(HWND Wnd) const
{
    std::vector<LayeredFrame> Of;
    for (const LayeredFrame &F : Frames)
        if (F.Wnd == Wnd)
            Of.push_back(F);
    return Of;
}

BOOL WINAPI LayeredRecorder::Record(HWND Wnd, HDC DstDC, POINT *DstPoint, SIZE *Size, HDC SrcDC, POINT *SrcPoint,
                                    COLORREF Key, BLENDFUNCTION *Blend, DWORD Flags)
{
    LayeredFrame F;
    F.Wnd = Wnd;
    F.Alpha = Blend ? Blend->SourceConstantAlpha : -1;
    DIBSECTION Dib{};
    HGDIOBJ Bmp = SrcDC ? GetCurrentObject(SrcDC, OBJ_BITMAP) : nullptr;
    // GetObjectA fills a whole DIBSECTION only for a DIB section. For other bitmaps the frame is
    // still recorded, but with zero size and no pixels.
    if (Size && Bmp && GetObjectA(Bmp, sizeof(Dib), &Dib) == sizeof(Dib) && Dib.dsBm.bmBitsPixel == 32) {
        F.Width = Size->cx;
        F.Height = Size->cy;
        const bool BottomUp = Dib.dsBmih.biHeight > 0;
        const auto *Bits = static_cast<const std::uint8_t *>(Dib.dsBm.bmBits);
        for (int Y = 0; Y < F.Height && Y < Dib.dsBm.bmHeight; ++Y) {
            // Frames are kept top row first: in a bottom-up bitmap 40 rows high, row 0 is read
            // from stored row 39.
            const int Stored = BottomUp ? Dib.dsBm.bmHeight - 1 - Y : Y;
            const std::uint8_t *Row = Bits + std::size_t(Stored) * std::size_t(Dib.dsBm.bmWidthBytes);
            F.Bgra.insert(F.Bgra.end(), Row, Row + std::size_t(std::min<long>(F.Width, Dib.dsBm.bmWidth)) * 4);
        }
    }
    if (Current) {
        Current->Frames.push_back(std::move(F));
        if (Current->real_)
            return Current->real_(Wnd, DstDC, DstPoint, Size, SrcDC, SrcPoint, Key, Blend, Flags);
    }
    return TRUE;
}

void SaveLayeredPng(const LayeredFrame &Frame, const std::string &Name)
{
    constexpr int Pad = 12;
    const int W = Frame.Width + 2 * Pad, H = Frame.Height + 2 * Pad;
    TBitmap Out(W, H, pf24bit);
    TBitmap Big(3 * W, 3 * H, pf24bit);
    for (int Y = 0; Y < H; ++Y) {
        auto *Row = static_cast<std::uint8_t *>(Out.ScanLine(Y));
        for (int X = 0; X < W; ++X) {
            // A light desktop with faint stripes, so transparency shows.
            int Bg[3] = {236, 232, 226};
            if ((X / 8 + Y / 8) % 2)
                Bg[0] = 222, Bg[1] = 226, Bg[2] = 230;
            int C[3] = {Bg[0], Bg[1], Bg[2]};
            const int Fx = X - Pad, Fy = Y - Pad;
            if (Fx >= 0 && Fy >= 0 && Fx < Frame.Width && Fy < Frame.Height) {
                const TsColor S = Frame.At(Fx, Fy);
                const int Ca = Frame.Alpha;
                const int Src[3] = {S.B, S.G, S.R};
                // The colours are already multiplied by S.A, so only the constant alpha scales
                // them. A black shadow pixel with S.A 63 and Ca 204 turns a background of 236 into
                // 189.
                for (int I = 0; I < 3; ++I)
                    C[I] = (Src[I] * Ca + Bg[I] * (255 * 255 - S.A * Ca) / 255) / 255;
            }
            Row[3 * X] = std::uint8_t(std::clamp(C[0], 0, 255));
            Row[3 * X + 1] = std::uint8_t(std::clamp(C[1], 0, 255));
            Row[3 * X + 2] = std::uint8_t(std::clamp(C[2], 0, 255));
            // J counts through a 3 by 3 block: J = 5 is its row 1, column 2.
            for (int J = 0; J < 9; ++J) {
                auto *B = static_cast<std::uint8_t *>(Big.ScanLine(3 * Y + J / 3)) + 3 * (3 * X + J % 3);
                B[0] = Row[3 * X]; B[1] = Row[3 * X + 1]; B[2] = Row[3 * X + 2];
            }
        }
    }
    SaveBitmapPng(&Out, Name);
    SaveBitmapPng(&Big, Name + "-x3");
}

void HintWindowTest::SetUp()
{
    savedShowHint_ = Application->OnShowHint;
    savedClass_ = HintWindowClass;
    Recorder = std::make_unique<LayeredRecorder>();
    // The pointer stays away from where the hints go.
    SetCursorPos(20, 1000);
}

void HintWindowTest::TearDown()
{
    Application->CancelHint();
    Manager.reset();
    Recorder.reset();
    Application->OnShowHint = savedShowHint_;
    HintWindowClass = savedClass_;
}

// A second call destroys the previous manager, so pointers returned earlier become invalid.
TsHintManager *HintWindowTest::UseLook(TsHintsPredefinitions Look)
{
    Manager = std::make_unique<TsHintManager>(nullptr);
    Manager->AfterConstruction();
    Manager->HintKind()->Font()->SetName("Tahoma");
    Manager->HintKind()->Font()->SetHeight(-11);
    Manager->Predefinitions = Look;
    Manager->Loaded();
    return Manager.get();
}

std::unique_ptr<TsCustomHintWindow> HintWindowTest::Show(const String &Text, const TPoint *P)
{
    std::unique_ptr<TsCustomHintWindow> W(dynamic_cast<TsCustomHintWindow *>(HintWindowClass(nullptr)));
    if (!W)
        return W;
    const TRect R = W->CalcHintRect(Screen->Width(), Text, nullptr);
    if (P)
        W->SetHintPoint(*P);
    W->ActivateHint(R, Text);
    // The fade advances by timer, so messages must be pumped for it to finish.
    PumpUntil([&] { return !W->Fading(); }, 3000);
    return W;
}
