// Fonts, bitmaps and pictures as nested properties of a component read from a
// form description.
#include <gtest/gtest.h>
#include <cstdio>
#include "Classes.h"
#include "FormReader.h"
#include "Graphics.h"
#include "TypInfo.h"

namespace {
// Each setter hands its value to Assign on an object the holder already owns, so the caller keeps
// what it passed in. The three objects live as long as the holder, and no getter returns null.
class TGlyphHolder : public TComponent {
public:
    DECLARE_CLASSNAME(TGlyphHolder)
    using TComponent::TComponent;
    TFont *Font() const { return font_.get(); }
    void SetFont(TFont *Value) { font_->Assign(Value); }
    TBitmap *Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap *Value) { glyph_->Assign(Value); }
    TPicture *Picture() const { return picture_.get(); }
    void SetPicture(TPicture *Value) { picture_->Assign(Value); }

private:
    std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
    std::unique_ptr<TBitmap> glyph_ = std::make_unique<TBitmap>();
    std::unique_ptr<TPicture> picture_ = std::make_unique<TPicture>();
};

const auto registeredHolder = RegisterClassInfo<TGlyphHolder, TComponent>("TGlyphHolder")
    .Object("Font", &TGlyphHolder::Font, &TGlyphHolder::SetFont)
    .Object("Glyph", &TGlyphHolder::Glyph, &TGlyphHolder::SetGlyph)
    .Object("Picture", &TGlyphHolder::Picture, &TGlyphHolder::SetPicture);

// The hex text of a form's binary value for a 2x1 pf24bit bitmap.
String BitmapHex(TBitmap &bmp)
{
    // Goes through the published property, so the bytes are in the same layout that ReadBinary
    // will take back from the form text.
    TMemoryStream data;
    GetPropInfo(&bmp, "Data")->WriteBinary(&bmp, &data);
    String hex;
    const auto *bytes = static_cast<const unsigned char *>(data.Memory());
    for (std::int64_t i = 0; i < data.Size(); ++i) {
        // Two digits and the terminating null. The fixed width matters: a byte 0x0A must give
        // "0A", or the digits would no longer pair up into bytes.
        char two[3];
        std::snprintf(two, sizeof(two), "%02X", bytes[i]);
        hex += two;
    }
    return hex;
}
} // namespace

TEST(PublishedGraphics, FontAndBitmapReadFromAFormDescription)
{
    TBitmap source;
    source.SetPixelFormat(pf24bit);
    source.SetSize(2, 1);
    auto *row = static_cast<unsigned char *>(source.ScanLine(0));
    row[0] = 0x10; row[1] = 0x20; row[2] = 0x30; // B, G, R of the left pixel

    TGlyphHolder holder(nullptr);
    ReadComponentText(&holder,
                      "object Holder: TGlyphHolder\n"
                      "  Font.Charset = DEFAULT_CHARSET\n"
                      "  Font.Color = clBtnFace\n"
                      "  Font.Height = -11\n"
                      "  Font.Name = 'Tahoma'\n"
                      "  Font.Style = [fsBold, fsUnderline]\n"
                      "  Glyph.Data = {" + BitmapHex(source) + "}\n"
                      "end\n");
    EXPECT_EQ(holder.Font()->Name(), "Tahoma");
    EXPECT_EQ(holder.Font()->Height(), -11);
    EXPECT_EQ(holder.Font()->Color(), clBtnFace);
    EXPECT_EQ(holder.Font()->Charset(), DEFAULT_CHARSET);
    EXPECT_TRUE(holder.Font()->Style().Contains(fsBold));
    EXPECT_TRUE(holder.Font()->Style().Contains(fsUnderline));
    EXPECT_FALSE(holder.Font()->Style().Contains(fsItalic));
    // These are assertions because the pixel read below needs a bitmap that really has a pixel at
    // 0, 0.
    ASSERT_EQ(holder.Glyph()->Width(), 2);
    ASSERT_EQ(holder.Glyph()->Height(), 1);
    // TColor keeps blue in the high byte and red in the low one, so the row bytes 10 20 30 (B, G,
    // R) come out as 0x102030.
    EXPECT_EQ(holder.Glyph()->Canvas()->Pixels(0, 0), static_cast<TColor>(0x102030));
}

TEST(PublishedGraphics, PictureDataNamesItsKindAndRoundTrips)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(3, 2);
    TPicture picture;
    picture.SetGraphic(&bmp);

    TMemoryStream data;
    GetPropInfo(&picture, "Data")->WriteBinary(&picture, &data);
    // Writing leaves the position at the end of the stream, so it is moved back before the same
    // stream is read.
    data.SetPosition(0);
    TPicture copy;
    GetPropInfo(&copy, "Data")->ReadBinary(&copy, &data);
    ASSERT_NE(copy.Graphic(), nullptr);
    // The copy started without a graphic, so only the data could have told it which class to
    // create.
    EXPECT_EQ(copy.Graphic()->ClassName(), "TBitmap");
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Height(), 2);
}

TEST(PublishedGraphics, GraphicDataLongerThanTheStreamIsRefused)
{
    // A count of 0x7FFFFFFF followed by three bytes.
    const unsigned char bytes[] = {0xFF, 0xFF, 0xFF, 0x7F, 'B', 'M', 0};
    TMemoryStream data;
    data.WriteBuffer(bytes, sizeof(bytes));
    data.SetPosition(0);
    TBitmap bmp;
    EXPECT_THROW(GetPropInfo(&bmp, "Data")->ReadBinary(&bmp, &data), EInvalidGraphic);
    EXPECT_TRUE(bmp.Empty());
}

TEST(PublishedGraphics, EmptyGraphicDataIsNotStoredAndReadsAsEmpty)
{
    TBitmap empty;
    const TPropInfo *data = GetPropInfo(&empty, "Data");
    EXPECT_FALSE(data->IsStored(&empty));

    const unsigned char zeroCount[] = {0, 0, 0, 0};
    TMemoryStream stream;
    stream.WriteBuffer(zeroCount, sizeof(zeroCount));
    stream.SetPosition(0);
    TBitmap bmp;
    // Given a size first, so that being empty afterwards proves the zero count cleared the bitmap.
    bmp.SetSize(4, 4);
    data->ReadBinary(&bmp, &stream);
    EXPECT_TRUE(bmp.Empty());
}
