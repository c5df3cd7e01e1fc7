#pragma once
// The world: every live scene object, the frame loop that drives their components, the
// sequence scheduler, scene loading and the runtime services that game code reaches.
//
// One frame: due physics steps (FixedUpdate, the physics step, trigger reports) → Update →
// due sequences → LateUpdate → rendering → end-of-frame sequences → deferred destroys and
// the scene load ordered during the frame.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace tether {

class Assets;
class AudioService;
class Input;
class PhysicsWorld;
class Preferences;
class Random;
class Services;

/// What a world needs from its surroundings; the app fills it once at start.
struct WorldSetup {
  std::shared_ptr<Assets> assets;          ///< data files (scenes, templates, sounds)
  std::string dataDir;                     ///< persistent data (save file, preferences)
  std::uint64_t seed = 1;
};

class World {
 public:
  explicit World(WorldSetup setup = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world that game code talks to (the most recently constructed one still alive).
  static World& Current();
  static bool HasCurrent();
  /// Runs whenever a world is torn down, for caches kept per world (registered once).
  static void AddTeardownHook(void (*hook)());
  /// Runs after every scene load, once its objects are live and awake: caches that a scene
  /// fills before its first frame (registered once).
  static void AddSceneLoadHook(void (*hook)(World&));
  /// Wires the services of every world made from now on that no app wires (the unit tests set
  /// EquipHeadlessServices); nullptr: worlds get only what their maker gives them.
  static void SetDefaultServices(void (*equip)(World&));

  // --- Objects -------------------------------------------------------------------------
  /// A new object, not yet live: fill it, then Adopt() it (scene and template building).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Makes a built object tree live: creation hooks run for its active components.
  void Adopt(GameObject* root);
  /// CreateObject + Adopt, for objects that game code makes on the fly.
  GameObject* Spawn(std::string name, Vec3 position = {}, GameObject* parent = nullptr);
  /// A copy of the named template at a position and z rotation (degrees).
  GameObject* Instantiate(std::string_view templateName, Vec3 position, float rotation = 0,
                          GameObject* parent = nullptr);
  /// A copy of the named template where the template itself places it.
  GameObject* Instantiate(std::string_view templateName);

  /// Destroys an object (and its children) or a component at the end of this frame, or after
  /// `delaySeconds` of scaled time.
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  /// Throws away an object tree that was built but never adopted (template checks).
  void DiscardUnadopted(GameObject* root);

  /// Active objects only, in creation order.
  GameObject* Find(std::string_view name) const;
  /// Lookups by tag read the world's tag buckets: no scan of the world, no allocation
  /// (FindGameObjectsWithTag allocates its result; ForEachWithTag does not).
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// Calls `f(GameObject&)` for each active object with the tag, in creation order; `f` returns
  /// false to stop early (or void to see them all). Objects tagged during the walk may be missed.
  template <class F> void ForEachWithTag(std::string_view tag, F&& f) const;
  /// Every object in the world, active or not, in creation order.
  std::vector<GameObject*> AllObjects() const;
  /// Calls `f(GameObject&)` for each active object in creation order, allocating nothing.
  template <class F> void ForEachObject(F&& f) const {
    const std::size_t n = objects_.size();  // objects made during the walk wait
    for (std::size_t i = 0; i < n; ++i) {
      GameObject* o = objects_[i].get();
      if (!o->IsDestroyed() && o->activeInHierarchy()) f(*o);
    }
  }
  template <class T> T* FindObjectOfType() const;

  // --- Change journal ----------------------------------------------------------------------
  /// Starts listing the objects that move or change (transform calls, physics poses,
  /// re-parenting, GameObject::MarkChanged) for DeliverChanges; off until a cache that follows
  /// places (the renderer index) asks for it, since nothing else would empty the list.
  void KeepChangeJournal();
  bool keepsChangeJournal() const { return journalOn_; }
  /// Calls OnObjectChanged on every listening component of the objects listed since the last
  /// delivery and of their descendants (at least once each), then empties the list. The
  /// listeners must not move objects. Allocates nothing.
  void DeliverChanges();

  // --- Watched moves ----------------------------------------------------------------------
  /// Physics follows the objects its bodies and colliders sit on: an object watched here (a
  /// count, one per WatchMoves not yet undone by UnwatchMoves) is listed whenever its place may
  /// have changed: code changed its transform or one above it, or re-parented it or one above it,
  /// or physics wrote its simulated pose to an object above it (the pose physics writes to the
  /// object itself is not listed). The watcher then visits only those instead of all it holds.
  void WatchMoves(GameObject& object);
  void UnwatchMoves(GameObject& object);
  /// Calls `f(GameObject&)` once for each watched object listed since the last call, in the order
  /// they were listed, and empties the list; `f` must not move objects. Allocates nothing.
  template <class F> void TakeWatchedMoves(F&& f);

  // --- Scenes ----------------------------------------------------------------------------
  /// Orders a scene load; it happens at the end of the current frame.
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view nameOrPath);
  /// Orders the active scene loaded again from the file it came from, also when it was loaded
  /// by path and has no build number.
  void ReloadScene();
  /// Loads at once (used at start-up, before the first frame).
  void LoadSceneNow(std::string_view nameIndexOrPath);
  int activeSceneIndex() const { return sceneIndex_; }
  const std::string& activeSceneName() const { return sceneName_; }
  const std::string& activeSceneFile() const { return sceneFile_; }
  bool HasPendingSceneLoad() const { return pendingScene_.has_value(); }
  /// Scene loads performed so far, the first one and reloads included.
  std::uint64_t sceneLoads() const { return sceneLoads_; }

  // --- Frame ------------------------------------------------------------------------------
  void RunFrame(double realSeconds);
  /// Tells the started components whether the app has the focus; only changes are told.
  void SetApplicationFocus(bool hasFocus);
  bool hasApplicationFocus() const { return focused_; }
  /// Called between LateUpdate and the end-of-frame sequences (the renderer draws here).
  std::function<void()> onRender;
  /// Called once per frame right after input takes effect, before any component runs (the
  /// app routes the pointer and menu controls to the UI here).
  std::function<void()> afterInput;

  // --- Services -------------------------------------------------------------------------
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Services& services() { return *services_; }
  Assets& assets() { return *setup_.assets; }
  const std::string& dataDir() const { return setup_.dataDir; }
  PhysicsWorld& physics();
  Input& input();
  Random& random();
  /// The class-wide instance of a class (Instance<T>) in this world; cleared with the world.
  /// Slot `index` of the class-wide instances (see Instance); sized at start for every class
  /// declared then, grown only for one declared later.
  std::shared_ptr<Object>& InstanceSlot(std::size_t index) {
    if (index >= instances_.size()) instances_.resize(index + 1);
    return instances_[index];
  }

  /// Counts of hook calls, for tests and the frame benchmark.
  std::uint64_t frame() const { return clock_.frameCount(); }

  /// Grows whenever an object or component becomes live, active, inactive, enabled, disabled,
  /// destroyed or retagged: lookups made every frame (the main camera) cache their answer
  /// against it.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  /// Sequences started so far (each is an event of play: its coroutine frame is allocated).
  std::uint64_t sequencesStarted() const { return sequencesStarted_; }
  /// Objects made so far (scene, templates and spawns), for tests and benchmarks.
  std::uint64_t objectsCreated() const { return nextObjectSerial_ - 1; }
  /// Unique for the process, unlike the world's address.
  std::uint64_t serial() const { return serial_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Tag;

  void OnTagChanged(GameObject& object, std::string_view previous);
  void AddToTagBucket(GameObject& object);
  void RemoveFromTagBucket(GameObject& object, std::string_view tag);
  const std::vector<GameObject*>* TagBucket(std::string_view tag) const;

  void OnComponentAttached(Component& c);
  void SetHierarchyActive(GameObject& object, bool active);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void RunPendingStarts();
  void RunSequences(SequencePhase phase);
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void DeliverChangesBelow(GameObject& object);
  void PerformSceneLoad();
  void CheckServices();
  void Compact();
  template <class F> void ForEachLiveComponent(F&& f);
  /// Runs one frame hook (FixedUpdate, Update or LateUpdate, `idleBit` its Component::kIdle…)
  /// over the components of its list, then drops those that turned out not to have it.
  template <class F> void RunFrameHook(std::vector<Component*>& list, std::uint8_t idleBit, F&& f);

  WorldSetup setup_;
  Clock clock_;
  std::unique_ptr<Services> services_;
  bool servicesChecked_ = false;
  std::vector<std::shared_ptr<Object>> instances_;

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<Component>> components_;  // hook order: attachment order
  // Per frame hook, the components that may have it, in attachment order: a level's many
  // sprites, colliders and bodies have none and are not visited three times a frame.
  std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;  // the batch RunPendingStarts is running
  std::vector<std::shared_ptr<SequenceState>> sequences_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct Delayed { std::weak_ptr<Object> target; double due; };
  std::vector<Delayed> delayedDestroys_;
  bool needsCompact_ = false;
  // Destroyed since the last Compact, which takes them out of objects_ and components_.
  std::vector<GameObject*> destroyedObjects_;
  std::vector<Component*> destroyedComponents_;
  std::uint64_t nextAttachSerial_ = 1;
  // Objects moved or changed since the last DeliverChanges, each once (GameObject::inChangeJournal_).
  bool journalOn_ = false;
  std::vector<GameObject*> changeJournal_;
  // Watched objects moved by code or re-parented since TakeWatchedMoves (GameObject::inWatchedMoves_).
  std::vector<GameObject*> watchedMoves_;
  // Objects that are not destroyed, by tag, in creation order ("Untagged" has no bucket).
  std::map<std::string, std::vector<GameObject*>, std::less<>> tagBuckets_;
  std::uint64_t nextObjectSerial_ = 1;
  std::uint64_t sequencesStarted_ = 0;
  std::uint64_t hierarchyVersion_ = 1;
  std::uint64_t serial_;

  std::optional<std::string> pendingScene_;
  int sceneIndex_ = -1;
  std::uint64_t sceneLoads_ = 0;
  std::string sceneName_;
  std::string sceneFile_;  // the file the active scene was read from
  bool focused_ = true;
};

template <class F>
void World::ForEachWithTag(std::string_view tag, F&& f) const {
  if (tag == Tag::kUntagged) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      GameObject* o = objects_[i].get();
      if (o->IsDestroyed() || !o->activeInHierarchy() || o->tag != tag) continue;
      if constexpr (std::is_same_v<decltype(f(*o)), bool>) {
        if (!f(*o)) return;
      } else {
        f(*o);
      }
    }
    return;
  }
  const std::vector<GameObject*>* bucket = TagBucket(tag);
  if (!bucket) return;
  // By index: `f` may retag or destroy objects, which changes the bucket under the walk.
  for (std::size_t i = 0; i < bucket->size(); ++i) {
    GameObject* o = (*bucket)[i];
    if (!o->activeInHierarchy()) continue;
    if constexpr (std::is_same_v<decltype(f(*o)), bool>) {
      if (!f(*o)) return;
    } else {
      f(*o);
    }
  }
}

template <class F>
void World::TakeWatchedMoves(F&& f) {
  for (GameObject* o : watchedMoves_) {
    o->inWatchedMoves_ = false;
    if (!o->IsDestroyed() && o->transformWatchers_ > 0) f(*o);
  }
  watchedMoves_.clear();
}

template <class T>
T* World::FindObjectOfType() const {
  for (const auto& o : objects_) {
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace tether
