#pragma once
// Deaths in a row on one level, counted across its reloads: a stuck player is offered a
// demonstration. A death on another level starts the count again; a finish clears it.
#include <string>
#include <string_view>

namespace tether {

struct DeathStreak {
  std::string scene;  ///< the level the deaths happened on
  int deaths = 0;

  void Died(std::string_view sceneName);
  void Finished() { deaths = 0; }
  /// The deaths in a row on `sceneName` so far.
  int On(std::string_view sceneName) const { return scene == sceneName ? deaths : 0; }
};

}  // namespace tether
