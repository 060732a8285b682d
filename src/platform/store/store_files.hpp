#pragma once
// The few POSIX file operations the store needs, each reporting failures as
// text ("<path>: <what failed>: <system message>"). Internal to src/platform/store.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace freshstand::store_files {

struct ReadResult {
  enum class Status { Ok, Missing, TooLarge, Failed };
  Status status = Status::Missing;
  std::string text;   // the file's bytes when Ok
  std::string error;  // the reason when TooLarge or Failed
};

// Reads a whole file. A path that does not exist (or runs through something
// that is not a folder) is Missing, not Failed.
ReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes);
// Creates or truncates `path`, writes `bytes`, fsyncs and closes it. On
// failure the partial file is removed.
bool WriteFileDurably(const std::filesystem::path& path, std::string_view bytes, std::string& error);
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
bool Exists(const std::filesystem::path& path);
// Makes renames inside `folder` durable.
bool SyncFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace freshstand::store_files
