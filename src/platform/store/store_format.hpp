#pragma once
// Pieces of the prefs.json document shared by the parser, the writer and the
// store (docs/saves.md describes the format). Internal to src/platform/store.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/pref_store.hpp"

namespace freshstand::store_format {

inline constexpr std::string_view kFormatName = "freshstand-prefs";
// The document version this game writes and the newest it reads.
inline constexpr std::int64_t kVersion = 1;
// Far above any real save (5,000 keys are about 250 KB); stops a wrong file
// from taking all memory.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 20;
// The document is three levels deep; anything much deeper is not a save.
inline constexpr int kMaxNesting = 16;

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF):
// exactly what the JSON parser accepts.
bool IsValidUtf8(std::string_view text);
// Appends `text` (valid UTF-8) as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view text);
void AppendHex(std::string& out, std::string_view bytes);
// Lower- or upper-case hex pairs; false on anything else.
bool DecodeHex(std::string_view hex, std::string& bytes);
// FNV-1a 64 over the canonical encoding of the values (see docs/saves.md).
std::uint64_t Checksum(const PrefStore::ValueMap& values);
std::string ChecksumText(std::uint64_t checksum);
// A key for a one-line message: quoted and escaped, cut when long.
std::string DescribeKey(std::string_view key);

// PrefStore::Parse, with the checksum check optional so the fuzzer can reach
// every accepted shape of document.
bool ParseDocument(std::string_view text, PrefStore::ValueMap& out, std::string& problem,
                   bool verifyChecksum);

}  // namespace freshstand::store_format
