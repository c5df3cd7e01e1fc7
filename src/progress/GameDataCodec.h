#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "progress/GameData.h"

namespace tether {

// The library the record type is said to come from: the game's own. Readers do not check it, so
// files written under another name load all the same.
inline constexpr std::string_view kGameDataLibrary = "Tetherline, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The whole save file for `data`: one .NET binary serialisation stream with the record as its root object.
std::vector<std::uint8_t> EncodeGameData(const GameData& data,
                                         std::string_view libraryName = kGameDataLibrary);

// The record held by a save file, or nullopt when the bytes are not a stream whose root is a `GameData`.
// Members are matched by name; unknown members are skipped and missing ones keep a fresh record's values.
// `missingMembers`, when given, receives the names of the record's members the stream lacks.
std::optional<GameData> DecodeGameData(std::span<const std::uint8_t> bytes,
                                       std::vector<std::string>* missingMembers = nullptr);

}  // namespace tether
