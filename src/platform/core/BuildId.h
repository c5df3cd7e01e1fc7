#pragma once
// The GNU build-id of a loaded program or library (the linker's hash of its code and data, in
// a note of the ELF file): what a file made by a piece of code is keyed on, so that a rebuilt
// or upgraded one never takes the file of another for its own.
#include <string>
#include <string_view>

namespace tether {

class BuildId {
 public:
  /// Hex digits of the build-id of the loaded object whose code or data holds `address`;
  /// empty when there is none (no such object, no note, a platform without ELF).
  static std::string Of(const void* address);
  /// The same for the first loaded library whose path holds `name` (e.g. "libm.so").
  static std::string OfLibrary(std::string_view name);
};

}  // namespace tether
