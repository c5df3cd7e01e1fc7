// Sequences: scaled and real waits, nesting, and how they end with their owner.
#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"
#include "platform/core/Sequence.h"

namespace tether {
namespace {

using testing::kFrame;

class Waiter : public Component {
 public:
  int scaledDone = 0, realDone = 0, steps = 0;
  bool nestedDone = false;

  Sequence Scaled(float s) {
    co_await WaitForSeconds{s};
    ++scaledDone;
  }
  Sequence Real(float s) {
    co_await WaitForRealSeconds{s};
    ++realDone;
  }
  Sequence Inner() {
    co_await WaitForSeconds{0.1f};
    ++steps;
  }
  // Counts 1 before the wait, 2 when Inner finishes and 3 after it, so steps shows how far the
  // nesting has come.
  Sequence Outer() {
    ++steps;
    co_await Inner();
    ++steps;
    nestedDone = true;
  }
  Sequence Forever() {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  }
};

class Sequences : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
  }
  World world;
  // Must stay declared after world, because members are initialised in declaration order and this
  // one spawns from it.
  Waiter* w = world.Spawn("w")->AddComponent<Waiter>();
};

TEST_F(Sequences, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsRun) {
  world.clock().SetTimeScale(0);
  w->StartSequence(w->Scaled(0.2f));
  w->StartSequence(w->Real(0.2f));
  Run(11);  // 0.183 s
  EXPECT_EQ(w->realDone, 0);
  Run(2);
  EXPECT_EQ(w->realDone, 1);
  Run(120);
  EXPECT_EQ(w->scaledDone, 0);
  world.clock().SetTimeScale(1);
  // 13 frames are 0.217 s of scaled time. The 133 frames at scale zero counted for nothing towards
  // the 0.2 s.
  Run(13);
  EXPECT_EQ(w->scaledDone, 1);
}

TEST_F(Sequences, ScaledWaitsStretchWithTheTimeScale) {
  world.clock().SetTimeScale(0.5f);
  w->StartSequence(w->Scaled(0.5f));  // one real second at half speed
  // Each frame adds 1/120 s of scaled time, so 59 frames reach 0.492 s and 61 reach 0.508 s.
  Run(59);
  EXPECT_EQ(w->scaledDone, 0);
  Run(2);
  EXPECT_EQ(w->scaledDone, 1);
}

TEST_F(Sequences, AwaitingAnotherSequenceRunsItToTheEndFirst) {
  w->StartSequence(w->Outer());
  EXPECT_EQ(w->steps, 1) << "the first step runs inside StartSequence";
  // 5 frames are 0.083 s, short of Inner's 0.1 s, and 8 are 0.133 s.
  Run(5);
  EXPECT_EQ(w->steps, 1);
  Run(3);
  EXPECT_EQ(w->steps, 3);
  EXPECT_TRUE(w->nestedDone);
}

TEST_F(Sequences, EndWithDestroyAndDeactivationWithoutFurtherSteps) {
  w->StartSequence(w->Forever());
  Run(3);
  const int before = w->steps;
  w->gameObject()->SetActive(false);
  Run(3);
  EXPECT_EQ(w->steps, before);
  w->gameObject()->SetActive(true);
  Run(3);
  EXPECT_EQ(w->steps, before) << "reactivation does not bring a sequence back";

  w->StartSequence(w->Forever());
  const int restarted = w->steps;
  // Holds the component's memory past the destroy, since w->steps is read after the object is
  // gone.
  const auto keepReadable = w->shared_from_this();  // as a class-wide instance would
  world.Destroy(w->gameObject());
  Run(3);
  EXPECT_EQ(w->steps, restarted + 1) << "the frame of the destroy still runs";
}

TEST_F(Sequences, StopSequenceEndsOnlyThatOne) {
  auto a = w->StartSequence(w->Forever());
  w->StartSequence(w->Scaled(0.05f));
  w->StopSequence(a);
  const int before = w->steps;
  // 0.083 s is enough for the 0.05 s wait to finish, which shows that the other sequence was left
  // running.
  Run(5);
  EXPECT_EQ(w->steps, before);
  EXPECT_EQ(w->scaledDone, 1);
}

}  // namespace
}  // namespace tether
