// Class-wide instances: their slots in the current world and the check on a missing one.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace tether {

namespace {
// On in debug builds; TETHER_INSTANCE_CHECKS=1 or 0 in the environment overrides.
bool DefaultChecks() {
  if (const char* env = std::getenv("TETHER_INSTANCE_CHECKS"); env && *env) return *env != '0';
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}
// Read on first use, so that a setting made during static initialisation (the tests') holds.
bool& Checks() {
  static bool on = DefaultChecks();
  return on;
}

std::string ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string s = status == 0 && name ? name.get() : type.name();
  if (s.rfind("tether::", 0) == 0) s.erase(0, 8);
  return s;
}
}  // namespace

void InstanceChecks::Enable(bool on) { Checks() = on; }
bool InstanceChecks::Enabled() { return Checks(); }

namespace {
std::vector<std::type_index>& DeclaredTypes() {
  static std::vector<std::type_index> types;
  return types;
}
}  // namespace

std::size_t instance_detail::Declare(const std::type_info& type) {
  auto& types = DeclaredTypes();
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i] == std::type_index(type)) return i;
  }
  types.emplace_back(type);
  return types.size() - 1;
}

std::size_t instance_detail::Declared() { return DeclaredTypes().size(); }

std::shared_ptr<Object>& instance_detail::Slot(std::size_t index) {
  if (World::HasCurrent()) return World::Current().InstanceSlot(index);
  static std::shared_ptr<Object> none;
  none.reset();
  return none;
}

void instance_detail::Missing(const std::type_info& type, bool everSet) {
  const std::string what = ClassName(type) + "::instance" +
                           (everSet ? " used after its object was destroyed (read it with Last())"
                                    : " used while there is none");
  if (Checks()) throw std::logic_error(what);
  static std::set<std::string> reported;
  if (reported.insert(what).second) Log::Error(what);
}

}  // namespace tether
