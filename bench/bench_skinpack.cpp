// Loading a packed skin: ExtractPackedData over a multi-megabyte packed skin,
// timed against inflating the very same entries with zlib's one-call
// uncompress (which is told each stream's compressed length, something the
// packed format does not store).
//
// Prints
//   packed_mb: N                 (size of the packed skin)
//   extract_ms: T, uncompress_ms: T   (medians)
//   extract_vs_uncompress: R     (ratio of the medians; 1.0 means no overhead)
#include <windows.h>
#include <zlib.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "BenchUtils.h"
#include "PackBuilder.h"
#include "ZLibEx.h"
#include "ekSkinPack.h"

using bench::Median;
using bench::Seconds;

namespace {

// Each round times both once, so a busy moment of the machine weighs on both
// alike; the medians over the rounds are compared.
constexpr int Rounds = 15;

struct Entry {
    std::string name;
    std::string data;
    std::string packed; // the zlib stream
};

// Skin-like images: smooth gradients with a little grain compress a few times,
// photographs (JPEG data) hardly at all.
std::string Image(int Width, int Height, unsigned Seed, int Grain)
{
    std::string bytes(static_cast<size_t>(Width) * Height * 3, '\0');
    unsigned x = Seed * 2654435761u + 1;
    size_t i = 0;
    for (int r = 0; r < Height; ++r)
        for (int c = 0; c < Width; ++c)
            for (int ch = 0; ch < 3; ++ch) {
                x = x * 1103515245u + 12345u;
                int noise = Grain ? static_cast<int>((x >> 16) % Grain) : 0;
                bytes[i++] = static_cast<char>((r * (ch + 1) + c * (3 - ch) + noise) & 0xFF);
            }
    return bytes;
}

} // namespace

int main()
{
    std::vector<Entry> entries;
    std::string options;
    for (int i = 0; i < 400; ++i)
        options += "[SECTION" + std::to_string(i) + "]\r\nCOLOR=0xFFEEDD\r\nTRANSPARENCY=0\r\n";
    entries.push_back({"Options.dat", options, {}});
    for (int i = 0; i < 24; ++i)
        entries.push_back({"IMAGE" + std::to_string(i) + ".BMP", Image(320, 240, i, 1 + i % 24), {}});
    for (int i = 0; i < 6; ++i)
        entries.push_back({"PATTERN" + std::to_string(i) + ".JPG", NoiseText(300000, 100 + i), {}});

    // Written by the library's own deflate, as the skin packer writes them.
    PackBuilder builder;
    builder.Int(static_cast<std::int32_t>(entries.size()));
    for (Entry &e : entries) {
        e.packed = ZCompressStr(e.data, zcDefault);
        builder.Int(static_cast<std::int32_t>(e.name.size()))
            .Raw(e.name)
            .Int(static_cast<std::int32_t>(e.data.size()))
            .Raw(e.packed);
    }
    const std::string &file = builder.Bytes();

    TMemoryStream packed;
    packed.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));

    std::vector<double> extractTimes, uncompressTimes;
    bool ok = true;
    for (int round = 0; round < Rounds; ++round) {
        TekSkinConvertor convertor;
        convertor.PackedData = &packed; // lent, as a stored skin lends its data
        extractTimes.push_back(Seconds([&] { ExtractPackedData(&convertor); }));
        convertor.PackedData = nullptr;
        ok = ok && convertor.Files.size() + 1 == entries.size() && convertor.Options &&
             convertor.Options->Size() == static_cast<std::int64_t>(options.size());

        std::vector<std::vector<unsigned char>> outputs;
        outputs.reserve(entries.size());
        uncompressTimes.push_back(Seconds([&] {
            for (const Entry &e : entries) {
                outputs.emplace_back(e.data.size());
                uLongf n = static_cast<uLongf>(e.data.size());
                if (uncompress(outputs.back().data(), &n, reinterpret_cast<const Bytef *>(e.packed.data()),
                               static_cast<uLong>(e.packed.size())) != Z_OK ||
                    n != e.data.size())
                    ok = false;
            }
        }));
    }
    if (!ok) {
        std::fprintf(stderr, "bench_skinpack: the entries did not come back whole\n");
        return 1;
    }
    const double extract = Median(extractTimes), plain = Median(uncompressTimes);
    std::printf("packed_mb: %.2f\n", static_cast<double>(file.size()) / (1024.0 * 1024.0));
    std::printf("extract_ms: %.2f\n", extract * 1000.0);
    std::printf("uncompress_ms: %.2f\n", plain * 1000.0);
    std::printf("extract_vs_uncompress: %.3f\n", extract / plain);
    return 0;
}
