#include "progress/BestRunGhost.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/system/Demonstration.h"
#include "player/Player.h"
#include "progress/BestRunFile.h"
#include "ui/PlayerSettings.h"

namespace tether {

// The kept run is read and checked as the level loads, so that the first frame does not wait
// for the file and the hash of the level.
void BestRunGhost::Awake() {
  playing = false;
  elapsed = 0;
  auto off = [this](const char* why) {
    status = why;
    gameObject()->SetActive(false);
  };
  if (Demonstration::Running(world())) return off("demonstration");
  const auto file = BestRunFile::For(world().dataDir(), world().activeSceneName());
  if (!file) return off("none");
  BestRunFile::ReadResult kept = file->Read();
  if (kept.status == BestRunFile::Status::Missing) return off("none");
  if (!kept.recording) {
    Log::Warning("the best run " + file->Path().string() + " cannot be used (" + kept.problem +
                 "): the next finish replaces it");
    return off("unusable");
  }
  if (kept.recording->levelHash != BestRunFile::HashOfLevel(world().activeSceneFile())) {
    // The level changed under it: its path would run through the new layout.
    const bool removed = file->Remove();
    Log::Info("the best run of " + world().activeSceneName() + " was played on another version of the level" +
              (removed ? " and is dropped" : "; it is not shown"));
    return off("stale");
  }
  // A stale run goes whatever the setting; a good one is kept for when it is switched on.
  if (!PlayerSettings::BestRunGhost(world())) return off("off");
  run = std::move(*kept.recording);
  status = "ready";
}

void BestRunGhost::Start() {
  // A demonstration that began after the load still shows no ghost.
  if (Demonstration::Running(world())) {
    status = "demonstration";
    gameObject()->SetActive(false);
    return;
  }
  status = "playing";
  playing = true;
  // The ghost looks like the character it races.
  const Player* player = world().FindObjectOfType<Player>();
  const SpriteRenderer* own = player ? player->sr.Get() : nullptr;
  if (SpriteRenderer* s = sprite.Get(); s && own) s->sprite = own->sprite;
  Show(0);
}

void BestRunGhost::Update() {
  if (!playing) return;
  elapsed += world().clock().deltaTime();
  Show(elapsed);
}

void BestRunGhost::Show(double seconds) {
  const RunSample at = run.At(seconds);
  transform().SetPosition({at.position.x, at.position.y, transform().position().z});
  transform().SetRotation(at.rotation);
  if (SpriteRenderer* s = sprite.Get()) s->flipX = at.flipX;
}

TETHER_REGISTER(BestRunGhost, "BestRunGhost",
                .About("Replays the level's best run as a ghost; off with the setting or a stale run.")
                .Field("sprite", &BestRunGhost::sprite)
                .Doc("the ghost's SpriteRenderer; give it a translucent colour")
                .State("status", &BestRunGhost::status)
                .Doc("playing, none, off, stale, unusable or demonstration")
                .StateFn("elapsed", [](const BestRunGhost& g) { return g.levelSeconds(); })
                .StateFn("finishSeconds", [](const BestRunGhost& g) { return g.kept().finishSeconds; })
                .StateFn("samples", [](const BestRunGhost& g) { return g.kept().samples.size(); }));

}  // namespace tether
