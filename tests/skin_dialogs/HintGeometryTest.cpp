// Where a hint goes and the shapes it is made of, checked alone.
#include <gtest/gtest.h>
#include <cmath>
#include <ostream>

#include "sHintManager.h"

// Checks the plain arithmetic behind a hint against hand-worked numbers, with no window made and
// nothing painted. A parameterised table feeds PlaceHint, which yields the hint's bounds and the
// corner that ends up at the hint point. The shape tests take such a corner code further: it
// decides where the tail tip lies and which side of the body is left free, and body and tip
// together then shape the tail or the bubbles. The remaining tests cover shadow greys and fade-in
// alphas. The tests share no changing state, just a constant desktop rectangle.
void PrintTo(const TRect &R, std::ostream *Os);

namespace {

const TRect Desktop(0, 0, 1280, 1024);

// Default is the hint corner wanted at P, Position the corner found there after any flip. With
// mpRightBottom at (500, 500), a 100 by 40 hint covers (400, 460) to (500, 500).
struct PlacementCase {
    const char *Name;
    TPoint P;
    TsMousePosition Default;
    TRect Desktop;
    TRect Bounds;
    TsMousePosition Position;
};

class PlaceHintTest : public ::testing::TestWithParam<PlacementCase> {};

// The two axes flip independently. From (1250, 500) with mpLeftTop the right side would reach
// 1350, past 1280, so the hint runs back to 1150 and reports mpRightTop. Ending exactly on the
// edge still fits: 1180 + 100 = 1280 stays put.
TEST_P(PlaceHintTest, FlipsAwayFromEachDesktopEdge)
{
    const PlacementCase &C = GetParam();
    const TsHintPlacement Got = PlaceHint(C.P, 100, 40, C.Default, C.Desktop);
    EXPECT_EQ(Got.Bounds, C.Bounds);
    EXPECT_EQ(Got.Position, C.Position);
}

// Name becomes the suffix of the test's name, so googletest needs it unique within the table and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Edges, PlaceHintTest,
    ::testing::Values(
        PlacementCase{"Middle", {500, 500}, mpLeftTop, Desktop, {500, 500, 600, 540}, mpLeftTop},
        PlacementCase{"MiddleRightBottom", {500, 500}, mpRightBottom, Desktop, {400, 460, 500, 500}, mpRightBottom},
        PlacementCase{"NearRightEdge", {1250, 500}, mpLeftTop, Desktop, {1150, 500, 1250, 540}, mpRightTop},
        PlacementCase{"NearBottomEdge", {500, 1000}, mpLeftTop, Desktop, {500, 960, 600, 1000}, mpLeftBottom},
        PlacementCase{"BottomRightCorner", {1250, 1000}, mpLeftTop, Desktop, {1150, 960, 1250, 1000},
                      mpRightBottom},
        PlacementCase{"TopLeftCorner", {10, 10}, mpRightBottom, Desktop, {10, 10, 110, 50}, mpLeftTop},
        PlacementCase{"NearTopEdge", {500, 20}, mpLeftBottom, Desktop, {500, 20, 600, 60}, mpLeftTop},
        PlacementCase{"NearLeftEdge", {30, 500}, mpRightTop, Desktop, {30, 500, 130, 540}, mpLeftTop},
        PlacementCase{"FitsExactly", {1180, 984}, mpLeftTop, Desktop, {1180, 984, 1280, 1024}, mpLeftTop},
        PlacementCase{"AtTheOrigin", {0, 0}, mpLeftTop, Desktop, {0, 0, 100, 40}, mpLeftTop},
        // A second monitor left of the first: its left edge is negative.
        PlacementCase{"VirtualScreenLeftEdge", {-1270, 500}, mpRightTop, TRect(-1280, 0, 1280, 1024),
                      {-1270, 500, -1170, 540}, mpLeftTop},
        PlacementCase{"VirtualScreenRightEdge", {1250, 500}, mpLeftTop, TRect(-1280, 0, 1280, 1024),
                      {1150, 500, 1250, 540}, mpRightTop}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST(HintShapeTest, TheTailTipSitsThreePixelsInsideTheCornerAtThePoint)
{
    // The inset is measured from the window size, not from the body: 200 - 3 = 197 and 80 - 3 = 77
    // on the far sides.
    EXPECT_EQ(ArrowPosition(200, 80, mpLeftTop), TPoint(3, 3));
    EXPECT_EQ(ArrowPosition(200, 80, mpLeftBottom), TPoint(3, 77));
    EXPECT_EQ(ArrowPosition(200, 80, mpRightTop), TPoint(197, 3));
    EXPECT_EQ(ArrowPosition(200, 80, mpRightBottom), TPoint(197, 77));
}

TEST(HintShapeTest, TheBodyLeavesRoomForTheShadowAndTheTail)
{
    // The shadow falls to the right and below, so its offset comes off those two sides while the
    // body keeps its origin: 200 - 10 = 190, 80 - 10 = 70.
    EXPECT_EQ(PlainMainRect(200, 80, 10), TRect(0, 0, 190, 70));
    EXPECT_EQ(PlainMainRect(200, 80, 0), TRect(0, 0, 200, 80));
    // Tail above when the hint lies below the point, below otherwise.
    EXPECT_EQ(TailedMainRect(200, 80, 7, 24, mpLeftTop), TRect(0, 24, 193, 73));
    EXPECT_EQ(TailedMainRect(200, 80, 7, 24, mpRightTop), TRect(0, 24, 193, 73));
    // The tail strip now comes off the bottom as well: 80 - 7 - 24 = 49. Left or right in the
    // corner code makes no difference to the body.
    EXPECT_EQ(TailedMainRect(200, 80, 7, 24, mpLeftBottom), TRect(0, 0, 193, 49));
    EXPECT_EQ(TailedMainRect(200, 80, 7, 24, mpRightBottom), TRect(0, 0, 193, 49));
}

TEST(HintShapeTest, TheTailRunsFromTheBodysMiddleToTheTip)
{
    // The middle of this body is (80, 49), and the tail's base reaches 20 pixels to either side of
    // it, from 60 to 100.
    const TRect Body(0, 24, 160, 74);
    const auto Above = TailTriangle(Body, TPoint(3, 3), true, 0);
    EXPECT_EQ(Above[0], TPoint(60, 49));
    EXPECT_EQ(Above[1], TPoint(100, 49));
    EXPECT_EQ(Above[2], TPoint(3, 3));
    const TRect Low(0, 0, 160, 50);
    // The order of the points depends on the side: a tail above lists its base first, a tail below
    // starts with the tip.
    const auto Below = TailTriangle(Low, TPoint(157, 77), false, 0);
    EXPECT_EQ(Below[0], TPoint(157, 77));
    EXPECT_EQ(Below[1], TPoint(60, 25));
    EXPECT_EQ(Below[2], TPoint(100, 25));
    // Inner shadow passes: narrower base, tip pulled toward the body.
    const auto Inner = TailTriangle(Low, TPoint(157, 77), false, 3);
    // An inset of 3 moves the tip by 3 on both axes and each end of the base 3 inward, 60 to 63
    // and 100 to 97.
    EXPECT_EQ(Inner[0], TPoint(154, 74));
    EXPECT_EQ(Inner[1], TPoint(63, 25));
    EXPECT_EQ(Inner[2], TPoint(97, 25));
    // A pass wider than the base collapses it to a point, never inverts it.
    const auto Collapsed = TailTriangle(Low, TPoint(3, 77), false, 40);
    // Half the base is 20, so an inset of 40 would otherwise swap the two ends.
    EXPECT_EQ(Collapsed[1], Collapsed[2]);
}

TEST(HintShapeTest, EllipseGrowthPassesThroughTheCornersOfASquare)
{
    // The growth is the total added to each axis, half of it on either side: 100 * (sqrt(2) - 1) =
    // 41.4, cut to 41. The rounding is why the ellipse equation below is checked with a tolerance.
    const TSize G = EllipseGrowth(100, 100);
    EXPECT_EQ(G, TSize(41, 41));
    // The corner (50, 50) of the box lies on the grown ellipse.
    const double A = (100 + G.cx) / 2.0, B = (100 + G.cy) / 2.0;
    EXPECT_NEAR(50 * 50 / (A * A) + 50 * 50 / (B * B), 1.0, 0.02);
    // A box with one empty side has no ellipse to fit, so neither axis grows.
    EXPECT_EQ(EllipseGrowth(0, 40), TSize(0, 0));
    EXPECT_EQ(EllipseGrowth(40, 0), TSize(0, 0));
}

// The bubbles shrink and walk from the body toward the corner at the hint
// point, and stay inside the window.
TEST(HintShapeTest, BalloonBubblesWalkTowardTheTipInsideTheWindow)
{
    const int W = 300, H = 130, Shadow = 8, ExOffset = 18;
    for (TsMousePosition Code : {mpLeftTop, mpLeftBottom, mpRightTop, mpRightBottom}) {
        SCOPED_TRACE(Code);
        const TRect M = TailedMainRect(W, H, Shadow, ExOffset, Code);
        const auto Bubbles = BalloonBubbles(M, W, H, Code, Shadow, 0);
        ASSERT_EQ(Bubbles.size(), 5u);
        const TPoint Tip = ArrowPosition(W, H, Code);
        // Start values that the first bubble must beat: any real distance is below 1e9, and the
        // bubble has to be narrower than the window.
        double Last = 1e9;
        int LastSize = W;
        for (std::size_t K = 0; K < Bubbles.size(); ++K) {
            const TRect &B = Bubbles[K];
            EXPECT_EQ(B.Width(), B.Height());
            EXPECT_LT(B.Width(), LastSize);
            EXPECT_GE(B.Width(), 5);
            LastSize = B.Width();
            EXPECT_GE(B.Left, 0);
            EXPECT_GE(B.Top, 0);
            // Right and bottom may pass the window size by one pixel.
            EXPECT_LE(B.Right, W + 1);
            EXPECT_LE(B.Bottom, H + 1);
            const double Cx = (B.Left + B.Right) / 2.0, Cy = (B.Top + B.Bottom) / 2.0;
            const double D = std::hypot(Cx - Tip.X, Cy - Tip.Y);
            EXPECT_LT(D, Last);
            Last = D;
        }
    }
}

TEST(HintShapeTest, InnerBubblePassesShrinkAndVanish)
{
    // The body TailedMainRect gives for a 300 by 130 window with shadow 8 and tail 18 at
    // mpLeftTop: 300 - 8 = 292, 130 - 8 = 122.
    const TRect M(0, 18, 292, 122);
    const auto Outer = BalloonBubbles(M, 300, 130, mpLeftTop, 8, 0);
    const auto Inner = BalloonBubbles(M, 300, 130, mpLeftTop, 8, 3);
    const auto Deep = BalloonBubbles(M, 300, 130, mpLeftTop, 8, 6);
    ASSERT_EQ(Outer.size(), 5u);
    ASSERT_EQ(Inner.size(), 5u);
    for (std::size_t K = 0; K < Inner.size(); ++K)
        EXPECT_EQ(Inner[K], TRect(Outer[K].Left + 3, Outer[K].Top + 3, Outer[K].Right - 3, Outer[K].Bottom - 3));
    // Bubbles of 12 pixels or less vanish at an inset of 6.
    std::size_t Larger = 0;
    // The size compared is the width less one, so a bubble 13 wide counts as 12 and is gone once 6
    // is taken from both sides.
    for (const TRect &B : Outer)
        Larger += B.Width() - 1 > 12;
    EXPECT_LT(Larger, Outer.size());
    EXPECT_EQ(Deep.size(), Larger);
}

TEST(HintShadeTest, SoftPassesStepFromNearWhiteToTheCoreGrey)
{
    // 76 % of the background through the core: 193 of 255.
    EXPECT_EQ(SoftPassGrey(3, 3, 76, 255), 193);
    // Four passes, 0 to 3, share the way from 255 down to 193: the first covers a quarter of it,
    // 255 - 62 / 4 = 239.5, cut to 239.
    EXPECT_EQ(SoftPassGrey(0, 3, 76, 255), 239);
    int Last = 256;
    for (int I = 0; I <= 3; ++I) {
        const int G = SoftPassGrey(I, 3, 76, 255);
        EXPECT_LT(G, Last);
        Last = G;
    }
    // One pass (no blur) is the core grey; the balloon's scale is 256.
    EXPECT_EQ(SoftPassGrey(0, 0, 70, 256), 179);
    EXPECT_EQ(SoftPassGrey(0, 0, 0, 256), 0);
    // Percentages over 100 are held at 255, since 150 % of 256 would not fit a grey byte.
    EXPECT_EQ(SoftPassGrey(0, 0, 150, 256), 255);
}

TEST(HintShadeTest, OverASnapshotOnlyAVeryTransparentShapeLetsTheScreenThrough)
{
    // Up to 50 % the result stays black, then it climbs evenly to white: (60 - 50) * 255 / 50 =
    // 51. Negative input counts as 0.
    EXPECT_EQ(SnapshotShapeGrey(0), 0);
    EXPECT_EQ(SnapshotShapeGrey(50), 0);
    EXPECT_EQ(SnapshotShapeGrey(60), 51);
    EXPECT_EQ(SnapshotShapeGrey(100), 255);
    EXPECT_EQ(SnapshotShapeGrey(-20), 0);
}

TEST(HintFadeTest, TheFadeInRisesInThirtyOneStepsToTheHintsAlpha)
{
    // Transparency is turned round into opacity: 255 * (100 - 20) / 100 = 204. Input outside 0 to
    // 100 is held at the nearer end.
    EXPECT_EQ(HintAlpha(20), 204);
    EXPECT_EQ(HintAlpha(0), 255);
    EXPECT_EQ(HintAlpha(100), 0);
    EXPECT_EQ(HintAlpha(-5), 255);
    EXPECT_EQ(HintAlpha(140), 0);
    const auto Alphas = FadeInAlphas(20);
    // Thirty-one steps need 32 values, because the starting 0 is in the list too.
    ASSERT_EQ(Alphas.size(), 32u);
    EXPECT_EQ(Alphas.front(), 0);
    EXPECT_EQ(Alphas.back(), 204);
    EXPECT_EQ(Alphas[1], 7); // 204 / 31 = 6.58
    for (std::size_t I = 1; I < Alphas.size(); ++I)
        EXPECT_GE(Alphas[I], Alphas[I - 1]);
    EXPECT_EQ(FadeInAlphas(0).back(), 255);
}

} // namespace
