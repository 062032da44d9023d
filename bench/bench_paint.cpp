// Skin painting: nine-slice border images and textures as a control's cache
// build runs them, on a button-sized and a form-sized image.
//
// Prints, each the median over several rounds of the time of one call:
//   paint_nineslice_75x25_us: T          keyed border of a button, corners over the parent
//   paint_nineslice_masked_75x25_us: T   masked border of a button
//   paint_nineslice_618x534_us: T        keyed border of a form with its centre
//   paint_tile_618x534_us: T             a 64 x 64 texture tiled over a form
//   paint_tile_masked_618x534_us: T      a masked 64 x 64 texture tiled over a form
//   paint_tile_1px_1920x1080_us: T       a one-pixel texture over a full-HD image
#include <windows.h>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>
#include "BenchUtils.h"
#include "Graphics.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"

using bench::FillPattern;
using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 31;

void SetKey(TBitmap *Bmp, int X, int Y)
{
    auto *p = static_cast<std::uint8_t *>(Bmp->ScanLine(Y)) + 3 * X;
    p[0] = 255;
    p[1] = 0;
    p[2] = 255;
}

TsMaskData Mask(TsSkinManager *Manager, TRect R, int ImageCount, int MaskType, int Border)
{
    TsMaskData M;
    M.R = R;
    M.ImageCount = ImageCount;
    M.MaskType = MaskType;
    M.WL = M.WT = M.WR = M.WB = Border;
    M.Manager = Manager;
    return M;
}

// Microseconds of one call of Body: Calls calls a round, the median round.
template <typename F> double MicrosPerCall(int Calls, F &&Body)
{
    Body(); // warm up
    std::vector<double> Times;
    for (int r = 0; r < Rounds; ++r)
        Times.push_back(Seconds([&] {
            for (int i = 0; i < Calls; ++i)
                Body();
            GdiFlush();
        }) / Calls);
    return Median(Times) * 1e6;
}

} // namespace

int main()
{
    TsSkinManager Manager(nullptr);
    // A master bitmap with a keyed border image (3 states of 24 x 21, rounded
    // corners), a masked one (3 states of 24 x 21 over their opacity), and
    // textures of 64 x 64 (plain and masked) and one pixel.
    TBitmap *Master = CreateBmp24(256, 256);
    FillPattern(Master, 7);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) {
            SetKey(Master, 24 * k + i, 0);
            SetKey(Master, 24 * k + 23 - i, 20);
        }
    TsLoadedSkin Skin;
    Skin.MasterBitmap.reset(Master);
    Manager.ReplaceSkin(std::move(Skin));
    const TsMaskData Keyed = Mask(&Manager, TRect(0, 0, 72, 21), 3, 0, 6);
    const TsMaskData Masked = Mask(&Manager, TRect(0, 30, 72, 72), 3, 1, 6);
    const TsMaskData Texture = Mask(&Manager, TRect(100, 0, 164, 64), 1, 0, 0);
    const TsMaskData MaskedTexture = Mask(&Manager, TRect(100, 70, 164, 198), 1, 1, 0);
    const TsMaskData Dot = Mask(&Manager, TRect(200, 200, 201, 201), 1, 0, 0);

    std::unique_ptr<TBitmap> Parent(CreateBmp24(800, 600));
    FillPattern(Parent.get(), 3);
    TCacheInfo CI;
    InitCI(CI, Parent.get(), 40, 30);

    std::unique_ptr<TBitmap> Button(CreateBmp24(75, 25));
    std::unique_ptr<TBitmap> Form(CreateBmp24(618, 534));
    std::unique_ptr<TBitmap> Screen(CreateBmp24(1920, 1080));
    const TRect ButtonR(0, 0, 75, 25), FormR(0, 0, 618, 534);

    const double Nine = MicrosPerCall(2000, [&] {
        DrawSkinRect(Button.get(), ButtonR, false, CI, Keyed, 1, true);
    });
    const double NineMasked = MicrosPerCall(2000, [&] {
        DrawSkinRect(Button.get(), ButtonR, false, CI, Masked, 1, true);
    });
    const double NineForm = MicrosPerCall(50, [&] {
        DrawSkinRect(Form.get(), FormR, true, CI, Keyed, 0, true);
    });
    const double Tile = MicrosPerCall(50, [&] {
        TRect R = FormR;
        TileBitmap(Form->Canvas(), R, nullptr, Texture, fmTiled);
    });
    const double TileMaskedForm = MicrosPerCall(20, [&] {
        TRect R = FormR;
        TileMasked(Form.get(), R, CI, MaskedTexture, fmTiled);
    });
    const double TileDot = MicrosPerCall(5, [&] {
        TRect R(0, 0, 1920, 1080);
        TileBitmap(Screen->Canvas(), R, nullptr, Dot, fmTiled);
    });

    std::printf("paint_nineslice_75x25_us: %.2f\n", Nine);
    std::printf("paint_nineslice_masked_75x25_us: %.2f\n", NineMasked);
    std::printf("paint_nineslice_618x534_us: %.1f\n", NineForm);
    std::printf("paint_tile_618x534_us: %.1f\n", Tile);
    std::printf("paint_tile_masked_618x534_us: %.1f\n", TileMaskedForm);
    std::printf("paint_tile_1px_1920x1080_us: %.1f\n", TileDot);
    return 0;
}
