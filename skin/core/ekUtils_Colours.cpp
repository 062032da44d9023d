// ekUtils: colour values (their bytes, mixes, the colour space and the
// re-tint primitives) and the gradient descriptions of skin sections.
#include "ekUtils.h"
#include <algorithm>
#include <cmath>
#include "Graphics.h"
#include "SysUtils.h"

namespace {

constexpr TColor KeyColor = 0xFF00FF;

std::uint8_t RedOf(TColor C) { return std::uint8_t(C & 0xFF); }
std::uint8_t GreenOf(TColor C) { return std::uint8_t((C >> 8) & 0xFF); }
std::uint8_t BlueOf(TColor C) { return std::uint8_t((C >> 16) & 0xFF); }

TColor MakeRGB(int R, int G, int B)
{
    return TColor(std::uint32_t(R) | std::uint32_t(G) << 8 | std::uint32_t(B) << 16);
}

// A value already rounded, kept in 0..255.
int ClampByte(int Value) { return Value < 0 ? 0 : Value > 255 ? 255 : Value; }

// The hue arithmetic's clamp before rounding: 255 or more is 255, 0 or less 0.
double ClampChannel(double Value)
{
    if (Value >= 255)
        return 255;
    if (Value <= 0)
        return 0;
    return Value;
}

// Every painter treats a pixel of exactly 0xFF00FF as transparent, so a
// re-tinted colour that was not the key colour must not land on it: such a
// result takes red 254 instead, the nearest colour a painter shows.
TColor AvoidKeyColor(TColor Result, TColor Original)
{
    if ((Result & 0xFFFFFF) == KeyColor && (Original & 0xFFFFFF) != KeyColor)
        return (Result & ~0xFF) | 0xFE;
    return Result;
}

// The sector table shared by ChangeHue and Hsv2Rgb: V, p, q, t of one sector.
void HueSector(int i, double V, double p, double q, double t, double &R, double &G, double &B)
{
    switch (i) {
    case 0: R = V; G = t; B = p; break;
    case 1: R = q; G = V; B = p; break;
    case 2: R = p; G = V; B = t; break;
    case 3: R = p; G = q; B = V; break;
    case 4: R = t; G = p; B = V; break;
    default: R = V; G = p; B = q; break;
    }
}

// The hue in degrees (0 to under 360) from the channels and each one's
// distance below the top one scaled to 60 degrees (rc, gc, bc).
double HueOf(double R, double G, double Max, double rc, double gc, double bc)
{
    double H;
    if (R == Max)
        H = bc - gc;
    else if (G == Max)
        H = 120 + rc - bc;
    else
        H = 240 + gc - rc;
    return H < 0 ? H + 360 : H;
}

// The colour of sector i at fraction f with the p, q, t values kept in
// 0..255; Top is the sector's top value.
void ClampedSector(int i, double f, double S, double V, double Top, double &R, double &G, double &B)
{
    double p = ClampChannel((1 - S) * V);
    double q = ClampChannel((1 - S * f) * V);
    double t = ClampChannel((1 - (1 - f) * S) * V);
    HueSector(i, Top, p, q, t, R, G, B);
}

// Trunc(h) of a sector number h = hue / 60. Hues come from 0..360; a caller's
// hue far outside (or not a number) must not overflow the conversion.
int TruncSector(double h)
{
    if (!(h > -8 && h < 8))
        return h > 0 ? 8 : -8;
    return int(h);
}

} // namespace

// ---- Colour arithmetic --------------------------------------------------------

TsColor ColorToSColor(TColor Color)
{
    TsColor Result;
    Result.R = RedOf(Color);
    Result.G = GreenOf(Color);
    Result.B = BlueOf(Color);
    Result.A = std::uint8_t(std::uint32_t(Color) >> 24);
    return Result;
}

TColor SColorToColor(TsColor Color)
{
    return TColor(std::uint32_t(Color.R) | std::uint32_t(Color.G) << 8 |
                  std::uint32_t(Color.B) << 16 | std::uint32_t(Color.A) << 24);
}

TColor ChangeColor(TColor Color1, TColor Color2, double p)
{
    auto Channel = [p](int c1, int c2) { return ClampByte(RoundToEven(c1 - (c1 - c2) * p)); };
    return MakeRGB(Channel(RedOf(Color1), RedOf(Color2)),
                   Channel(GreenOf(Color1), GreenOf(Color2)),
                   Channel(BlueOf(Color1), BlueOf(Color2)));
}

TsColor AverageColor(TsColor C1, TsColor C2)
{
    // (c1 - c2) * 127 + c2 * 256 = 127 * c1 + 129 * c2: never negative.
    auto Channel = [](unsigned c1, unsigned c2) {
        return std::uint8_t((127 * c1 + 129 * c2) >> 8);
    };
    TsColor Result;
    Result.R = Channel(C1.R, C2.R);
    Result.G = Channel(C1.G, C2.G);
    Result.B = Channel(C1.B, C2.B);
    Result.A = 0;
    return Result;
}

TColor AverageColor(TColor C1, TColor C2)
{
    return SColorToColor(AverageColor(ColorToSColor(C1), ColorToSColor(C2)));
}

TColor MixColors(TColor Color1, TColor Color2, double p)
{
    auto Channel = [p](int c1, int c2) { return ClampByte(RoundToEven((c1 - c2) * p + c2)); };
    return (Color1 & TColor(0xFF000000u)) |
           MakeRGB(Channel(RedOf(Color1), RedOf(Color2)),
                   Channel(GreenOf(Color1), GreenOf(Color2)),
                   Channel(BlueOf(Color1), BlueOf(Color2)));
}

double RelativeLuminance(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    auto linear = [](std::uint8_t V) {
        const double x = V / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(RedOf(c)) + 0.7152 * linear(GreenOf(c)) + 0.0722 * linear(BlueOf(c));
}

double ContrastRatio(TColor A, TColor B)
{
    const double a = RelativeLuminance(A), b = RelativeLuminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// ---- Colour space and re-tint primitives --------------------------------------

int SwapColor(int Color)
{
    // (Color mod 256) shl 16 + ((Color shr 8) mod 256) shl 8 + Color shr 16,
    // with logical shifts and wrapping sums; for colours with a zero top byte
    // this exchanges the red and blue bytes.
    std::uint32_t u = std::uint32_t(Color);
    std::uint32_t Low = std::uint32_t(Color % 256);
    std::uint32_t Mid = std::uint32_t(int(u >> 8) % 256);
    return int((Low << 16) + (Mid << 8) + (u >> 16));
}

TColor ChangeBrightness(TColor Color, int Delta)
{
    if (Delta == 0)
        return Color;
    auto Channel = [Delta](int c) {
        double v = Delta > 0 ? c + Delta * double(255 - c) / 100 : c + Delta * double(c) / 100;
        return ClampByte(RoundToEven(v));
    };
    TColor Result = (Color & TColor(0xFF000000u)) |
                    MakeRGB(Channel(RedOf(Color)), Channel(GreenOf(Color)), Channel(BlueOf(Color)));
    return AvoidKeyColor(Result, Color);
}

TColor ChangeSaturation(TColor Color, int Delta)
{
    if (Delta == 0)
        return Color;
    int R = RedOf(Color), G = GreenOf(Color), B = BlueOf(Color);
    double Avg = (R + G + B) / 3.0;
    auto Channel = [Delta, Avg](int c) {
        return ClampByte(RoundToEven(c + Delta * (Avg - c) / 100));
    };
    return AvoidKeyColor(MakeRGB(Channel(R), Channel(G), Channel(B)), Color);
}

TColor ChangeHue(int Delta, TColor Color)
{
    TColor c = ColorToRGB(Color);
    int R = RedOf(c), G = GreenOf(c), B = BlueOf(c);
    int Max = std::max({R, G, B});
    int Min = std::min({R, G, B});
    int d = Max - Min;
    double S = Max == 0 ? 0 : double(d) / Max;
    double V = Max;
    if (S == 0)
        return c & 0xFFFFFF;

    double k = 60.0 / d;
    double Hue = HueOf(R, G, Max, Max - R * k, Max - G * k, Max - B * k);

    // A turn by -120 is the same turn as by +240: the hue is brought back into
    // 0..359 before the sector is chosen (a negative hue would fall into the
    // last sector and give a wrong colour, pure red turned by -120 the key
    // colour itself).
    int H = (RoundToEven(Hue + Delta) % 360 + 360) % 360;

    double h = H / 60.0;
    int i = int(h);
    double f = h - i;
    double r, g, b;
    ClampedSector(i, f, S, V, V, r, g, b);
    return AvoidKeyColor(MakeRGB(RoundToEven(r), RoundToEven(g), RoundToEven(b)), c);
}

TsHsv Rgb2Hsv(TsColor C)
{
    int R = C.R, G = C.G, B = C.B;
    int Max = std::max({R, G, B});
    int Min = std::min({R, G, B});
    int d = Max - Min;
    TsHsv Result;
    Result.S = Max == 0 ? 0 : double(d) / Max;
    Result.V = Max / 255.0;
    if (Result.S == 0) {
        Result.H = 0;
        return Result;
    }
    Result.H = RoundToEven(HueOf(R, G, Max, Max - 60.0 * R / d, Max - 60.0 * G / d, Max - 60.0 * B / d));
    return Result;
}

TsColor Hsv2Rgb(double H, double S, double V)
{
    TsColor Result;
    if (S == 0) {
        std::uint8_t Grey = IntToByte(RoundToEven(V * 255));
        Result.R = Result.G = Result.B = Grey;
        return Result;
    }
    if (H == 360)
        H = 0;
    double h = H / 60;
    int i = TruncSector(h);
    double f = h - i;
    double V255 = V * 255;
    double r, g, b;
    ClampedSector(i, f, S, V255, ClampChannel(V255), r, g, b);
    Result.R = std::uint8_t(RoundToEven(r));
    Result.G = std::uint8_t(RoundToEven(g));
    Result.B = std::uint8_t(RoundToEven(b));
    return Result;
}

void RGBToHSV(double R, double G, double B, double &H, double &S, double &V)
{
    double Max = std::max({R, G, B});
    double Min = std::min({R, G, B});
    double d = Max - Min;
    V = Max;
    S = Max == 0 ? 0 : d / Max;
    if (S == 0)
        return; // H is left as it was: grey has no hue
    H = HueOf(R, G, Max, Max - 60 * R / d, Max - 60 * G / d, Max - 60 * B / d);
}

void HSVtoRGB(double H, double S, double V, double &R, double &G, double &B)
{
    if (S == 0 || H != H) { // no saturation, or a hue that is not a number: grey
        R = G = B = V;
        return;
    }
    if (H == 360)
        H = 0;
    double h = H / 60;
    int i = TruncSector(h);
    double f = h - i;
    double p = (1 - S) * V;
    double q = (1 - S * f) * V;
    double t = (1 - (1 - f) * S) * V;
    HueSector(i, V, p, q, t, R, G, B);
}

// ---- Gradient descriptions ------------------------------------------------

void PrepareGradArray(const String &Data, TsGradArray &Gradient)
{
    Gradient.clear(); // a description that fails to parse leaves no gradient
    // One pass over the text: its words (runs between ";") are taken five at
    // a time, so a long description costs no more per word than a short one.
    TsGradArray Result;
    // Five words a segment: room for all at once (no more than the text's length allows).
    Result.reserve(std::size_t(std::count(Data.begin(), Data.end(), ';') + 1) / 5);
    String Words[5];
    int InGroup = 0;
    std::size_t At = 0;
    while (At < Data.size()) {
        const std::size_t End = std::min(Data.find(';', At), Data.size());
        if (End > At) {
            Words[InGroup++].assign(Data, At, End - At);
            if (InGroup == 5) {
                TsGradPie Pie;
                Pie.Color1 = StrToInt(Words[0]);
                Pie.Color2 = StrToInt(Words[1]);
                // A share is 0..100 percent whatever the skin file says.
                Pie.Percent = std::uint8_t(std::clamp(StrToInt(Words[2]), 0, 100));
                Pie.Mode = StrToInt(Words[3]);
                Result.push_back(Pie);
                InGroup = 0;
            }
        }
        At = End + 1;
    }
    Gradient = std::move(Result);
}
