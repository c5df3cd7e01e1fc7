#pragma once
// A bare world for the swing mechanics' tests: project layers and tags, a main camera, and
// helpers that press the pointer at a world point.
#include <memory>

#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"
#include "unit/platform/system/TempDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace tether::testing {

class SwingScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    files.Write("project.json", {{"layers", {"Default", "Ground", "Player"}},
                                 {"tags", {"Untagged", "MainCamera", "Player", "hinge", "RedPoint", "Effects"}},
                                 {"scenes", {"first"}},
                                 {"fixedDeltaTime", 0.02}});
    files.Write("scenes/first.json", {{"objects", nlohmann::json::array()}});
    world = std::make_unique<World>(WorldSetup{files.Load(), dataDir.path.string(), 7});
    world->LoadSceneNow("first");
    world->clock().SetFixedDeltaTime(1.0f / 60.0f);
    GameObject* cam = world->Spawn("Main Camera", {0, 0, -10});
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 30;
  }
  void TearDown() override { world.reset(); }

  void Frame() { world->RunFrame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  Vec2 ScreenOf(Vec2 worldPoint) const { return camera->WorldToScreenPoint(Vec3(worldPoint)).xy(); }
  /// Presses the pointer at a world point; the press is seen in the next frame.
  void PressAt(Vec2 worldPoint) {
    world->input().QueuePointer(true, ScreenOf(worldPoint));
    Frame();
  }
  void ReleasePointer() {
    world->input().QueuePointer(false, world->input().mousePosition());
    Frame();
  }
  /// A solid box polygon of half size `half` around `centre`, on the "Ground" layer.
  PolygonCollider2D* Rock(Vec2 centre, Vec2 half, const std::string& name = "Rock") {
    GameObject* o = world->Spawn(name, Vec3(centre));
    o->layer = 1;
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}});
    return poly;
  }

  TempDirectory dataDir;
  ScratchAssets files;
  std::unique_ptr<World> world;
  Camera* camera = nullptr;
};

}  // namespace tether::testing
