// Builds packed skin bytes by hand, field by field, so tests can write both
// well-formed and hostile data without going through the library's writer.
#pragma once
#include <zlib.h>
#include <cstdint>
#include <string>

class PackBuilder {
public:
    explicit PackBuilder(const std::string &Magic = "KRpf") { bytes_ = Magic; }

    PackBuilder &Int(std::int32_t V)
    {
        std::uint32_t u = static_cast<std::uint32_t>(V);
        for (int i = 0; i < 4; ++i)
            bytes_ += static_cast<char>((u >> (8 * i)) & 0xFF);
        return *this;
    }
    PackBuilder &Raw(const std::string &S)
    {
        bytes_ += S;
        return *this;
    }
    // A complete entry: L, name, U and the zlib stream of Data at Level.
    PackBuilder &Entry(const std::string &Name, const std::string &Data, int Level = -1)
    {
        Int(static_cast<std::int32_t>(Name.size()));
        Raw(Name);
        Int(static_cast<std::int32_t>(Data.size()));
        return Raw(Zlib(Data, Level));
    }
    static std::string Zlib(const std::string &Data, int Level = -1)
    {
        uLongf n = compressBound(static_cast<uLong>(Data.size()));
        std::string out(n, '\0');
        compress2(reinterpret_cast<Bytef *>(out.data()), &n,
                  reinterpret_cast<const Bytef *>(Data.data()), static_cast<uLong>(Data.size()),
                  Level);
        out.resize(n);
        return out;
    }
    const std::string &Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Deterministic incompressible bytes.
inline std::string NoiseText(size_t N, unsigned Seed)
{
    std::string s(N, '\0');
    unsigned x = Seed * 2654435761u + 7;
    for (char &c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return s;
}
