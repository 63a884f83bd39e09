#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "parent_area/parent_view_fitting.h"

namespace {

TEST(ParentViewFittingTest, ReferenceWidthFollowsTheScreensShape) {
  const struct {
    float width, height, reference;
    bool tablet;
  } cases[] = {
      {1080, 2340, 393, false}, {1536, 2048, 820, true}, {2340, 1080, 932, false},
      {2048, 1536, 1180, true}, {1600, 900, 932, false}, {1000, 1000, 1180, true},
      {2400, 1000, 932, false},
  };
  for (auto c : cases) {
    float reference = ParentViewFitting::ReferenceWidth(c.width, c.height);
    EXPECT_EQ(reference, c.reference) << c.width << "x" << c.height;
    EXPECT_EQ(ParentViewFitting::IsTablet(reference), c.tablet) << c.width << "x" << c.height;
  }
  EXPECT_NEAR(1080 / ParentViewFitting::ReferenceWidth(1080, 2340), 2.748f, 0.001f);
}

TEST(ParentViewFittingTest, AWideShortWindowIsScaledByItsHeight) {
  const struct {
    float width, height, scale;
  } cases[] = {
      {1600, 900, 1600 / 932.0f}, {1920, 1080, 1920 / 932.0f}, {2400, 1000, 1000 / 430.0f},
      {1000, 1000, 1000 / 1180.0f}, {1330, 1000, 1330 / 1180.0f}, {1080, 2340, 1080 / 393.0f},
      {2340, 1080, 2340 / 932.0f},
  };
  for (auto c : cases) {
    EXPECT_NEAR(ParentViewFitting::Scale(c.width, c.height), c.scale, 0.001f)
        << c.width << "x" << c.height;
    EXPECT_GE(c.height / ParentViewFitting::Scale(c.width, c.height), 429.0f)
        << c.width << "x" << c.height << ": at least a phone's height of layout";
  }
}

TEST(ParentViewFittingTest, ThumbIsHiddenWhileTheContentFits) {
  EXPECT_FALSE(ParentViewFitting::ScrollThumb(0, 400, 400, 401, 0));  // within one unit
  EXPECT_FALSE(ParentViewFitting::ScrollThumb(0, 400, 0, 900, 0));
  EXPECT_FALSE(
      ParentViewFitting::ScrollThumb(0, std::numeric_limits<float>::quiet_NaN(), 400, 900, 0));
  EXPECT_TRUE(ParentViewFitting::ScrollThumb(0, 400, 400, 402, 0));
}

TEST(ParentViewFittingTest, ThumbFollowsTheOffsetAndKeepsItsLeastSize) {
  auto half = ParentViewFitting::ScrollThumb(10, 400, 400, 800, 200);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->height, 200);
  EXPECT_EQ(half->top, 10 + 100);
  auto longPage = ParentViewFitting::ScrollThumb(0, 400, 400, 100000, 1e9f);
  ASSERT_TRUE(longPage);
  EXPECT_EQ(longPage->height, ParentViewFitting::kThumbMin);
  EXPECT_EQ(longPage->top,
            400 - ParentViewFitting::kThumbMin);  // an offset past the end is the end
  auto top = ParentViewFitting::ScrollThumb(0, 400, 400, 100000, -50);
  EXPECT_EQ(top->top, 0);
}

}  // namespace
