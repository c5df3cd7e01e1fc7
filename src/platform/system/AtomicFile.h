#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace tether {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old or the new contents:
// the bytes go to a temporary file in the same directory, which is flushed to disk and renamed over the
// target, and then the directory is flushed. Returns false, leaving no temporary behind, on any failure.
// Never throws. A writer killed mid-save leaves a "<name>.tmp.<pid>.<n>" file, which the next successful
// write removes.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The contents of a regular file of at most `maxBytes` bytes; nullopt when it is missing, unreadable,
// not a regular file or larger. Never throws.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes = 16 * 1024 * 1024);

}  // namespace tether
