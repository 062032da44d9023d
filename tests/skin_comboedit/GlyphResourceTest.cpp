// The library's resources reach a program that embeds them: the five
// default glyphs of the edit buttons, each three frames wide and a picture
// over its mask.
#include <windows.h>
#include <gtest/gtest.h>

namespace {

struct GlyphResource {
    const char *Name;
    int Width;
};

TEST(GlyphResources, EachDefaultGlyphIsThreeFramesOverItsMask)
{
    const GlyphResource cases[] = {{"SF", 60}, {"SR", 60}, {"SD", 48}, {"SE", 54}, {"SC", 57}};
    for (const GlyphResource &c : cases) {
        SCOPED_TRACE(c.Name);
        HBITMAP bmp = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), c.Name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bmp, nullptr);
        BITMAP info{};
        GetObjectA(bmp, sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, c.Width);
        EXPECT_EQ(info.bmHeight, 34);
        EXPECT_EQ(info.bmBitsPixel, 24);
        DeleteObject(bmp);
    }
}

} // namespace
