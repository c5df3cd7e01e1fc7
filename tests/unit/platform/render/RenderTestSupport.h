#pragma once
// A world with a main camera at the origin looking at a 1920×1080 screen, a small texture
// store with a two-cell atlas and a separate texture, and a frame renderer over both.
#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameRenderer.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureStore.h"
#include "platform/core/World.h"

namespace tether::testing {

class RenderWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Screen::SetSize({1920, 1080});
    world = std::make_unique<World>(WorldSetup{std::make_shared<Assets>(""), "", 1});
    atlas = textures.Create("atlas", 4, 4, {});
    textures.DefineSprite("square", {atlas, {0, 0}, {0.5f, 0.5f}, {2, 2}});
    textures.DefineSprite("left", {atlas, {0, 0}, {0.5f, 1}, {2, 4}});
    textures.DefineSprite("right", {atlas, {0.5f, 0}, {1, 1}, {2, 4}});
    other = textures.Create("other", 2, 2, {});
    GameObject* cam = world->Spawn("Main Camera", {0, 0, -10});
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
  }
  void TearDown() override {
    world.reset();
    Screen::SetSize({1920, 1080});
  }

  SpriteRenderer* Sprite(const char* sprite, Vec3 at, int layer = 0, int order = 0) {
    auto* r = world->Spawn("sprite", at)->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
  }
  const DrawList& Render() {
    renderer.Render(*world, list);
    return list;
  }
  /// Centre x of every quad in draw order (quads are 6 indices over 4 vertices).
  std::vector<float> QuadCentersX() const {
    std::vector<float> xs;
    for (std::size_t i = 0; i + 5 < list.indices().size(); i += 6) {
      const DrawVertex& a = list.vertices()[list.indices()[i]];
      const DrawVertex& c = list.vertices()[list.indices()[i + 2]];
      xs.push_back((a.x + c.x) / 2);
    }
    return xs;
  }

  TextureStore textures;
  TextureId atlas = 0, other = 0;
  std::unique_ptr<World> world;
  Camera* camera = nullptr;
  FrameRenderer renderer{textures};
  DrawList list;
};

}  // namespace tether::testing
