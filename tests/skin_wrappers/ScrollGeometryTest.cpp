// The one geometry of a skinned bar, alone: thumb size and place for chosen
// scroll information (nMin other than 0 among them), the part under each
// point, and the position a dragged thumb stands for.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include "ekSBUtils.h"

namespace {

SCROLLINFO Info(int Min, int Max, UINT Page, int Pos)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    si.nMin = Min;
    si.nMax = Max;
    si.nPage = Page;
    si.nPos = Pos;
    return si;
}

} // namespace

// A 400-pixel bar with 17-pixel arrows: a track of 366 pixels.
TEST(ScrollGeometry, ThumbSizeAndPlace)
{
    struct Case {
        const char *name;
        SCROLLINFO si;
        int size; // 0: no thumb
        int pos;  // offset of the thumb along the bar
    };
    const Case cases[] = {
        {"top", Info(0, 99, 10, 0), 36, 17},
        {"bottom", Info(0, 99, 10, 90), 36, 347},
        {"middle, nMin 100", Info(100, 199, 10, 145), 36, 182},
        {"bottom, nMin 100", Info(100, 199, 10, 190), 36, 347},
        {"top, negative nMin", Info(-50, 49, 10, -50), 36, 17},
        {"bottom, negative nMin", Info(-50, 49, 10, 40), 36, 347},
        {"small thumb raised to 10", Info(0, 9999, 1, 0), 10, 17},
        {"small thumb at the end", Info(0, 9999, 1, 9999), 10, 373},
        {"no page: an arrow long", Info(0, 99, 0, 99), 17, 366},
        {"position beyond the range stays on the track", Info(0, 99, 10, 500), 36, 347},
        {"position before nMin stays on the track", Info(100, 199, 10, 0), 36, 17},
        {"page covers everything: no thumb", Info(0, 9, 10, 0), 0, 0},
        {"empty range: no thumb", Info(5, 4, 1, 5), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TekBarGeometry g = Ek_BarGeometry(400, 17, c.si, 10);
        EXPECT_FALSE(g.Short);
        EXPECT_EQ(g.Btn, 17);
        EXPECT_EQ(g.ThumbSize, c.size);
        if (c.size) {
            EXPECT_EQ(g.ThumbPos, c.pos);
        }
        EXPECT_LE(g.ThumbPos + g.ThumbSize, g.TrackEnd());
    }
}

// What is drawn is what is hit: arrows, the channel on both sides of the
// thumb and the thumb, for the same geometry.
TEST(ScrollGeometry, PartsFollowTheThumb)
{
    const TekBarGeometry g = Ek_BarGeometry(400, 17, Info(100, 199, 10, 145), 10);
    ASSERT_EQ(g.ThumbPos, 182);
    struct Case {
        int at;
        int part;
    };
    const Case cases[] = {
        {-1, ekPartNone},         {0, ekPartFirstArrow},  {16, ekPartFirstArrow}, {17, ekPartPageBefore},
        {181, ekPartPageBefore},  {182, ekPartThumb},     {217, ekPartThumb},     {218, ekPartPageAfter},
        {382, ekPartPageAfter},   {383, ekPartSecondArrow}, {399, ekPartSecondArrow}, {400, ekPartNone},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Ek_BarPart(g, c.at), c.part) << "at " << c.at;

    // Without a thumb the channel is not a part.
    const TekBarGeometry full = Ek_BarGeometry(400, 17, Info(0, 9, 10, 0), 10);
    EXPECT_EQ(Ek_BarPart(full, 200), ekPartNone);
    EXPECT_EQ(Ek_BarPart(full, 390), ekPartSecondArrow);
}

// A bar shorter than two arrows: two half-length arrows that split it at
// the middle, no channel and no thumb.
TEST(ScrollGeometry, ShortBarIsTwoHalfArrows)
{
    for (int length : {30, 31, 34}) {
        SCOPED_TRACE(length);
        const TekBarGeometry g = Ek_BarGeometry(length, 17, Info(0, 99, 10, 50), 10);
        EXPECT_TRUE(g.Short);
        EXPECT_EQ(g.ThumbSize, 0);
        for (int p = 0; p < length; ++p)
            EXPECT_EQ(Ek_BarPart(g, p), p < length / 2 ? ekPartFirstArrow : ekPartSecondArrow) << "at " << p;
    }
}

// A thumb dragged to a place stands for the position that puts it there,
// nMin included, and the ends of the track are the ends of the range.
TEST(ScrollGeometry, DraggedThumbPositionCountsFromNMin)
{
    struct Case {
        const char *name;
        SCROLLINFO si;
    };
    const Case cases[] = {
        {"nMin 0", Info(0, 99, 10, 0)},
        {"nMin 100", Info(100, 199, 10, 100)},
        {"negative nMin", Info(-50, 49, 10, 0)},
        {"no page", Info(20, 119, 0, 20)},
        {"more positions than pixels", Info(1000, 100999, 100, 1000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SCROLLINFO si = c.si;
        const int last = si.nMax - std::max<int>(si.nPage, 1) + 1;
        const TekBarGeometry g = Ek_BarGeometry(400, 17, si, 10);
        ASSERT_GT(g.ThumbSize, 0);
        EXPECT_EQ(Ek_BarDragPos(g, si, g.TrackStart()), si.nMin);
        EXPECT_EQ(Ek_BarDragPos(g, si, g.TrackEnd() - g.ThumbSize), last);
        // Beyond the ends: clamped.
        EXPECT_EQ(Ek_BarDragPos(g, si, -100), si.nMin);
        EXPECT_EQ(Ek_BarDragPos(g, si, 1000), last);
        // The position dragged to draws the thumb where it was dropped: to the
        // pixel where a pixel stands for several positions, else within the
        // pixels of one position.
        const int travel = g.TrackEnd() - g.TrackStart() - g.ThumbSize;
        const int span = last - si.nMin;
        const int slack = span >= travel ? 0 : (travel + span - 1) / span;
        for (int p = g.TrackStart(); p <= g.TrackEnd() - g.ThumbSize; p += 7) {
            si.nPos = Ek_BarDragPos(g, c.si, p);
            const TekBarGeometry back = Ek_BarGeometry(400, 17, si, 10);
            EXPECT_LE(std::abs(back.ThumbPos - p), slack) << "dragged to " << p << ", position " << si.nPos;
        }
    }
}

TEST(ScrollGeometry, ActiveScrollInformation)
{
    EXPECT_TRUE(Ek_IsScrollInfoActive(Info(0, 99, 10, 0)));
    EXPECT_TRUE(Ek_IsScrollInfoActive(Info(-10, 5, 0, 0)));
    EXPECT_FALSE(Ek_IsScrollInfoActive(Info(0, 99, 100, 0)));  // page beyond the range
    EXPECT_FALSE(Ek_IsScrollInfoActive(Info(10, 10, 0, 10)));  // nMax = nMin
    EXPECT_FALSE(Ek_IsScrollInfoActive(Info(-10, 0, 1, 0)));   // nMax 0
    EXPECT_FALSE(Ek_IsScrollInfoActive(Info(0, -5, 1, 0)));    // nMax below nMin
}
