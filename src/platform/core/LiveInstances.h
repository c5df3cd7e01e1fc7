#pragma once
// Every instance of a class alive in the process, kept as they are made and destroyed, for
// lookups that run every frame and must not walk all of a world's objects (the root canvases,
// the event system). A class takes part by deriving from LiveInstances<itself>. The list is in
// no particular order (removal swaps in the last entry) and spans every world: callers filter
// by world and order what they find themselves.
#include <cstddef>
#include <vector>

namespace tether {

template <class T>
class LiveInstances {
 public:
  /// Calls `f(T&)` for every live instance; `f` must not make or destroy instances.
  template <class F>
  static void ForEachLive(F&& f) {
    for (LiveInstances* p : List()) f(static_cast<T&>(*p));
  }
  static std::size_t LiveCount() { return List().size(); }

 protected:
  LiveInstances() { Enlist(); }
  LiveInstances(const LiveInstances&) { Enlist(); }
  LiveInstances& operator=(const LiveInstances&) { return *this; }  // the slot stays this object's
  ~LiveInstances() {
    auto& all = List();
    all[slot_] = all.back();
    all[slot_]->slot_ = slot_;
    all.pop_back();
  }

 private:
  static std::vector<LiveInstances*>& List() {
    static std::vector<LiveInstances*> all;
    return all;
  }
  void Enlist() {
    slot_ = List().size();
    List().push_back(this);
  }
  std::size_t slot_ = 0;
};

}  // namespace tether
