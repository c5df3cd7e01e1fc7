#include "platform/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/Assets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneLoader.h"
#include "platform/core/Services.h"
#include "platform/system/DurableWriter.h"

namespace tether {

namespace {
// Live worlds, oldest first; the current one is the newest. A world may go before a newer one
// (a test replacing its game), so each leaves the list wherever it stands.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
void (*gDefaultServices)(World&) = nullptr;
std::vector<void (*)()>& TeardownHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
std::vector<void (*)(World&)>& SceneLoadHooks() {
  static std::vector<void (*)(World&)> hooks;
  return hooks;
}
std::uint64_t gNextWorldSerial = 1;
}  // namespace

World::World(WorldSetup setup)
    : setup_(std::move(setup)), services_(std::make_unique<Services>()), serial_(gNextWorldSerial++) {
  if (!setup_.assets) setup_.assets = std::make_shared<Assets>("");
  LiveWorlds().push_back(this);
  services_->input = std::make_unique<Input>();
  services_->random = std::make_unique<Random>(setup_.seed);
  services_->physics = std::make_unique<PhysicsWorld>(*this);
  clock_.SetFixedDeltaTime(setup_.assets->project().fixedDeltaTime);
  // Room from the start, so that the lists of a frame do not grow during play.
  instances_.resize(instance_detail::Declared());
  pendingStart_.reserve(256);
  startBatch_.reserve(256);
  destroyQueue_.reserve(64);
  componentDestroyQueue_.reserve(64);
  delayedDestroys_.reserve(64);
  destroyedObjects_.reserve(64);
  destroyedComponents_.reserve(128);
  watchedMoves_.reserve(256);
  if (gDefaultServices) gDefaultServices(*this);
}

World::~World() {
  // Tear down every object (kept ones too) so that hooks and sequences end in order.
  for (auto& o : objects_) {
    if (!o->IsDestroyed() && !o->parent()) DestroyNow(*o);
  }
  sequences_.clear();
  changeJournal_.clear();
  watchedMoves_.clear();
  destroyedObjects_.clear();
  destroyedComponents_.clear();
  objects_.clear();
  for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) list->clear();
  components_.clear();
  services_.reset();
  instances_.clear();
  for (auto hook : TeardownHooks()) hook();
  DurableWriter::Shared().Flush();  // what this world saved is on disk when it is gone
  std::erase(LiveWorlds(), this);
}

World& World::Current() {
  if (LiveWorlds().empty()) throw std::logic_error("no world is running");
  return *LiveWorlds().back();
}
bool World::HasCurrent() { return !LiveWorlds().empty(); }

void World::SetDefaultServices(void (*equip)(World&)) { gDefaultServices = equip; }

// At start (the first scene load or frame): every service is wired, or the run stops here.
void World::CheckServices() {
  if (servicesChecked_) return;
  if (const std::string missing = services_->Missing(); !missing.empty()) {
    throw std::logic_error("the world was started without a " + missing +
                           " (the app wires every service before the first frame)");
  }
  servicesChecked_ = true;
}

void World::AddTeardownHook(void (*hook)()) {
  auto& hooks = TeardownHooks();
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void World::AddSceneLoadHook(void (*hook)(World&)) {
  auto& hooks = SceneLoadHooks();
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

PhysicsWorld& World::physics() { return *services_->physics; }
Input& World::input() { return *services_->input; }
Random& World::random() { return *services_->random; }

// --- Objects ---------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->serial_ = nextObjectSerial_++;
  objects_.push_back(std::move(object));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  }
  return raw;
}

void World::Adopt(GameObject* root) {
  const bool parentActive = !root->parent_ || root->parent_->activeInHierarchy_;
  SetHierarchyActive(*root, root->activeSelf_ && parentActive);
}

GameObject* World::Spawn(std::string name, Vec3 position, GameObject* parent) {
  GameObject* o = CreateObject(std::move(name), parent);
  o->transform().SetPosition(position);
  Adopt(o);
  return o;
}

GameObject* World::Instantiate(std::string_view templateName, Vec3 position, float rotation, GameObject* parent) {
  GameObject* o = SceneLoader(*this).BuildTemplate(templateName, parent);
  o->transform().SetPosition(position);
  o->transform().SetRotation(rotation);
  Adopt(o);
  return o;
}

GameObject* World::Instantiate(std::string_view templateName) {
  GameObject* o = SceneLoader(*this).BuildTemplate(templateName, nullptr);
  Adopt(o);
  return o;
}

void World::DiscardUnadopted(GameObject* root) {
  if (!root || root->activeInHierarchy_) return;
  DestroyNow(*root);  // freed at the end of the frame, never in the middle of a hook pass
}

void World::OnComponentAttached(Component& c) {
  ++hierarchyVersion_;
  c.attachSerial_ = nextAttachSerial_++;
  components_.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
  // Hooks its class is known to leave empty are never called.
  if (!(c.idleHooks_ & Component::kIdleFixedUpdate)) fixedUpdaters_.push_back(&c);
  if (!(c.idleHooks_ & Component::kIdleUpdate)) updaters_.push_back(&c);
  if (!(c.idleHooks_ & Component::kIdleLateUpdate)) lateUpdaters_.push_back(&c);
  if (c.owner_->activeInHierarchy_) ActivateComponent(c);
}

void World::SetHierarchyActive(GameObject& object, bool active) {
  if (object.IsDestroyed()) return;
  const bool was = object.activeInHierarchy_;
  object.activeInHierarchy_ = active;
  if (active != was) {
    ++hierarchyVersion_;
    // By index over the live list: hooks may add components (they are activated as they are
    // attached), and destroyed ones stay in the list until the end of the frame.
    const std::size_t n = object.components_.size();
    for (std::size_t i = 0; i < n && i < object.components_.size(); ++i) {
      const std::shared_ptr<Component> c = object.components_[i];
      if (c->IsDestroyed()) continue;
      if (active) {
        ActivateComponent(*c);
      } else {
        c->StopAllSequences();
        DeactivateComponent(*c);
      }
    }
  }
  // A copy, since hooks may re-parent children; on the stack for the usual few.
  const std::size_t count = object.children_.size();
  if (count <= 16) {
    GameObject* children[16];
    std::copy(object.children_.begin(), object.children_.end(), children);
    for (std::size_t i = 0; i < count; ++i) SetHierarchyActive(*children[i], active && children[i]->activeSelf_);
  } else {
    const std::vector<GameObject*> children = object.children_;
    for (GameObject* child : children) SetHierarchyActive(*child, active && child->activeSelf_);
  }
}

void World::ActivateComponent(Component& c) {
  if (!c.owner_ || !c.owner_->activeInHierarchy_ || c.IsDestroyed()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (!c.owner_ || !c.owner_->activeInHierarchy_) return;  // Awake may deactivate its object
  }
  if (c.enabled_ && !c.enabledCalled_) {
    ++hierarchyVersion_;
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.started_) pendingStart_.push_back(&c);
  }
}

void World::DeactivateComponent(Component& c) {
  ++hierarchyVersion_;  // also reached when only the enabled flag changed
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void World::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->IsDestroyed()) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({object->weak_from_this(), clock_.time() + delaySeconds});
  } else {
    destroyQueue_.push_back(object);
  }
}

void World::Destroy(Component* component) {
  if (component && !component->IsDestroyed()) componentDestroyQueue_.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;  // the whole tree is kept
  object->keptAcrossLoads_ = true;
}

GameObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->IsDestroyed() && o->activeInHierarchy_ && o->name == name) return o.get();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachWithTag(tag, [&](GameObject& o) {
    found = &o;
    return false;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachWithTag(tag, [&](GameObject& o) { out.push_back(&o); });
  return out;
}

const std::vector<GameObject*>* World::TagBucket(std::string_view tag) const {
  auto it = tagBuckets_.find(tag);
  return it == tagBuckets_.end() ? nullptr : &it->second;
}

void World::AddToTagBucket(GameObject& object) {
  if (object.tag == Tag::kUntagged) return;
  auto it = tagBuckets_.find(object.tag.str());
  if (it == tagBuckets_.end()) it = tagBuckets_.emplace(object.tag.str(), std::vector<GameObject*>{}).first;
  auto& bucket = it->second;
  // Creation order: an object tagged late goes where its serial puts it.
  const auto at = std::upper_bound(bucket.begin(), bucket.end(), object.serial_,
                                   [](std::uint64_t serial, const GameObject* o) { return serial < o->serial_; });
  bucket.insert(at, &object);
}

void World::RemoveFromTagBucket(GameObject& object, std::string_view tag) {
  if (tag == Tag::kUntagged) return;
  auto it = tagBuckets_.find(tag);
  if (it == tagBuckets_.end()) return;
  auto& bucket = it->second;
  const auto at = std::lower_bound(bucket.begin(), bucket.end(), object.serial_,
                                   [](const GameObject* o, std::uint64_t serial) { return o->serial_ < serial; });
  if (at != bucket.end() && *at == &object) bucket.erase(at);
}

void World::OnTagChanged(GameObject& object, std::string_view previous) {
  if (object.IsDestroyed()) return;
  ++hierarchyVersion_;
  RemoveFromTagBucket(object, previous);
  AddToTagBucket(object);
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) {
    if (!o->IsDestroyed()) out.push_back(o.get());
  }
  return out;
}

void World::DestroyNow(GameObject& object) {
  if (object.IsDestroyed()) return;
  auto children = object.children_;
  for (GameObject* child : children) DestroyNow(*child);
  for (auto& c : object.components_) DestroyComponentNow(*c);
  RemoveFromTagBucket(object, object.tag);
  ++hierarchyVersion_;
  object.destroyed_ = true;
  object.activeInHierarchy_ = false;
  destroyedObjects_.push_back(&object);
  object.RemoveWatchedAbove(object.transformWatchers_ + object.watchedBelow_);
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
  needsCompact_ = true;
}

void World::DestroyComponentNow(Component& c) {
  if (c.IsDestroyed()) return;
  c.StopAllSequences();
  DeactivateComponent(c);
  if (c.awoken_) c.OnDestroy();
  ++hierarchyVersion_;
  c.destroyed_ = true;
  if (c.owner_) destroyedComponents_.push_back(&c);  // never attached: in no list
  needsCompact_ = true;
}

void World::FlushDestroys() {
  const double now = clock_.time();
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (now + 1e-9 >= it->due) {
      if (auto target = it->target.lock()) destroyQueue_.push_back(static_cast<GameObject*>(target.get()));
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Hooks run by a destroy may queue more destroys; keep going until the queue is empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : objects) DestroyNow(*o);
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : comps) DestroyComponentNow(*c);
  }
}

namespace {
// Drops the entries of `gone` from `list`, both in the order of `serialOf` (creation or
// attachment): each is found by a binary search and the rest slides down once, so that the
// objects that stay are not visited.
template <class T, class SerialOf>
void EraseInOrder(std::vector<std::shared_ptr<T>>& list, std::vector<T*>& gone, SerialOf serialOf) {
  if (gone.empty()) return;
  std::sort(gone.begin(), gone.end(), [&](const T* a, const T* b) { return serialOf(a) < serialOf(b); });
  std::size_t write = 0, read = 0;
  bool moved = false;
  for (T* g : gone) {
    const auto at = std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(read), list.end(), serialOf(g),
                                     [&](const std::shared_ptr<T>& e, std::uint64_t s) { return serialOf(e.get()) < s; });
    if (at == list.end() || at->get() != g) continue;  // listed twice
    const auto pos = static_cast<std::size_t>(at - list.begin());
    if (!moved) {
      write = read = pos;
      moved = true;
    } else {
      std::move(list.begin() + static_cast<std::ptrdiff_t>(read), at, list.begin() + static_cast<std::ptrdiff_t>(write));
      write += pos - read;
    }
    read = pos + 1;
  }
  if (!moved) return;
  std::move(list.begin() + static_cast<std::ptrdiff_t>(read), list.end(), list.begin() + static_cast<std::ptrdiff_t>(write));
  list.resize(write + (list.size() - read));
}
}  // namespace

void World::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
    std::erase_if(*list, [](const Component* c) { return c->IsDestroyed(); });  // before they may be freed
  }
  std::erase_if(pendingStart_, [](Component* c) { return c->IsDestroyed(); });
  std::erase_if(changeJournal_, [](const GameObject* o) { return o->IsDestroyed(); });
  std::erase_if(watchedMoves_, [](const GameObject* o) { return o->IsDestroyed(); });
  // Only what was destroyed since the last time is visited: a component leaves its live
  // object's list, a destroyed object's components and children let go of it.
  for (Component* c : destroyedComponents_) {
    GameObject* o = c->owner_;
    if (!o || o->IsDestroyed()) continue;
    std::erase_if(o->components_, [](const auto& own) {
      if (!own->IsDestroyed()) return false;
      own->owner_ = nullptr;
      return true;
    });
  }
  for (GameObject* o : destroyedObjects_) {
    for (auto& c : o->components_) c->owner_ = nullptr;  // the object's memory may go now
    o->children_.clear();
  }
  EraseInOrder(components_, destroyedComponents_, [](const Component* c) { return c->attachSerial_; });
  EraseInOrder(objects_, destroyedObjects_, [](const GameObject* o) { return o->serial_; });
  destroyedComponents_.clear();
  destroyedObjects_.clear();
}

// --- Change journal ------------------------------------------------------------------------

void World::KeepChangeJournal() {
  if (journalOn_) return;
  journalOn_ = true;
  changeJournal_.reserve(256);
}

void World::DeliverChanges() {
  // By index over what was listed before: an object marked during the delivery stays listed
  // for the next one.
  const std::size_t n = changeJournal_.size();
  for (std::size_t i = 0; i < n; ++i) changeJournal_[i]->inChangeJournal_ = false;
  for (std::size_t i = 0; i < n; ++i) {
    GameObject* o = changeJournal_[i];
    if (!o->IsDestroyed()) DeliverChangesBelow(*o);
  }
  changeJournal_.erase(changeJournal_.begin(), changeJournal_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::DeliverChangesBelow(GameObject& object) {
  for (const auto& c : object.components_) {
    if (c->listensToChanges_ && !c->IsDestroyed()) c->OnObjectChanged();
  }
  for (GameObject* child : object.children_) DeliverChangesBelow(*child);
}

// --- Watched moves ---------------------------------------------------------------------------

void World::WatchMoves(GameObject& object) {
  ++object.transformWatchers_;
  object.AddWatchedAbove(1);
}

void World::UnwatchMoves(GameObject& object) {
  if (object.transformWatchers_ == 0) return;
  --object.transformWatchers_;
  object.RemoveWatchedAbove(1);
}

// --- Scenes ----------------------------------------------------------------------------------

void World::LoadScene(int buildIndex) { pendingScene_ = std::to_string(buildIndex); }
void World::LoadScene(std::string_view nameOrPath) { pendingScene_ = std::string(nameOrPath); }
void World::ReloadScene() { pendingScene_ = sceneFile_.empty() ? std::to_string(sceneIndex_) : sceneFile_; }

void World::LoadSceneNow(std::string_view nameIndexOrPath) {
  pendingScene_ = std::string(nameIndexOrPath);
  PerformSceneLoad();
  // What the load let go (the probes that checked its templates) is freed with the load, as a
  // load inside a frame is, not by the scene's first frame.
  Compact();
}

void World::PerformSceneLoad() {
  CheckServices();
  const std::string which = *std::exchange(pendingScene_, std::nullopt);
  const SceneRef scene = setup_.assets->ResolveScene(which);  // throws DataError when unknown
  for (auto& o : objects_) {
    if (!o->IsDestroyed() && !o->parent_ && !o->keptAcrossLoads_) DestroyNow(*o);
  }
  delayedDestroys_.clear();
  Compact();
  sceneIndex_ = scene.index;
  sceneName_ = scene.name;
  sceneFile_ = scene.file.string();
  ++sceneLoads_;
  SceneLoader(*this).LoadScene(scene);
  for (auto hook : SceneLoadHooks()) hook(*this);
}

// --- Frame -----------------------------------------------------------------------------------

template <class F>
void World::ForEachLiveComponent(F&& f) {
  // Components added during the pass wait for the next one.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i].get();
    if (c->started_ && c->IsActiveAndEnabled()) f(*c);
  }
}

template <class F>
void World::RunFrameHook(std::vector<Component*>& list, std::uint8_t idleBit, F&& f) {
  // Components added during the pass wait for the next one.
  const std::size_t n = list.size();
  bool learnt = false;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->IsActiveAndEnabled()) continue;
    f(*c);
    learnt |= (c->idleHooks_ & idleBit) != 0;
  }
  if (learnt) std::erase_if(list, [idleBit](const Component* c) { return (c->idleHooks_ & idleBit) != 0; });
}

void World::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    // Swapped with last batch's emptied list, so that both keep their capacity.
    std::vector<Component*>& batch = startBatch_;
    batch.clear();
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      if (c->started_ || c->IsDestroyed()) continue;
      if (!c->IsActiveAndEnabled()) continue;  // it starts when it is next enabled
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunSequences(SequencePhase phase) {
  Sequence::promise_type::inEndOfFramePhase = phase == SequencePhase::EndOfFrame;
  const std::size_t n = sequences_.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::shared_ptr<SequenceState> s = sequences_[i];
    StepSequence(*s, phase);
  }
  Sequence::promise_type::inEndOfFramePhase = false;
  std::erase_if(sequences_, [](const auto& s) { return !s->running && (s->stopped || s->Done()); });
}

void World::SetApplicationFocus(bool hasFocus) {
  if (hasFocus == focused_) return;
  focused_ = hasFocus;
  ForEachLiveComponent([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
  // An app in the background may be killed without a word: what the game saved, even just now on
  // hearing of the lost focus, is on disk before it goes there.
  if (!hasFocus) DurableWriter::Shared().Flush();
}

void World::RunFrame(double realSeconds) {
  CheckServices();
  DurableWriter::Shared().ReportFailures();  // saves of earlier frames that could not be written
  clock_.BeginFrame(realSeconds);
  // Real time: voices that ended since the last frame are over before game code asks.
  if (services_->audio) services_->audio->Update(static_cast<float>(realSeconds));
  services_->input->BeginFrame();
  if (afterInput) afterInput();
  RunPendingStarts();

  const int steps = clock_.TakeDueSteps();
  for (int i = 0; i < steps; ++i) {
    clock_.BeginPhysicsStep();
    RunFrameHook(fixedUpdaters_, Component::kIdleFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    physics().Step(clock_.fixedDeltaTime());
    clock_.EndPhysicsStep();
    RunPendingStarts();
  }

  RunFrameHook(updaters_, Component::kIdleUpdate, [](Component& c) { c.Update(); });
  RunSequences(SequencePhase::Update);
  RunPendingStarts();
  RunFrameHook(lateUpdaters_, Component::kIdleLateUpdate, [](Component& c) { c.LateUpdate(); });
  if (onRender) onRender();
  RunSequences(SequencePhase::EndOfFrame);

  FlushDestroys();
  if (pendingScene_) PerformSceneLoad();
  Compact();
  services_->input->EndFrame();
}

}  // namespace tether
