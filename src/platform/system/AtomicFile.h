#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/FileRead.h"

namespace tether {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old or the new contents:
// the bytes go to a temporary file in the same directory, which is flushed to disk and renamed over the
// target, and then the directory is flushed. Returns false, leaving no temporary behind, on any failure.
// Never throws. A writer killed mid-save leaves a "<name>.tmp.<pid>.<n>" file, which the next successful
// write removes.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Replaces `path` with `pieces`, one after another, by the same temporary and rename, so that a reader
// sees the old file or the whole new one; but nothing is flushed to disk. For files the game can make
// again (its caches), whose own checks catch one torn by a power cut. Returns false, leaving no
// temporary behind, on any failure. Never throws.
bool ReplaceFile(const std::filesystem::path& path, std::initializer_list<std::span<const std::uint8_t>> pieces);

// The bytes of `count` objects at `data`, as the writers above take them.
template <class T>
std::span<const std::uint8_t> BytesOf(const T* data, std::size_t count = 1) {
  return {reinterpret_cast<const std::uint8_t*>(data), count * sizeof(T)};
}

// The contents of a regular file of at most `maxBytes` bytes; nullopt when it is missing, unreadable,
// not a regular file or larger. Never throws.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes = 16 * 1024 * 1024);

// Keeps a file the game cannot use beside it instead of losing it: moves `path` to the first free name
// of "<name>.bad", "<name>.bad.1", "<name>.bad.2", ... so that an older kept copy is never replaced.
// Returns the new path, or nullopt when nothing could be moved. Never throws.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);
// As MoveAside, but copies a regular file and leaves it in place.
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& path);

}  // namespace tether
