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
//   tile_masked_vs_plain: R              the masked texture's tiling against the plain one's
// and, as a skinned program paints its faces:
//   paint_button_us: T        PaintItem of a 75 x 25 button section (border,
//                             gradient, half transparent over its parent)
//   paint_form_ms: T          PaintItem of a 618 x 534 form background (a JPEG
//                             texture under a gradient)
//   paint_form_vs_bitblt: R   the form's paint against a BitBlt of its area
//   fade_frame_us: T          one fade frame of a 200 x 50 control, onto its window
#include <windows.h>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>
#include <string>
#include "BenchUtils.h"
#include "Forms.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "sBlendGraph.h"
#include "sCommonData.h"
#include "sFade.h"
#include "sGradient.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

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

TsGradArray Gradient(const String &Data)
{
    TsGradArray g;
    PrepareGradArray(Data, g);
    return g;
}

// A 256 x 256 JPEG of soft noise, as a form texture would be.
std::unique_ptr<TJPEGImage> JpegTexture()
{
    const int w = 256, h = 256;
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(std::size_t(y) * w + x) * 3 + c] = std::uint8_t(120 + (x * 7 + y * 3 + c * 50) % 64);
    std::string bytes;
    stbi_write_jpg_to_func(
        [](void *context, void *data, int size) {
            static_cast<std::string *>(context)->append(static_cast<const char *>(data), std::size_t(size));
        },
        &bytes, w, h, 3, rgb.data(), 90);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromBytes(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    return jpeg;
}

// Section painting and fading: a button's face, a form's background against
// a plain copy of its area, and one frame of a button's fade.
void SectionTimes()
{
    // A keyed button border of three 24 x 21 states with rounded corners, a
    // button section (gradient, half transparent) and a form section (a JPEG
    // texture under a gradient).
    TsSkinManager manager(nullptr);
    TsLoadedSkin skin;
    skin.MasterBitmap.reset(CreateBmp24(128, 32));
    FillPattern(skin.MasterBitmap.get(), 7);
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 3; ++c)
            SetKey(skin.MasterBitmap.get(), 24 * s + c, c);
    TsMaskData border = Mask(&manager, TRect(0, 0, 72, 21), 3, 0, 6);
    border.SectionName = "BUTTON";
    border.PropertyName = "BORDERSMASK";
    skin.Masks.push_back(std::move(border));

    TsGeneralData button;
    button.SectionName = "BUTTON";
    button.Color = 0x808080;
    button.GradientPercent = 100;
    button.GradientData = "15790320;12632256;50;0;0;12632256;10526880;50;0;0";
    button.GradientArray = Gradient(button.GradientData);
    button.Transparency = 50;
    skin.GeneralData.push_back(button);

    TsGeneralData form;
    form.SectionName = "FORM";
    form.Color = 0xC0C0C0;
    form.ImagePercent = 70;
    form.GradientPercent = 30;
    form.GradientData = "16777215;8421504;100;0;0";
    form.GradientArray = Gradient(form.GradientData);
    skin.GeneralData.push_back(form);

    TsPatternData pattern;
    pattern.Image = JpegTexture();
    pattern.SectionName = "FORM";
    pattern.PropertyName = "PATTERN";
    skin.Patterns.push_back(std::move(pattern));
    manager.ReplaceSkin(std::move(skin));
    manager.SkinData->Active = true;

    std::unique_ptr<TBitmap> parent(CreateBmp24(800, 600));
    FillPattern(parent.get(), 3);
    const TCacheInfo ci{parent.get(), 0, 0, true};

    std::unique_ptr<TBitmap> buttonBmp(CreateBmp24(75, 25));
    const double buttonUs = MicrosPerCall(2000, [&] {
        PaintItem(0, "BUTTON", ci, true, 0, TRect(0, 0, 75, 25), TPoint(40, 30), buttonBmp.get(), &manager);
    });

    std::unique_ptr<TBitmap> formBmp(CreateBmp24(618, 534));
    const double formUs = MicrosPerCall(20, [&] {
        PaintItem(1, "FORM", TCacheInfo{}, true, 0, TRect(0, 0, 618, 534), TPoint(0, 0), formBmp.get(), &manager);
    });
    std::unique_ptr<TBitmap> copy(CreateBmp24(618, 534));
    HDC formDC = formBmp->Canvas()->Handle();
    const double bitBltUs = MicrosPerCall(50, [&] {
        BitBlt(copy->Canvas()->Handle(), 0, 0, 618, 534, formDC, 0, 0, SRCCOPY);
    });

    // One frame of a fade: a 200 x 50 control on a shown form, its old and
    // new faces different.
    TForm host(nullptr, 0);
    host.SetBounds(0, 0, 260, 120);
    auto *control = new TCustomControl(&host);
    control->SetBounds(10, 10, 200, 50);
    control->SetParent(&host);
    host.Show();
    TsCommonData data(control, true);
    data.InitCacheBmp();
    FillPattern(data.FCacheBmp.get(), 11);
    TsFadeTimer timer(control);
    timer.OwnerData = &data;
    timer.BmpFrom.reset(CreateBmp24(200, 50));
    FillPattern(timer.BmpFrom.get(), 13);
    timer.Iterations = 1 << 30;
    const double fadeUs = MicrosPerCall(500, [&] {
        if (timer.i > 1 << 29)
            timer.i = 1;
        timer.Change();
    });

    std::printf("paint_button_us: %.2f\n", buttonUs);
    std::printf("paint_form_ms: %.3f\n", formUs / 1000);
    std::printf("paint_form_vs_bitblt: %.2f\n", formUs / bitBltUs);
    std::printf("fade_frame_us: %.2f\n", fadeUs);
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
    std::printf("tile_masked_vs_plain: %.2f\n", TileMaskedForm / Tile);
    SectionTimes();
    return 0;
}
