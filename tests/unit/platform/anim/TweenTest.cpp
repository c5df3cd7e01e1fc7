// Tweens reach their target exactly at the end of their duration, after their delay, call back
// once and die with their object.
#include <gtest/gtest.h>

#include "unit/platform/ui/UiTestSupport.h"
#include "platform/ui/RectTransform.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenRunner.h"

namespace tether::testing {
namespace {

class Tweens : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    // The canvas's per-frame hook advances the tweens.
    Make(CanvasWith({{{"name", "Panel"}, {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {0, 900}}}}}},
                     {{"name", "Coin"}, {"position", {1, 2, 0}}}}));
    panel = Find<RectTransform>("Panel");
    coin = world->Find("Coin");
  }
  RectTransform* panel = nullptr;
  GameObject* coin = nullptr;
};

TEST_F(Tweens, AnchoredPositionReachesTheTargetExactlyAtTheDuration) {
  int done = 0;
  Tween::MoveAnchored(*panel, {0.1f, 0.3f}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Frames(2);  // 0.25 s: half-way
  EXPECT_NEAR(panel->anchoredPosition.y, 900 + (0.3f - 900) * 0.5f, 1e-3);
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_NE(panel->anchoredPosition, Vec2(0.1f, 0.3f));
  Frames(1);  // 0.5 s
  EXPECT_EQ(panel->anchoredPosition, Vec2(0.1f, 0.3f)) << "exactly, not within rounding";
  EXPECT_EQ(done, 1);
  Frames(5);
  EXPECT_EQ(done, 1) << "the callback runs once";
  EXPECT_EQ(TweenRunner::Of(*world).activeCount(), 0u);
}

TEST_F(Tweens, DelayHoldsTheStartAndTheTweenStartsFromWhereTheValueIsThen) {
  // The settings panel case: wait 0.25 s, then slide for 0.25 s.
  Tween::MoveAnchored(*panel, {0, 0}, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_EQ(panel->anchoredPosition, Vec2(0, 900));
  panel->SetAnchoredPosition({0, 800});  // moved by something else during the delay
  Frames(1);                             // 0.25 s: the delay is over, the slide begins
  EXPECT_EQ(panel->anchoredPosition, Vec2(0, 800));
  Frames(1);
  EXPECT_NEAR(panel->anchoredPosition.y, 400, 1e-3);
  Frames(1);  // 0.5 s
  EXPECT_EQ(panel->anchoredPosition, Vec2(0, 0));
}

TEST_F(Tweens, EveryEasingStartsAtZeroAndEndsAtOne) {
  for (std::size_t i = 0; i < EnumNames<Ease>::names.size(); ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(e, 0), 0.0f) << EnumNames<Ease>::names[i];
    EXPECT_EQ(Evaluate(e, 1), 1.0f) << EnumNames<Ease>::names[i];
    EXPECT_EQ(Evaluate(e, -3), 0.0f) << EnumNames<Ease>::names[i] << " clamps";
    EXPECT_EQ(Evaluate(e, 7), 1.0f) << EnumNames<Ease>::names[i] << " clamps";
  }
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "Back overshoots before settling";

  // With an overshooting ease the tween still ends on its target.
  Tween::Move(*coin, {5, 6, 0}, 0.5f).SetEase(Ease::OutElastic);
  Frames(4);
  EXPECT_EQ(coin->transform().position(), Vec3(5, 6, 0));
}

TEST_F(Tweens, DiesWithItsObjectWithoutCallingBack) {
  int done = 0;
  Tween t = Tween::Move(*coin, {9, 9, 0}, 1.0f).OnComplete([&] { ++done; });
  Frames(2);
  EXPECT_TRUE(t.IsActive());
  world->Destroy(coin);
  Frames(10);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(TweenRunner::Of(*world).activeCount(), 0u);
}

TEST_F(Tweens, ScaledTweensStopWithTheGameClockUnscaledOnesGoOn) {
  world->clock().SetTimeScale(0);
  Tween::MoveAnchored(*panel, {0, 0}, 0.25f);
  Tween::Move(*coin, {3, 2, 0}, 0.25f).SetUnscaled();
  Frames(4);
  EXPECT_EQ(panel->anchoredPosition, Vec2(0, 900));
  EXPECT_EQ(coin->transform().position(), Vec3(3, 2, 0));
}

TEST_F(Tweens, CallbacksMayStartTheNextTweenAndCancelStopsOne) {
  // A coin flies, and on landing flies back: a chain started from a callback.
  int landings = 0;
  Tween::Move(*coin, {4, 2, 0}, 0.25f).OnComplete([&] {
    ++landings;
    Tween::Move(*coin, {1, 2, 0}, 0.25f).OnComplete([&] { ++landings; });
  });
  Frames(2);
  EXPECT_EQ(landings, 1);
  EXPECT_EQ(coin->transform().position(), Vec3(4, 2, 0));
  Frames(2);
  EXPECT_EQ(landings, 2);
  EXPECT_EQ(coin->transform().position(), Vec3(1, 2, 0));

  int cancelled = 0;
  Tween t = Tween::MoveAnchored(*panel, {0, 0}, 0.5f).OnComplete([&] { ++cancelled; });
  Frames(1);
  const Vec2 stopped = panel->anchoredPosition;
  t.Cancel();
  Frames(8);
  EXPECT_EQ(panel->anchoredPosition, stopped);
  EXPECT_EQ(cancelled, 0);
}

}  // namespace
}  // namespace tether::testing
