/*
 * Finds the build-id of a loaded ELF object by walking the program headers the dynamic loader
 * reports. Both lookups run dl_iterate_phdr with a Search that carries the key in and the hex text
 * out, one matching by address and the other by path. The first match ends the walk, even when
 * that object has no build-id note and the result stays empty.
 */
#include "platform/core/BuildId.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#endif

#include <cstdint>
#include <cstring>

namespace tether {

#if defined(__linux__)
namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

// The NT_GNU_BUILD_ID note among the object's note segments.
std::string NoteOf(const dl_phdr_info* info) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    // p_vaddr is relative to the object's load base, so dlpi_addr is added to get the address in
    // memory.
    const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
    const unsigned char* end = at + segment.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, at, sizeof note);
      const unsigned char* name = at + sizeof note;
      // Name and descriptor are each padded to four bytes: a size of 5 takes up 8, while 4 or 20
      // stay as they are.
      const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
      const unsigned char* next = desc + ((note.n_descsz + 3) & ~3u);
      if (next > end) break;
      // The name size of 4 includes the closing zero byte, which memcmp compares too.
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
          note.n_descsz > 0) {
        return Hex(desc, note.n_descsz);
      }
      at = next;
    }
  }
  return {};
}

bool Holds(const dl_phdr_info* info, std::uintptr_t address) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    // Comparing the offset with the size avoids computing the segment's end, which could overflow.
    if (address >= begin && address - begin < segment.p_memsz) return true;
  }
  return false;
}

struct Search {
  std::uintptr_t address = 0;
  std::string_view name;
  std::string found;
};

}  // namespace

std::string BuildId::Of(const void* address) {
  Search search;
  search.address = reinterpret_cast<std::uintptr_t>(address);
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& s = *static_cast<Search*>(data);
        // Returning 0 moves on to the next object; any other value stops the walk.
        if (!Holds(info, s.address)) return 0;
        s.found = NoteOf(info);
        return 1;
      },
      &search);
  return search.found;
}

std::string BuildId::OfLibrary(std::string_view name) {
  Search search;
  search.name = name;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& s = *static_cast<Search*>(data);
        // Matches any part of the path, so a short name may hit an earlier library in the loader's
        // order.
        if (!info->dlpi_name || std::string_view(info->dlpi_name).find(s.name) == std::string_view::npos) return 0;
        s.found = NoteOf(info);
        return 1;
      },
      &search);
  return search.found;
}

#else

std::string BuildId::Of(const void*) { return {}; }
std::string BuildId::OfLibrary(std::string_view) { return {}; }

#endif

}  // namespace tether
