// Hostile inputs that once took seconds or gigabytes, through the library's
// own roads: skins whose values name one large bitmap many times, a packed
// skin of thousands of entries named by twice as many keys, many common
// sections, a JPEG that repeats its scan, and hint markup whose fonts carry
// long face names.
//
// Prints (medians of several rounds; the memory figure is the process's peak)
//   skin_load_bitmap_named_300_times_ms: T   a 4000 x 4000 1-bit bitmap named by 300 keys
//   skin_load_bitmap_named_300_times_peak_mb: M
//   skin_load_8000_entries_16000_keys_ms: T  a packed skin of 8,000 image entries
//   skin_merge_5000_common_sections_ms: T    5,000 common sections, each the parent of the next
//   jpeg_scan_repeated_2000_times_ms: T      refused before anything is decoded
//   hint_markup_131kb_long_faces_ms: T       layout of 131 KB of markup
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <string>
#include <vector>
#include "BenchUtils.h"
#include "Jpeg.h"
#include "PackBuilder.h"
#include "SysUtils.h"
#include "sHtmlParse.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Seconds;

namespace {

constexpr int Rounds = 5;

std::string Bmp(int W, int H, TPixelFormat Format)
{
    TBitmap b(W, H, Format);
    const std::vector<std::uint8_t> bytes = b.SaveToBytes();
    return std::string(bytes.begin(), bytes.end());
}

struct Scratch {
    bench::TScratchFolder Folder{"bench_hostile"};
    std::string Dir = Folder.Path();
    void Write(const std::string &Name, const std::string &Bytes) const
    {
        HANDLE h = CreateFileA((Dir + "\\" + Name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(h, Bytes.data(), DWORD(Bytes.size()), &written, nullptr);
        CloseHandle(h);
    }
};

// The milliseconds a load of the packed skin Name of Dir takes (median).
double LoadMs(const Scratch &S, const std::string &Name)
{
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        TsSkinManager m(nullptr);
        m.AfterConstruction();
        m.SetSkinDirectory(S.Dir);
        times.push_back(Seconds([&] { m.SetSkinName(Name); }));
        if (!m.SkinData->Active)
            std::printf("# %s did not load\n", Name.c_str());
    }
    return Median(times) * 1000;
}

std::size_t PeakMb()
{
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof(c);
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof(c));
    return c.PeakWorkingSetSize >> 20;
}

const char *const Global = "[GLOBALINFO]\r\nVERSION=5\r\n";

} // namespace

int main()
{
    Scratch s;
    {
        std::string options = std::string(Global) + "[MANY]\r\n";
        for (int i = 0; i < 300; ++i)
            options += "K" + std::to_string(i) + "=BIG.BMP\r\n";
        s.Write("Many.krp", PackBuilder().Int(2).Entry("Options.dat", options).Entry("BIG.BMP", Bmp(4000, 4000, pf1bit)).Bytes());
        std::printf("skin_load_bitmap_named_300_times_ms: %.1f\n", LoadMs(s, "Many"));
        std::printf("skin_load_bitmap_named_300_times_peak_mb: %zu\n", PeakMb());
    }
    {
        std::string options = std::string(Global) + "[KEYS]\r\n";
        PackBuilder pack;
        pack.Int(8001);
        const std::string tiny = Bmp(2, 2, pf24bit);
        for (int i = 0; i < 8000; ++i) {
            options += "A" + std::to_string(i) + "=E" + std::to_string(i) + ".BMP\r\n";
            options += "B" + std::to_string(i) + "=!E" + std::to_string(7999 - i) + ".BMP!1!0!1\r\n";
        }
        pack.Entry("Options.dat", options);
        for (int i = 0; i < 8000; ++i)
            pack.Entry("e" + std::to_string(i) + ".bmp", tiny);
        s.Write("Entries.krp", pack.Bytes());
        std::printf("skin_load_8000_entries_16000_keys_ms: %.1f\n", LoadMs(s, "Entries"));
    }
    {
        s.Write("Plain.krp", PackBuilder().Int(1).Entry("Options.dat", std::string(Global) + "[BUTTON]\r\nCOLOR=255\r\n").Bytes());
        TStringList lines;
        for (int i = 0; i < 5000; ++i) {
            lines.Add("[COMMON" + std::to_string(i) + "]");
            lines.Add("PARENTCLASS=" + (i ? "COMMON" + std::to_string(i - 1) : std::string("BUTTON")));
            lines.Add("SHADOWBLUR=" + std::to_string(i % 60));
        }
        std::vector<double> times;
        for (int i = 0; i < Rounds; ++i) {
            TsSkinManager m(nullptr);
            m.AfterConstruction();
            m.SetSkinDirectory(s.Dir);
            m.SetSkinName("Plain");
            times.push_back(Seconds([&] { m.SetCommonSections(&lines); }));
        }
        std::printf("skin_merge_5000_common_sections_ms: %.1f\n", Median(times) * 1000);
    }
    {
        // A grey 8 x 8 baseline JPEG whose scan comes 2,000 times.
        std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
        jpeg.resize(jpeg.size() + 64, 1);
        const std::vector<std::uint8_t> headers = {
            0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00,
            0xFF, 0xC4, 0x00, 0x14, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00,
            0xFF, 0xC4, 0x00, 0x14, 0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
        jpeg.insert(jpeg.end(), headers.begin(), headers.end());
        const std::vector<std::uint8_t> scan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00};
        for (int i = 0; i < 2000; ++i)
            jpeg.insert(jpeg.end(), scan.begin(), scan.end());
        jpeg.insert(jpeg.end(), {0xFF, 0xD9});
        std::vector<double> times;
        String refusal = "not refused";
        for (int i = 0; i < Rounds; ++i)
            times.push_back(Seconds([&] {
                TJPEGImage image;
                try {
                    image.LoadFromBytes(jpeg.data(), jpeg.size());
                } catch (const EInvalidGraphic &e) {
                    refusal = e.Message();
                }
            }));
        std::printf("# %s\n", refusal.c_str());
        std::printf("jpeg_scan_repeated_2000_times_ms: %.2f\n", Median(times) * 1000);
    }
    {
        std::string markup = "<FONT FACE=\"" + std::string(65536, 'F') + "\">";
        while (markup.size() < 131072)
            markup += "<B>a</B><FONT FACE=\"" + std::string(100, 'G') + "\">";
        TBitmap canvas(64, 64, pf24bit);
        std::vector<double> times;
        for (int i = 0; i < Rounds; ++i)
            times.push_back(Seconds([&] {
                TsHtml html;
                html.Init(&canvas, markup, TRect(0, 0, 64, 64));
                html.HTMLText();
            }));
        std::printf("hint_markup_131kb_long_faces_ms: %.1f\n", Median(times) * 1000);
    }
    return 0;
}
