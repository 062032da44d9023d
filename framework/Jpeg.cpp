#include "Jpeg.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <list>
#include <mutex>

#include "Jpeg_Decoder.h"

namespace {
struct StbPixels {
    unsigned char *data;
    ~StbPixels() { stbi_image_free(data); }
};

// The pictures decoded last, by their bytes: the same JPEG read again (a
// skin's texture each time the skin is loaded) takes the pixels decoded
// before instead of being decoded anew. Only pixels are kept, no bitmap: each
// image still gets a bitmap of its own. A few pictures of bounded size.
class TRecentJpegs {
public:
    static TRecentJpegs &Instance()
    {
        // Never destroyed: a picture may be decoded during the program's exit.
        static TRecentJpegs *recent = new TRecentJpegs;
        return *recent;
    }

    // Copies the pixels kept for these bytes into Bitmap (of their size);
    // false when none are kept.
    bool Fill(const std::uint8_t *Data, std::size_t Size, bool Grayscale, TBitmap &Bitmap)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->Grayscale != Grayscale || it->Bytes.size() != Size || it->Width != Bitmap.Width() ||
                it->Height != Bitmap.Height() || std::memcmp(it->Bytes.data(), Data, Size) != 0)
                continue;
            const std::size_t row = std::size_t(it->Width) * 3;
            for (int y = 0; y < it->Height; ++y)
                std::memcpy(Bitmap.ScanLine(y), it->Pixels.data() + row * std::size_t(y), row);
            // The one used last is dropped last.
            kept_.splice(kept_.begin(), kept_, it);
            return true;
        }
        return false;
    }

    void Keep(const std::uint8_t *Data, std::size_t Size, bool Grayscale, TBitmap &Bitmap)
    {
        const std::size_t row = std::size_t(Bitmap.Width()) * 3;
        const std::size_t pixels = row * std::size_t(Bitmap.Height());
        if (Size > MaxBytes || pixels > MaxBytes)
            return;
        TKept k{std::vector<std::uint8_t>(Data, Data + Size), Grayscale, Bitmap.Width(), Bitmap.Height(), {}};
        k.Pixels.resize(pixels);
        for (int y = 0; y < k.Height; ++y)
            std::memcpy(k.Pixels.data() + row * std::size_t(y), Bitmap.ScanLine(y), row);
        const std::lock_guard<std::mutex> lock(mutex_);
        kept_.push_front(std::move(k));
        bytes_ += Size + pixels;
        while (kept_.size() > MaxCount || bytes_ > MaxBytes) {
            bytes_ -= kept_.back().Bytes.size() + kept_.back().Pixels.size();
            kept_.pop_back();
        }
    }

private:
    struct TKept {
        std::vector<std::uint8_t> Bytes;
        bool Grayscale;
        int Width, Height;
        std::vector<std::uint8_t> Pixels; // rows of B, G, R, top first
    };
    static constexpr std::size_t MaxCount = 8;
    static constexpr std::size_t MaxBytes = std::size_t(16) * 1024 * 1024;

    std::mutex mutex_;
    std::list<TKept> kept_;
    std::size_t bytes_ = 0;
};

[[noreturn]] void Refuse(const char *Why)
{
    throw EInvalidGraphic(String("JPEG image is not valid: ") + Why);
}

// Walks the marker segments of a JPEG the way the decoder will, and refuses
// every field the decoder would trust without checking: Huffman tables whose
// code counts add up to more than its 256-entry tables hold (it writes past
// them), tables and scans that do not fit their segment, frame and scan
// headers out of range, and scans that use a Huffman table never defined
// (the decoder's tables are not zeroed, so such a scan reads garbage as a
// table). Each scan decodes every block of its components, so a scan that
// codes again what an earlier one coded is refused as the standard has it: a
// sequential frame codes each component in one scan, a progressive one each
// bit of each coefficient once (a refinement takes the next lower bit of a
// band whose higher bits are in). Anything the decoder then still rejects it
// rejects by itself.
class TJpegSegments {
public:
    TJpegSegments(const std::uint8_t *Data, std::size_t Size) : d_(Data), n_(Size)
    {
        for (auto &component : bits_)
            for (int &b : component)
                b = -1;
    }

    // The samples of the planes the decoder works in, once the frame is read:
    // each component's plane padded to whole units, three times over for a
    // progressive frame (a sample and its two-byte coefficient).
    std::uint64_t PlaneSamples() const { return planeSamples_ * (progressive_ ? 3 : 1); }

    void Check()
    {
        if (n_ < 2 || d_[0] != 0xFF || d_[1] != 0xD8)
            Refuse("no start of image");
        pos_ = 2;
        // Before the frame: the decoder wants a marker straight after the
        // start of image, then skips stray bytes between segments.
        int m = NextMarker(false);
        while (!IsFrame(m)) {
            if (m < 0)
                return; // data ends: the decoder fails on its own, having read nothing more
            Segment(m);
            m = NextMarker(true);
        }
        Frame(m);
        for (;;) {
            m = NextMarker(true);
            if (m < 0 || m == 0xD9)
                break;
            if (m == 0xDA) {
                Scan();
                SkipEntropyData();
            } else if (m == 0xDC) {
                Length(4, 4, "bad line count");
                pos_ += 2;
            } else {
                Segment(m);
            }
        }
        // Every block takes at least one bit of entropy-coded data (its DC
        // code). The decoder goes on with zeros where the data ends, so a few
        // bytes claiming a huge frame would cost the whole frame's time and
        // memory: a frame its data cannot fill is refused.
        if (entropyBytes_ * 8 < frameBlocks_)
            Refuse("entropy-coded data too short for the frame");
    }

private:
    const std::uint8_t *d_;
    std::size_t n_;
    std::size_t pos_ = 0;
    bool dc_[4] = {}, ac_[4] = {};
    bool progressive_ = false;
    std::uint64_t frameBlocks_ = 0;  // the blocks of the frame's largest component
    std::uint64_t entropyBytes_ = 0; // the bytes of all scans' entropy-coded data
    int components_ = 0;
    std::uint8_t ids_[4] = {};
    std::uint64_t planeSamples_ = 0;
    // Sequential: whether a scan coded the component. Progressive: per
    // component and coefficient, the lowest bit coded so far (-1: none).
    bool scanned_[4] = {};
    int bits_[4][64];

    static bool IsFrame(int m) { return m == 0xC0 || m == 0xC1 || m == 0xC2; }

    // The next marker code, or -1 at the end of the data. Fill bytes (0xFF)
    // before a code are skipped; with SkipStray, so are other bytes.
    int NextMarker(bool SkipStray)
    {
        for (;;) {
            if (pos_ >= n_)
                return -1;
            if (d_[pos_] != 0xFF) {
                if (!SkipStray)
                    Refuse("marker expected");
                ++pos_;
                continue;
            }
            while (pos_ < n_ && d_[pos_] == 0xFF)
                ++pos_;
            if (pos_ >= n_)
                return -1;
            return d_[pos_++];
        }
    }

    // Reads a segment's length, which must lie in [Min, Max] and fit in the
    // data; returns the bytes after the length field.
    std::size_t Length(std::size_t Min, std::size_t Max, const char *Why)
    {
        if (n_ - pos_ < 2)
            Refuse("segment cut short");
        const std::size_t len = std::size_t(d_[pos_]) << 8 | d_[pos_ + 1];
        if (len < Min || len > Max)
            Refuse(Why);
        if (len > n_ - pos_)
            Refuse("segment cut short");
        pos_ += 2;
        return len - 2;
    }

    void Segment(int m)
    {
        if (m == 0xC4)
            return HuffmanTables();
        if (m == 0xDB)
            return QuantTables();
        if (m == 0xDD) {
            Length(4, 4, "bad restart interval length");
            pos_ += 2;
            return;
        }
        if ((m >= 0xE0 && m <= 0xEF) || m == 0xFE) {
            pos_ += Length(2, 0xFFFF, "bad segment length");
            return;
        }
        Refuse(m >= 0xC0 && m <= 0xCF ? "coding process not supported" : "unknown marker");
    }

    void HuffmanTables()
    {
        std::size_t left = Length(2, 0xFFFF, "bad Huffman table length");
        while (left > 0) {
            if (left < 17)
                Refuse("Huffman table cut short");
            const int tc = d_[pos_] >> 4, th = d_[pos_] & 15;
            if (tc > 1 || th > 3)
                Refuse("bad Huffman table class or number");
            // The codes of each length must fit in the code space left by
            // the shorter ones, and there are at most 256 symbols.
            std::size_t symbols = 0;
            std::uint32_t space = 1;
            for (int i = 0; i < 16; ++i) {
                const std::uint32_t count = d_[pos_ + 1 + std::size_t(i)];
                space <<= 1;
                if (count > space)
                    Refuse("bad Huffman code lengths");
                space -= count;
                symbols += count;
            }
            if (symbols > 256)
                Refuse("Huffman table holds more than 256 symbols");
            if (left - 17 < symbols)
                Refuse("Huffman table cut short");
            (tc == 0 ? dc_ : ac_)[th] = true;
            pos_ += 17 + symbols;
            left -= 17 + symbols;
        }
    }

    void QuantTables()
    {
        std::size_t left = Length(2, 0xFFFF, "bad quantization table length");
        while (left > 0) {
            const int pq = d_[pos_] >> 4, tq = d_[pos_] & 15;
            if (pq > 1 || tq > 3)
                Refuse("bad quantization table precision or number");
            const std::size_t size = pq ? 129 : 65;
            if (left < size)
                Refuse("quantization table cut short");
            pos_ += size;
            left -= size;
        }
    }

    void Frame(int m)
    {
        progressive_ = m == 0xC2;
        const std::size_t left = Length(11, 8 + 3 * 4, "bad frame header length");
        const std::uint8_t *f = d_ + pos_;
        if (f[0] != 8)
            Refuse("only 8-bit samples are supported");
        const int height = f[1] << 8 | f[2], width = f[3] << 8 | f[4];
        if (height == 0 || width == 0)
            Refuse("zero width or height");
        components_ = f[5];
        if (components_ != 1 && components_ != 3 && components_ != 4)
            Refuse("bad component count");
        if (left != 6 + 3 * std::size_t(components_))
            Refuse("bad frame header length");
        int hMax = 1, vMax = 1;
        for (int i = 0; i < components_; ++i) {
            const std::uint8_t *c = f + 6 + 3 * i;
            ids_[i] = c[0];
            const int h = c[1] >> 4, v = c[1] & 15;
            if (h < 1 || h > 4 || v < 1 || v > 4)
                Refuse("bad sampling factors");
            if (c[2] > 3)
                Refuse("bad quantization table number");
            hMax = std::max(hMax, h);
            vMax = std::max(vMax, v);
        }
        // Whole units of hMax x vMax blocks cover the picture; each
        // component's plane is h x v blocks of each unit.
        const std::uint64_t unitsAcross = (std::uint64_t(width) + 8 * hMax - 1) / (8 * hMax);
        const std::uint64_t unitsDown = (std::uint64_t(height) + 8 * vMax - 1) / (8 * vMax);
        for (int i = 0; i < components_; ++i) {
            const int h = f[6 + 3 * i + 1] >> 4, v = f[6 + 3 * i + 1] & 15;
            if (hMax % h != 0 || vMax % v != 0)
                Refuse("bad sampling factors");
            const std::uint64_t across = (std::uint64_t(width) * h + hMax - 1) / hMax;
            const std::uint64_t down = (std::uint64_t(height) * v + vMax - 1) / vMax;
            frameBlocks_ = std::max(frameBlocks_, ((across + 7) / 8) * ((down + 7) / 8));
            planeSamples_ += unitsAcross * 8 * std::uint64_t(h) * unitsDown * 8 * std::uint64_t(v);
        }
        pos_ += left;
    }

    void Scan()
    {
        if (n_ - pos_ < 3)
            Refuse("scan header cut short");
        const int count = d_[pos_ + 2];
        if (count < 1 || count > 4 || count > components_)
            Refuse("bad scan component count");
        Length(6 + 2 * std::size_t(count), 6 + 2 * std::size_t(count), "bad scan header length");
        const std::uint8_t *s = d_ + pos_ + 1;
        const std::uint8_t *tail = s + 2 * count;
        const int ss = tail[0], se = tail[1], ah = tail[2] >> 4, al = tail[2] & 15;
        if (progressive_) {
            if (ss > 63 || se > 63 || ss > se || ah > 13 || al > 13)
                Refuse("bad spectral selection or approximation");
            // A DC scan takes one component at a time after the first, an AC scan one.
            if (ss != 0 && count != 1)
                Refuse("bad scan component count");
        } else if (ss != 0 || ah != 0 || al != 0) {
            Refuse("bad spectral selection or approximation");
        }
        // Which tables the scan decodes with: DC for a baseline scan and a
        // first DC scan, AC for a baseline scan and every AC scan.
        const bool needDc = !progressive_ || (ss == 0 && ah == 0);
        const bool needAc = !progressive_ || ss != 0;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t id = s[2 * i];
            int component = -1;
            for (int k = 0; k < components_ && component < 0; ++k)
                if (ids_[k] == id)
                    component = k;
            if (component < 0)
                Refuse("scan names an unknown component");
            Coded(component, ss, se, ah, al);
            const int td = s[2 * i + 1] >> 4, ta = s[2 * i + 1] & 15;
            if (td > 3 || ta > 3)
                Refuse("bad Huffman table number");
            if ((needDc && !dc_[td]) || (needAc && !ac_[ta]))
                Refuse("scan uses an undefined Huffman table");
        }
        pos_ += 2 * std::size_t(count) + 4;
    }

    // Records what a scan codes of a component; refuses it coded before.
    void Coded(int Component, int Ss, int Se, int Ah, int Al)
    {
        if (!progressive_) {
            if (scanned_[Component])
                Refuse("a component is coded by two scans");
            scanned_[Component] = true;
            return;
        }
        for (int k = Ss; k <= Se; ++k) {
            int &lowest = bits_[Component][k];
            if (Ah == 0 ? lowest != -1 : (lowest != Ah || Al != Ah - 1))
                Refuse("a scan codes coefficient bits coded before or out of order");
            lowest = Al;
        }
    }

    // Entropy-coded data runs to the next marker other than a stuffed zero
    // byte or a restart marker.
    void SkipEntropyData()
    {
        const std::size_t start = pos_;
        struct Count {
            TJpegSegments &s;
            std::size_t start;
            ~Count() { s.entropyBytes_ += s.pos_ - start; }
        } count{*this, start};
        while (pos_ < n_) {
            if (d_[pos_] != 0xFF) {
                ++pos_;
                continue;
            }
            std::size_t p = pos_;
            while (p < n_ && d_[p] == 0xFF)
                ++p;
            if (p >= n_ || (d_[p] != 0 && (d_[p] < 0xD0 || d_[p] > 0xD7))) {
                pos_ = p - 1; // on the 0xFF before the marker code
                return;
            }
            pos_ = p + 1;
        }
    }
};
} // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const { return bitmap_ ? bitmap_->Width() : 0; }
int TJPEGImage::Height() const { return bitmap_ ? bitmap_->Height() : 0; }

std::unique_ptr<TBitmap> TJPEGImage::Decode(const std::uint8_t *data, std::size_t size, bool grayscale)
{
    if (!data || size == 0 || size > std::size_t(INT_MAX))
        throw EInvalidGraphic("JPEG image is not valid: no data");
    TJpegSegments segments(data, size);
    segments.Check();
    const int len = int(size);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp))
        throw EInvalidGraphic(String("JPEG image is not valid: ") + stbi_failure_reason());
    const int channels = grayscale ? 1 : 3;
    // What decoding takes at once: the decoder's planes, the pixels it hands
    // out and the bitmap they are copied into.
    const std::uint64_t area = std::uint64_t(w) * std::uint64_t(h);
    const std::uint64_t working = segments.PlaneSamples() + area * std::uint64_t(channels) + area * 4;
    if (w <= 0 || h <= 0 || w > MaxBitmapDimension || h > MaxBitmapDimension || working > MaxBitmapBytes)
        throw EInvalidGraphic("JPEG image is too large");
    TDecodeBudget::Charge(area + segments.PlaneSamples(), "JPEG image");
    auto bitmap = std::make_unique<TBitmap>(w, h, pf24bit);
    TRecentJpegs &recent = TRecentJpegs::Instance();
    if (recent.Fill(data, size, grayscale, *bitmap))
        return bitmap;
    StbPixels pixels{stbi_load_from_memory(data, len, &w, &h, &comp, channels)};
    if (!pixels.data)
        throw EInvalidGraphic(String("JPEG image is not valid: ") + stbi_failure_reason());
    if (w != bitmap->Width() || h != bitmap->Height())
        bitmap = std::make_unique<TBitmap>(w, h, pf24bit);
    for (int y = 0; y < h; ++y) {
        const unsigned char *s = pixels.data + std::size_t(y) * std::size_t(w) * std::size_t(channels);
        auto *d = static_cast<std::uint8_t *>(bitmap->ScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (channels == 1) {
                d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = s[x];
            } else {
                d[3 * x] = s[3 * x + 2];
                d[3 * x + 1] = s[3 * x + 1];
                d[3 * x + 2] = s[3 * x];
            }
        }
    }
    recent.Keep(data, size, grayscale, *bitmap);
    return bitmap;
}

void TJPEGImage::LoadFromBytes(const std::uint8_t *Data, std::size_t Size)
{
    std::unique_ptr<TBitmap> bitmap = Decode(Data, Size, grayscale_);
    bytes_ = std::make_shared<const std::vector<std::uint8_t>>(Data, Data + Size);
    bitmap_ = std::move(bitmap);
    Changed();
}

void TJPEGImage::SetGrayscale(bool Value)
{
    if (Value == grayscale_)
        return;
    if (bytes_ && !bytes_->empty())
        bitmap_ = Decode(bytes_->data(), bytes_->size(), Value);
    grayscale_ = Value;
    Changed();
}

void TJPEGImage::Assign(TPersistent *Source)
{
    if (Source == this)
        return;
    if (!Source) {
        bytes_.reset();
        bitmap_.reset();
        Changed();
        return;
    }
    if (auto *j = dynamic_cast<TJPEGImage *>(Source)) {
        bytes_ = j->bytes_;
        grayscale_ = j->grayscale_;
        bitmap_ = j->bitmap_;
        SetTransparent(j->Transparent());
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::Draw(TCanvas *ACanvas, const TRect &Rect)
{
    if (bitmap_ && ACanvas)
        ACanvas->StretchDraw(Rect, bitmap_.get());
}

void TJPEGImage::AssignTo(TPersistent *Dest)
{
    if (auto *b = dynamic_cast<TBitmap *>(Dest)) {
        if (bitmap_)
            b->Assign(bitmap_.get());
        else
            b->Assign(nullptr);
        return;
    }
    TGraphic::AssignTo(Dest);
}
