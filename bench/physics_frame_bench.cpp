// The cost of one headless frame of a scene with N bodies (each a box collider and a small
// component with Update and FixedUpdate), beside a bare Box2D world stepping the same bodies
// at the same step length, in the same run. The summary prints frame / bare step ratios.
//
// Both sides run a fixed number of iterations from the same starting pile, so they simulate
// the same motion (falling, landing, settling) and their times compare like for like.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "platform/physics/BoxCollider2D.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/World.h"
#include "platform/core/Services.h"

namespace {

using namespace tether;

constexpr float kStep = 1.0f / 60;
constexpr float kBoxSize = 0.5f;
constexpr float kSpacing = 0.6f;
constexpr int kRows = 10;

Vec2 Slot(int i, int n) {
  const int columns = (n + kRows - 1) / kRows;
  const float width = columns * kSpacing;
  return {(i % columns) * kSpacing - width / 2, 1.0f + (i / columns) * kSpacing};
}
float GroundWidth(int n) { return ((n + kRows - 1) / kRows) * kSpacing + 4; }

/// The per-body game logic of the synthetic scene: reads its body each step, its pose each frame.
class BenchMover final : public Component {
 public:
  void Start() override { body_ = GetComponent<Rigidbody2D>(); }
  void FixedUpdate() override { sum_ += body_->velocity().y; }
  void Update() override { sum_ += transform().position().x * 1e-6f; }
  float sum() const { return sum_; }

 private:
  Rigidbody2D* body_ = nullptr;
  float sum_ = 0;
};

struct Timing {
  double frame = 0;  // seconds per World::RunFrame
  double bare = 0;   // seconds per b2World::Step
};
std::map<int, Timing>& Timings() {
  static std::map<int, Timing> t;
  return t;
}

int Iterations(int n) { return n <= 100 ? 600 : (n <= 1000 ? 300 : 60); }

void BM_WorldFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Log::SetEcho(false);
  World world;
  EquipHeadlessServices(world);
  world.clock().SetFixedDeltaTime(kStep);
  GameObject* ground = world.Spawn("Ground", {0, 0});
  ground->AddComponent<BoxCollider2D>()->SetSize({GroundWidth(n), 1});
  for (int i = 0; i < n; ++i) {
    GameObject* o = world.Spawn("Crate", Slot(i, n));
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->SetSize({kBoxSize, kBoxSize});
    o->AddComponent<BenchMover>();
  }
  world.RunFrame(0);  // starts the components; no step yet

  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.RunFrame(kStep);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Timings()[n].frame = seconds / static_cast<double>(state.iterations());
  state.counters["bodies"] = n;
}

void BM_BareBox2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, -9.81f));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape groundBox;
  groundBox.SetAsBox(GroundWidth(n) / 2, 0.5f);
  b2FixtureDef groundFixture;
  groundFixture.shape = &groundBox;
  groundFixture.friction = 0.4f;
  ground->CreateFixture(&groundFixture);
  b2PolygonShape box;
  box.SetAsBox(kBoxSize / 2, kBoxSize / 2);
  for (int i = 0; i < n; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    const Vec2 at = Slot(i, n);
    def.position.Set(at.x, at.y);
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f / (kBoxSize * kBoxSize);  // 1 kg, as the Rigidbody2D default
    fixture.friction = 0.4f;
    body->CreateFixture(&fixture);
  }

  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.Step(kStep, 8, 3);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Timings()[n].bare = seconds / static_cast<double>(state.iterations());
  state.counters["bodies"] = n;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_WorldFrame)->Apply(Sizes)->Arg(100)->Iterations(Iterations(100));
BENCHMARK(BM_WorldFrame)->Apply(Sizes)->Arg(1000)->Iterations(Iterations(1000));
BENCHMARK(BM_WorldFrame)->Apply(Sizes)->Arg(10000)->Iterations(Iterations(10000));
BENCHMARK(BM_BareBox2D)->Apply(Sizes)->Arg(100)->Iterations(Iterations(100));
BENCHMARK(BM_BareBox2D)->Apply(Sizes)->Arg(1000)->Iterations(Iterations(1000));
BENCHMARK(BM_BareBox2D)->Apply(Sizes)->Arg(10000)->Iterations(Iterations(10000));

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nheadless frame vs bare Box2D step (same bodies, step 1/60 s):\n");
  for (const auto& [n, t] : Timings()) {
    if (t.frame > 0 && t.bare > 0) {
      std::printf("  N=%-6d frame %10.1f us   bare step %10.1f us   ratio %.2f\n", n, t.frame * 1e6, t.bare * 1e6,
                  t.frame / t.bare);
    }
  }
  return 0;
}
