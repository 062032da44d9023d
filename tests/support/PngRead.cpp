/*
 * Decodes 8-bit truecolour PNG files without interlacing into packed RGB rows. ReadPngRgb walks
 * the chunks for the size and the compressed data, inflates that in one go, then undoes the row
 * filters from the top down, because a row may be predicted from the finished one above. Image is
 * cleared first and filled only at the end, so a failure leaves it empty.
 */
#include "PngRead.h"
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace {

std::uint32_t Be32(const std::uint8_t *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool ReadFile(const std::string &Path, std::vector<std::uint8_t> &Data)
{
    HANDLE f = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    // The limit of 256 MB also keeps the DWORD casts below exact.
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart < (1 << 28);
    if (ok) {
        Data.resize(std::size_t(size.QuadPart));
        DWORD got = 0;
        // The leading :: reaches the Windows call instead of this helper of the same name; a short
        // read counts as failure.
        ok = ::ReadFile(f, Data.data(), DWORD(Data.size()), &got, nullptr) && got == Data.size();
    }
    CloseHandle(f);
    return ok;
}

int Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    // Ties go to a, then b. With a=10, b=20, c=12, p is 18 and the distances are 8, 2 and 6, so b
    // wins.
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

} // namespace

bool ReadPngRgb(const std::string &Path, PngImage &Image)
{
    Image = {};
    std::vector<std::uint8_t> d;
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!ReadFile(Path, d) || d.size() < 8 || std::memcmp(d.data(), sig, 8) != 0)
        return false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> z;
    for (std::size_t at = 8; at + 12 <= d.size();) {
        const std::uint32_t len = Be32(&d[at]);
        // The loop condition keeps this subtraction from wrapping, and a huge len cannot overflow
        // it as at + len could.
        if (len > d.size() - at - 12)
            return false;
        const std::string type(reinterpret_cast<const char *>(&d[at + 4]), 4);
        const std::uint8_t *body = &d[at + 8];
        if (type == "IHDR") {
            if (len != 13 || body[8] != 8 || body[9] != 2 || body[12] != 0)
                return false;
            w = int(Be32(body));
            h = int(Be32(body + 4));
            // A value with its top bit set turns negative in the cast and fails here too.
            if (w < 1 || h < 1 || w > 16384 || h > 16384)
                return false;
        } else if (type == "IDAT") {
            // The data may be split at any byte, so the pieces are joined before inflating.
            z.insert(z.end(), body, body + len);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + len;
    }
    if (w == 0 || z.empty())
        return false;
    const std::size_t stride = std::size_t(w) * 3;
    // Each row has a filter byte in front: 2 by 2 pixels need 14 bytes.
    std::vector<std::uint8_t> raw((stride + 1) * std::size_t(h));
    uLongf rawLen = uLongf(raw.size());
    if (uncompress(raw.data(), &rawLen, z.data(), uLong(z.size())) != Z_OK || rawLen != raw.size())
        return false;
    std::vector<std::uint8_t> rgb(stride * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t filter = raw[std::size_t(y) * (stride + 1)];
        const std::uint8_t *in = &raw[std::size_t(y) * (stride + 1) + 1];
        std::uint8_t *out = &rgb[std::size_t(y) * stride];
        const std::uint8_t *up = y ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // Left, above and above-left bytes of the same colour, from decoded output; those
            // outside the picture count as 0.
            const int a = i >= 3 ? out[i - 3] : 0, b = up ? up[i] : 0, c = (up && i >= 3) ? up[i - 3] : 0;
            int v = in[i];
            switch (filter) {
            case 0: break;
            case 1: v += a; break;
            case 2: v += b; break;
            case 3: v += (a + b) / 2; break;
            case 4: v += Paeth(a, b, c); break;
            default: return false;
            }
            // Sums wrap modulo 256, as the filters require: 200 + 100 gives 44.
            out[i] = std::uint8_t(v);
        }
    }
    Image.Width = w;
    Image.Height = h;
    Image.Rgb = std::move(rgb);
    return true;
}
