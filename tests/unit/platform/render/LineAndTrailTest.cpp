// The rope line (0 or 2 points), the trail's ageing points, and the gradient and curve the
// trail is shaped with, also as scene data.
#include <cmath>

#include "unit/platform/render/RenderTestSupport.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/render/Gradient.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace tether::testing {
namespace {

// Ribbons are judged by the geometry they leave in the draw list: a test sets up a component in
// the fixture's `world`, Render() refills `list`, and the vertices are read in pairs, one pair
// across the ribbon at each point. Trails collect their points while RunFrame advances game time,
// or straight from Record() with a time given by the test. The gradient and the curve need no
// world and are evaluated directly, and the last test builds a trail from JSON to reach the same
// values through a template.
class LinesAndTrails : public RenderWorld {};

TEST_F(LinesAndTrails, LineDrawsNothingWithoutPointsAndARibbonWithTwo) {
  auto* line = world->Spawn("rope")->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.2f;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  // With no points there must be no batch at all, not an empty one, since drawCalls() is checked
  // as well as the vertices.
  line->SetPositionCount(0);
  Render();
  EXPECT_TRUE(list.vertices().empty());
  EXPECT_EQ(list.drawCalls(), 0u);

  line->SetPositionCount(2);
  line->SetPosition(0, {-1, 0, 0});
  line->SetPosition(1, {3, 0, 0});
  line->SetPosition(2, {99, 99, 0});  // out of range: ignored
  Render();
  // Two points give one quad: v[0] and v[1] lie across the start, v[2] and v[3] across the end,
  // joined by two triangles. A stray third point from the ignored call would add vertices here.
  ASSERT_EQ(list.vertices().size(), 4u);
  ASSERT_EQ(list.indices().size(), 6u);
  const auto& v = list.vertices();
  EXPECT_FLOAT_EQ(v[0].x, -1);
  EXPECT_NEAR(std::abs(v[0].y - v[1].y), 0.2f, 1e-6f) << "the width straddles the line";
  EXPECT_FLOAT_EQ(v[2].x, 3);
  EXPECT_EQ(v[0].rgba, DrawList::PackColor({1, 0, 0, 1}));
  EXPECT_EQ(v[3].rgba, DrawList::PackColor({0, 0, 1, 1}));
  EXPECT_EQ(list.batches()[0].texture, atlas) << "lines share the sprites' atlas";

  line->SetPositionCount(0);
  Render();
  EXPECT_TRUE(list.vertices().empty()) << "the rope vanishes when the hook lets go";
}

TEST(GradientEvaluation, TheTwoKeyBlackTrailFadesLinearly) {
  Gradient g;
  const Color black{0, 0, 0, 1};
  // Colour keys are {colour, time} and alpha keys {alpha, time}. Alpha runs from 1 to 0, so t =
  // 0.25 gives 1 - 0.25 = 0.75, while t = -1 and t = 2 take the values of the nearest end key.
  g.SetKeys({{black, 0.0f}, {black, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  const struct {
    float t, alpha;
  } cases[] = {{0, 1}, {0.25f, 0.75f}, {0.5f, 0.5f}, {1, 0}, {-1, 1}, {2, 0}};
  for (const auto& c : cases) {
    const Color got = g.Evaluate(c.t);
    EXPECT_NEAR(got.a, c.alpha, 1e-6f) << "t=" << c.t;
    EXPECT_EQ(got.r + got.g + got.b, 0) << "t=" << c.t;
  }
}

TEST(GradientEvaluation, ColourAndAlphaKeysBlendIndependently) {
  Gradient g;
  // In time order blue is at 0 and red at 1, so t = 0.25 is a quarter red and three quarters blue.
  // The alpha of 1 inside the key colours has no say: the result's alpha comes from the alpha keys
  // alone.
  g.SetKeys({{{1, 0, 0, 1}, 1.0f}, {{0, 0, 1, 1}, 0.0f}}, {{0.2f, 0.5f}});  // keys given out of order
  const Color mid = g.Evaluate(0.25f);
  EXPECT_NEAR(mid.r, 0.25f, 1e-6f);
  EXPECT_NEAR(mid.b, 0.75f, 1e-6f);
  EXPECT_NEAR(mid.a, 0.2f, 1e-6f) << "one alpha key holds everywhere";
}

TEST(CurveEvaluation, HermiteBetweenKeysAndClampedOutside) {
  AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});  // tangents 0: smooth ease
  EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
  // With flat tangents the Hermite form is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625,
  // where a straight line would give 0.25. The midpoint alone could not tell the two apart.
  EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_EQ(flat.Evaluate(-3), 0);
  EXPECT_EQ(flat.Evaluate(7), 1);
  AnimationCurve added;
  added.AddKey(1, 0.1f);
  added.AddKey(0, 0.5f);  // added out of order, smooth tangents: a straight line for two keys
  EXPECT_NEAR(added.Evaluate(0.5f), 0.3f, 1e-6f);
  // A curve without keys evaluates to 0 instead of failing.
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST_F(LinesAndTrails, TrailPointsExpireAfterItsTime) {
  GameObject* mover = world->Spawn("mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  // Each step of one unit is well over this distance, so every frame of the move leaves a point.
  trail->minVertexDistance = 0.1f;
  for (int i = 0; i < 10; ++i) {  // 0.1 s frames, one unit per frame
    mover->transform().SetPosition({static_cast<float>(i), 0, 0});
    world->RunFrame(0.1);
  }
  // Points are kept while younger than 0.5 s: the last six frames' positions.
  EXPECT_LE(trail->positionCount(), 6);
  // The point aged just about 0.5 s may fall on either side of the limit through rounding, so five
  // and six are both accepted.
  EXPECT_GE(trail->positionCount(), 5);
  EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1).x, 9);
  for (int i = 0; i < 3; ++i) world->RunFrame(0.1);  // standing still adds nothing new
  EXPECT_LE(trail->positionCount(), 3);
  // These 0.75 s outlast every earlier point's time, yet an emitting trail still keeps one where
  // its object stands. Only with `emitting` off, below, can the count reach 0.
  for (int i = 0; i < 3; ++i) world->RunFrame(0.25);
  EXPECT_EQ(trail->positionCount(), 1) << "only the point where it stands is left";
  trail->emitting = false;
  for (int i = 0; i < 3; ++i) world->RunFrame(0.25);
  EXPECT_EQ(trail->positionCount(), 0);
  Render();
  EXPECT_TRUE(list.vertices().empty());
}

TEST_F(LinesAndTrails, ATrailOfMoreThanItsMostPointsDropsTheOldestFirst) {
  GameObject* mover = world->Spawn("mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->time = 1e6f;  // nothing ages out: only the limit drops points
  const int recorded = static_cast<int>(TrailRenderer::kMaxPoints) + 40;
  // Record() is called directly, with no frame run, so the mover stays at the origin. The ribbon's
  // head is therefore apart from the newest point and adds a pair of vertices of its own.
  for (int i = 0; i < recorded; ++i) trail->Record({static_cast<float>(i), 0, 0}, i * 0.01);
  ASSERT_EQ(trail->positionCount(), static_cast<int>(TrailRenderer::kMaxPoints));
  EXPECT_EQ(trail->GetPosition(0).x, 40) << "the oldest 40 went";
  EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1).x, recorded - 1);
  Render();
  EXPECT_EQ(list.vertices().size(), 2 * (TrailRenderer::kMaxPoints + 1)) << "the head and every kept point";
}

TEST_F(LinesAndTrails, TrailRibbonNarrowsAndFadesTowardItsTail) {
  GameObject* mover = world->Spawn("mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->widthCurve = AnimationCurve::Linear(0, 1, 1, 0);
  Gradient fade;
  fade.SetKeys({{{1, 1, 1, 1}, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  trail->colorGradient = fade;
  for (float x : {0.0f, 1.0f, 2.0f}) {
    mover->transform().SetPosition({x, 0, 0});
    world->RunFrame(0.1);
  }
  // Clear() empties the trail at once, so the second pass is a ribbon of its own three positions,
  // without a jump back from x = 2 to x = 0.
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  for (float x : {0.0f, 1.0f, 2.0f}) {
    mover->transform().SetPosition({x, 0, 0});
    world->RunFrame(0.1);
  }
  Render();
  // Three pairs, not four: the head stands on the newest point and is not drawn twice. The widths
  // 1, 0.5 and 0 follow the curve at the head, halfway and at the tail.
  ASSERT_EQ(list.vertices().size(), 6u);
  const auto& v = list.vertices();  // head (x = 2) first
  EXPECT_NEAR(std::abs(v[0].y - v[1].y), 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(v[2].y - v[3].y), 0.5f, 1e-5f);
  EXPECT_NEAR(std::abs(v[4].y - v[5].y), 0.0f, 1e-5f);
  // PackColor's alpha sits in the top byte, so the shift reads the fade from opaque to clear.
  EXPECT_EQ(v[0].rgba >> 24, 255u);
  EXPECT_EQ(v[4].rgba >> 24, 0u);
}

TEST_F(LinesAndTrails, ScenesSetCurvesGradientsAndLayersByName) {
  auto assets = std::make_shared<Assets>("");
  assets->AddTemplate("trail", nlohmann::json::parse(R"({
    "name": "Trail",
    "components": [{
      "type": "TrailRenderer",
      "widthCurve": [[0, 0.5], [1, 0, 0, 0]],
      "colorGradient": {"colorKeys": [{"color": "#ff0000", "time": 0}],
                        "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]},
      "sortingLayer": "Foreground"
    }]
  })"));
  // The template lives in this test's own `assets`, so the world is rebuilt over them. The
  // fixture's `camera` went with the old world and must not be used from here on, nor does this
  // test render.
  world.reset();
  world = std::make_unique<World>(WorldSetup{assets, "", 1});
  auto* trail = world->Instantiate("trail")->GetComponent<TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  // A curve key may be written with two numbers, time and value, or with four, adding its
  // tangents; both forms appear in the template.
  EXPECT_EQ(trail->widthCurve.length(), 2u);
  EXPECT_NEAR(trail->WidthAt(0), 0.5f, 1e-6f);
  EXPECT_NEAR(trail->colorGradient.Evaluate(0.5f).a, 0.5f, 1e-6f);
  EXPECT_EQ(trail->colorGradient.Evaluate(0).r, 1);
  EXPECT_EQ(static_cast<int>(trail->sortingLayer), 1);

  assets->AddTemplate("bad", nlohmann::json::parse(
                                R"({"name": "Bad", "components": [{"type": "SpriteRenderer", "sortingLayer": "Sky"}]})"));
  // An unknown layer name is an error on instantiation, not a silent fall back to a default layer.
  EXPECT_ANY_THROW(world->Instantiate("bad"));
}

}  // namespace
}  // namespace tether::testing
