#pragma once
// A level played headless by the autopilot, the way the game runs it: each frame builds the
// world's and the HUD's draw list. The autopilot's thinking is a separate call, so that whoever
// measures a frame (the frame benchmark, the allocation test) can leave it outside.
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/TextureStore.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRenderer.h"

namespace tether::test {

class LevelPlaythrough {
 public:
  static constexpr Vec2 kScreen{1920, 1080};
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  /// How the sounds are made: on workers as the game does (frames never wait; what is heard
  /// depends on the machine's speed), or all before the load (every run the same).
  enum class Sounds { Background, Ahead };

  /// `scene` is a scene name of the project or a path to a scene file.
  LevelPlaythrough(std::shared_ptr<Assets> assets, const std::string& scene, const std::string& dataDir,
                   Sounds sounds = Sounds::Background)
      : world_(std::make_unique<World>(WorldSetup{assets, dataDir, 1})) {
    auto bank = std::make_unique<SoundBank>(assets->root());
    if (sounds == Sounds::Background) {
      bank->RenderInBackground();
    } else {
      bank->PreloadAll();
    }
    world_->services().sounds = std::move(bank);
    EquipHeadlessServices(*world_);  // the rest, as no app wires this world
    world_->onRender = [this] {
      frames_.Build(*world_, list_, kScreen);
      ui_.Build(*world_, list_, TextureStore::Shared(), kScreen);
      list_.Finish();
    };
    Canvas::SetScreenSize(kScreen);
    world_->LoadSceneNow(scene);
    sceneName_ = world_->activeSceneName();
    autopilot_ = std::make_unique<Autopilot>(*world_, [](GameObject& o, Vec2& at) {
      Button* b = o.GetComponent<Button>();
      if (!b || !o.activeInHierarchy()) return false;
      at = ScreenCenter(*b, kScreen);
      return true;
    });
  }
  ~LevelPlaythrough() { world_->onRender = nullptr; }

  /// The autopilot looks and queues its presses for the next frame.
  void Think() { autopilot_->Think(world_->input(), kScreen); }
  /// One frame of the game.
  void Frame() { world_->RunFrame(kFrameSeconds); }
  /// The level was left: finished and moved on (a failed run reloads the same level).
  bool Left() const { return world_->activeSceneName() != sceneName_; }

  World& world() { return *world_; }
  const DrawList& drawList() const { return list_; }
  /// What the last frame's world renderer drew and looked at in vain.
  const FrameRenderer::Stats& frameStats() const { return frames_.stats(); }

 private:
  std::unique_ptr<World> world_;
  FrameRenderer frames_{TextureStore::Shared()};
  UiRenderer ui_;
  DrawList list_;
  std::unique_ptr<Autopilot> autopilot_;
  std::string sceneName_;
};

/// The levels the game ships: the scenes of the project list named "level…", in build order.
inline std::vector<std::string> ShippedLevels(const Assets& assets) {
  std::vector<std::string> out;
  for (const std::string& s : assets.project().scenes) {
    if (s.rfind("level", 0) == 0) out.push_back(s);
  }
  return out;
}

}  // namespace tether::test
