#include "ui/MusicManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/HudRules.h"

namespace tether {

Instance<MusicManager> MusicManager::instance;

void MusicManager::Awake() {
  if (instance.Exists() && !instance.Is(this)) {
    // A later copy of the music object, as when its scene loads again. Switched off first so
    // that its source never starts the music a second time.
    gameObject()->SetActive(false);
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void MusicManager::Update() {
  AudioSource* source = audioSource.Get();
  if (!source) return;
  source->SetVolume(musicv);
  source->SetPitch(MusicPitch(world().clock().timeScale()));
}

TETHER_REGISTER(MusicManager, "MusicManager",
                .About("Put this component before the source on its object, so that a copy removes itself before the "
                       "source could start playing.")
                .Field("audioSource", &MusicManager::audioSource)
                .Doc("the music's AudioSource")
                .State("musicv", &MusicManager::musicv));

}  // namespace tether
