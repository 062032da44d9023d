// Section painting and fading as a skinned program runs them: a button's face
// (border, gradient, half transparent over its parent), a form's background
// (a JPEG texture under a gradient), a plain copy of the same form area for
// comparison, and one frame of a button's fade.
//
// Prints, each the median over several rounds of the time of one call:
//   paint_button_us: T        PaintItem of a 75 x 25 button section
//   paint_form_ms: T          PaintItem of a 618 x 534 form background
//   paint_form_vs_bitblt: R   the form's paint against a BitBlt of its area
//   fade_frame_us: T          one fade frame of a 200 x 50 control, onto its window
#include <windows.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "BenchUtils.h"
#include "Forms.h"
#include "Jpeg.h"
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

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 31;

void FillNoise(TBitmap *Bmp, unsigned Seed)
{
    for (int y = 0; y < Bmp->Height(); ++y) {
        auto *row = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        for (int x = 0; x < Bmp->Width() * 3; ++x) {
            Seed = Seed * 1103515245u + 12345u;
            row[x] = std::uint8_t(Seed >> 16);
        }
    }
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

// Microseconds of one call of Body: Calls calls a round, the median round.
template <typename F> double MicrosPerCall(int Calls, F &&Body)
{
    Body(); // warm up: working bitmaps are made on the first call
    std::vector<double> times;
    for (int r = 0; r < Rounds; ++r)
        times.push_back(Seconds([&] {
                            for (int i = 0; i < Calls; ++i)
                                Body();
                            GdiFlush();
                        }) /
                        Calls);
    return Median(times) * 1e6;
}

} // namespace

int main()
{
    // The skin: a keyed button border of three 24 x 21 states with rounded
    // corners, a button section (gradient, half transparent) and a form
    // section (a JPEG texture under a gradient).
    TsSkinManager manager(nullptr);
    TsLoadedSkin skin;
    skin.MasterBitmap.reset(CreateBmp24(128, 32));
    FillNoise(skin.MasterBitmap.get(), 7);
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 3; ++c) {
            auto *p = static_cast<std::uint8_t *>(skin.MasterBitmap->ScanLine(c)) + 3 * (24 * s + c);
            p[0] = 255, p[1] = 0, p[2] = 255;
        }
    TsMaskData border;
    border.SectionName = "BUTTON";
    border.PropertyName = "BORDERSMASK";
    border.R = TRect(0, 0, 72, 21);
    border.ImageCount = 3;
    border.WL = border.WT = border.WR = border.WB = 6;
    border.Manager = &manager;
    skin.Masks.push_back(std::move(border));

    TsGeneralData button;
    button.SectionName = "BUTTON";
    button.Color = 0x808080;
    button.GradientPercent = 100;
    button.GradientData = "15790320;12632256;50;0;0;12632256;10526880;50;0;0";
    {
        TsGradArray parsed;
        PrepareGradArray(button.GradientData, parsed);
        button.GradientArray = std::move(parsed);
    }
    button.Transparency = 50;
    skin.GeneralData.push_back(button);

    TsGeneralData form;
    form.SectionName = "FORM";
    form.Color = 0xC0C0C0;
    form.ImagePercent = 70;
    form.GradientPercent = 30;
    form.GradientData = "16777215;8421504;100;0;0";
    {
        TsGradArray parsed;
        PrepareGradArray(form.GradientData, parsed);
        form.GradientArray = std::move(parsed);
    }
    skin.GeneralData.push_back(form);

    TsPatternData pattern;
    pattern.Image = JpegTexture();
    pattern.SectionName = "FORM";
    pattern.PropertyName = "PATTERN";
    skin.Patterns.push_back(std::move(pattern));
    manager.ReplaceSkin(std::move(skin));
    manager.SkinData->Active = true;

    std::unique_ptr<TBitmap> parent(CreateBmp24(800, 600));
    FillNoise(parent.get(), 3);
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
    FillNoise(data.FCacheBmp.get(), 11);
    TsFadeTimer timer(control);
    timer.OwnerData = &data;
    timer.BmpFrom.reset(CreateBmp24(200, 50));
    FillNoise(timer.BmpFrom.get(), 13);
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
    return 0;
}
