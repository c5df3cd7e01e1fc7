// Layout of rectangle transforms on the 1920×1080 reference canvas and on smaller and wider
// screens.
#include <gtest/gtest.h>

#include "unit/platform/ui/UiTestSupport.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace tether::testing {
namespace {

// Each row of the table becomes its own test, which builds a one-widget canvas from JSON and
// compares the computed rectangle with hand-worked canvas and screen coordinates. Parent
// rectangle, anchors, pivot and scale are then tried through nested objects, wide screens and a
// slider's fill. The rectangle methods take the screen size as an argument, so one world answers
// for several resolutions without being rebuilt. Expected values are in canvas units with y up,
// until the screen checks scale and flip them.
struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  UiRect canvasRect;  // canvas units, y up; the same on every 16:9 screen
};

// The size is the anchor span times the parent's size plus sizeDelta, and the pivot point sits at
// the anchor plus anchoredPosition. In the last row the anchor (960, 540) moves by 100 to (1060,
// 540); a quarter of 400 lies left of it and three quarters of 200 below, so the minimum is (960,
// 390).
const LayoutCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{860, 490}, {1060, 590}}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {110, 70}}},
    {"top-right corner, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {200, 80}, {{1690, 970}, {1890, 1050}}},
    {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {{20, 20}, {1900, 1060}}},
    {"full panel parked to the right", {0, 0}, {1, 1}, {0.5f, 0.5f}, {1900, 0}, {0, 0}, {{1900, 0}, {3820, 1080}}},
    {"top bar, stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 120}, {{0, 950}, {1920, 1070}}},
    {"pivot off-centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {100, 0}, {400, 200}, {{960, 390}, {1360, 590}}},
};

// UiWorld is already a gtest fixture, so only the parameter interface is mixed in; TestWithParam
// would bring in a second Test base.
class RectTransformLayout : public UiWorld, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectTransformLayout, PlacesTheRectangleOnTheCanvasAndOnTheScreen) {
  const LayoutCase& c = GetParam();
  Make(CanvasWith({{{"name", "Widget"},
                    {"components",
                     {{{"type", "RectTransform"},
                       {"anchorMin", {c.anchorMin.x, c.anchorMin.y}},
                       {"anchorMax", {c.anchorMax.x, c.anchorMax.y}},
                       {"pivot", {c.pivot.x, c.pivot.y}},
                       {"anchoredPosition", {c.anchoredPosition.x, c.anchoredPosition.y}},
                       {"sizeDelta", {c.sizeDelta.x, c.sizeDelta.y}}}}}}}));
  auto* rt = Find<RectTransform>("Widget");
  // Find returns null when either the object or its component is missing, so the test stops here
  // before the pointer is used.
  ASSERT_NE(rt, nullptr);
  // Screen pixels have y down from the top edge: a canvas y of v sits at height - v × scale.
  for (const Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    const UiRect r = rt->CanvasRect(screen);
    EXPECT_NEAR(r.min.x, c.canvasRect.min.x, 1e-3) << c.what;
    EXPECT_NEAR(r.min.y, c.canvasRect.min.y, 1e-3) << c.what;
    EXPECT_NEAR(r.max.x, c.canvasRect.max.x, 1e-3) << c.what;
    EXPECT_NEAR(r.max.y, c.canvasRect.max.y, 1e-3) << c.what;
    // Height alone gives the scale because both screens are 16:9: 720 / 1080 and 1280 / 1920 are
    // both 2/3.
    const float k = screen.y / 1080;
    const UiRect s = rt->ScreenRect(screen);
    EXPECT_NEAR(s.min.x, c.canvasRect.min.x * k, 1e-3) << c.what;
    EXPECT_NEAR(s.max.x, c.canvasRect.max.x * k, 1e-3) << c.what;
    // The flip swaps the edges, so the canvas maximum gives the screen minimum. For the centred
    // case at 1280×720 the top edge is 720 - 590 × 2/3, about 326.67, and the bottom edge 720 -
    // 490 × 2/3, about 393.33.
    EXPECT_NEAR(s.min.y, screen.y - c.canvasRect.max.y * k, 1e-3) << c.what;
    EXPECT_NEAR(s.max.y, screen.y - c.canvasRect.min.y * k, 1e-3) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RectTransformLayout, ::testing::ValuesIn(kCases));

// At 2400×1080 the width ratio is 1.25 and the height ratio 1. A match of 0.5 expects their
// geometric mean, about 1.118, not the arithmetic 1.125, and the tolerance is tight enough to tell
// them apart. On 16:9 screens both ratios agree, so the match makes no difference.
TEST_F(UiWorld, CanvasScaleFollowsWidthHeightOrABlend) {
  struct Case { Vec2 screen; float match; float scale; };
  const Case cases[] = {
      {{1920, 1080}, 0, 1},     {{1920, 1080}, 1, 1},     {{1280, 720}, 0.5f, 2.0f / 3},
      {{2400, 1080}, 0, 1.25f}, {{2400, 1080}, 1, 1},     {{2400, 1080}, 0.5f, std::sqrt(1.25f)},
      {{3840, 2160}, 0.3f, 2},
  };
  Canvas canvas;
  for (const Case& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(UiWorld, WideScreenMatchingHeightWidensTheCanvas) {
  // Matching the height on a 20:9 phone keeps the vertical layout and gives the sides more room.
  Make({{"name", "Canvas"},
        {"components", {{{"type", "Canvas"}, {"matchWidthOrHeight", 1}}}},
        {"children", {{{"name", "Right"},
                       {"components", {{{"type", "RectTransform"}, {"anchorMin", {1, 0.5}}, {"anchorMax", {1, 0.5}},
                                        {"pivot", {1, 0.5}}, {"sizeDelta", {100, 100}}}}}}}}});
  // Scale 1 makes the canvas 2400 units wide, not 1920. The left edge proves the scale: matching
  // the width would also end at 2400 but start at 2275, since 100 units would cover 125 pixels.
  const UiRect s = Find<RectTransform>("Right")->ScreenRect({2400, 1080});
  EXPECT_NEAR(s.max.x, 2400, 1e-3) << "anchored to the right edge of the real screen";
  EXPECT_NEAR(s.min.x, 2300, 1e-3);
}

TEST_F(UiWorld, ChildrenFollowTheirParentAndItsScale) {
  // The parent is 400×200 in the middle, scaled 2× about its pivot; the child hangs in its
  // top-right corner. The pulse of a counter scales its children the same way.
  Make(CanvasWith({{{"name", "Panel"},
                    {"scale", 2},
                    {"components", {{{"type", "RectTransform"}, {"sizeDelta", {400, 200}}}}},
                    {"children", {{{"name", "Corner"},
                                   {"components", {{{"type", "RectTransform"}, {"anchorMin", {1, 1}}, {"anchorMax", {1, 1}},
                                                    {"pivot", {1, 1}}, {"sizeDelta", {100, 50}}}}}},
                                  {{"name", "Plain"}, {"children", {{{"name", "Deep"},
                                     {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                                      {"sizeDelta", {0, 0}}}}}}}}}}}}}));
  const Vec2 screen{1920, 1080};
  // Unscaled, the panel spans 760 to 1160 across and 440 to 640 up. Doubling about its central
  // pivot gives 560 to 1360 and 340 to 740.
  const UiRect panel = Find<RectTransform>("Panel")->CanvasRect(screen);
  EXPECT_NEAR(panel.min.x, 560, 1e-3);
  EXPECT_NEAR(panel.max.y, 740, 1e-3);
  // The child's 100×50 doubles to 200×100 and stays pinned to the scaled corner at (1360, 740),
  // hence a minimum of (1160, 640).
  const UiRect corner = Find<RectTransform>("Corner")->CanvasRect(screen);
  EXPECT_NEAR(corner.min.x, 1160, 1e-3);
  EXPECT_NEAR(corner.min.y, 640, 1e-3);
  EXPECT_NEAR(corner.max.x, 1360, 1e-3);
  EXPECT_NEAR(corner.max.y, 740, 1e-3);
  // An object without a RectTransform passes its parent's rectangle through.
  const UiRect deep = Find<RectTransform>("Deep")->CanvasRect(screen);
  EXPECT_NEAR(deep.min.x, panel.min.x, 1e-3);
  EXPECT_NEAR(deep.max.y, panel.max.y, 1e-3);

  // Back to scale 1 the corner moves with the parent's edge.
  world->Find("Panel")->transform().SetLocalScale({1, 1, 1});
  // No frame runs after the scale change, so the rectangle has to reflect the new transform as
  // soon as it is asked for.
  EXPECT_NEAR(Find<RectTransform>("Corner")->CanvasRect(screen).max.x, 1160, 1e-3);
}

// The bar is 1000 units wide and centred, so it runs from 460 to 1460, and the fill's right edge
// belongs at 460 + 1000 × the normalized value.
TEST_F(UiWorld, SliderFillSpansTheValuesShareOfTheBar) {
  Make(CanvasWith({{{"name", "Progress"},
                    {"components", {{{"type", "RectTransform"}, {"sizeDelta", {1000, 40}}},
                                    {{"type", "Slider"}, {"minValue", 10}, {"maxValue", 20}, {"fillRect", "Fill"}}}},
                    {"children", {{{"name", "Fill"},
                                   {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                                    {"sizeDelta", {0, 0}}}}}}}}}}));
  auto* slider = Find<Slider>("Progress");
  auto* fill = world->Find("Progress")->FindChild("Fill")->GetComponent<RectTransform>();
  // The fill starts out stretched over the whole bar; this frame lets the slider apply its initial
  // value before anything is measured.
  world->RunFrame(kUiFrame);
  EXPECT_NEAR(fill->CanvasRect({1920, 1080}).size().x, 0, 1e-3) << "value 0 clamps to the minimum";
  slider->SetValue(12.5f);
  // (12.5 - 10) / (20 - 10) is 0.25, which puts the fill's edge at 460 + 250 = 710. SetValue has
  // to move the fill itself, as no frame runs before the check.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
  const UiRect r = fill->CanvasRect({1920, 1080});
  EXPECT_NEAR(r.min.x, 460, 1e-3) << "from the bar's left edge";
  EXPECT_NEAR(r.max.x, 710, 1e-3);
  slider->value = 30;  // written directly, as game code may: the fill catches up in the frame
  world->RunFrame(kUiFrame);
  // 30 lies above the maximum of 20, so the fill stops at the bar's full width instead of running
  // past it.
  EXPECT_NEAR(fill->CanvasRect({1920, 1080}).max.x, 1460, 1e-3);
}

}  // namespace
}  // namespace tether::testing
