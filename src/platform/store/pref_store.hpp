#pragma once
// The persisted key-value store: integers, floats and strings by exact key.
//
// Writes land in memory at once and mark the store dirty; Flush() writes the
// whole store to a new file and atomically replaces the old one, keeping the
// previous good file as a backup. The world's owner flushes on request, on
// pause, on quit, on map change and every few seconds while dirty
// (TickAutoFlush). A damaged file falls back to the backup, then to empty,
// with one log line naming the file and what is wrong; it never throws.
// A refused file is never overwritten: the next flush keeps it as
// `prefs.json.damaged`. The destructor flushes unsaved writes.
// The file format is described in docs/saves.md.
//
// Main thread only: nothing here locks.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace freshstand {

class PrefStore {
 public:
  using Value = std::variant<std::int64_t, double, std::string>;
  using ValueMap = std::map<std::string, Value, std::less<>>;
  // Seconds between automatic flushes while there are unsaved writes.
  static constexpr double kAutoFlushSeconds = 3.0;

  // An in-memory store that never touches the disk (tests, --reset-progress dry runs).
  PrefStore() = default;
  // A store backed by `<folder>/prefs.json` (and `prefs.json.bak`). Loads at once.
  explicit PrefStore(std::filesystem::path folder);
  // Flushes when dirty (a failure is logged, never thrown).
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Reads give the default when the key is absent or holds another type.
  std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
  double GetFloat(std::string_view key, double fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, double value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the store now if it has unsaved writes. Returns false (after one
  // log line) when the file could not be written; the values stay in memory
  // and dirty, so a later flush tries again.
  bool Flush();
  // Flushes when dirty and kAutoFlushSeconds have passed since the last flush.
  void TickAutoFlush(double realSeconds);
  bool dirty() const { return dirty_; }

  const std::map<std::string, Value, std::less<>>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }
  // What Load found: "", or the one-line reason the file was not used.
  const std::string& loadProblem() const { return loadProblem_; }
  // Why the last flush failed: "" after a successful one.
  const std::string& flushProblem() const { return flushProblem_; }

  // "" when `folder` is (or can be created as) a readable, writable folder,
  // else one line saying what is wrong. The caller reports it; the store
  // itself keeps working in memory either way.
  static std::string CheckFolder(const std::filesystem::path& folder);

  // Parses a store document; on failure returns false and says why. Exposed
  // for the fuzzer and the tests.
  static bool Parse(std::string_view text, std::map<std::string, Value, std::less<>>& out,
                    std::string& problem);
  static std::string Serialize(const std::map<std::string, Value, std::less<>>& values);

 private:
  void Load();
  void Set(std::string_view key, Value value);
  // Writes `text` as the new file; on failure says why in `error`.
  bool ReplaceFiles(const std::string& text, std::string& error);
  bool FailFlush(std::string error);
  bool KeepDamagedBackup(std::string& error);
  std::filesystem::path Sibling(std::string_view suffix) const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  double sinceFlush_ = 0;
  std::string loadProblem_;
  std::string flushProblem_;
  // The bytes of prefs.json as this store last read or wrote them, so a flush
  // can tell the current file is good without parsing it again.
  std::string lastWritten_;
  // prefs.json.bak is known to be good or missing; until then a flush checks
  // it and keeps a damaged one as prefs.json.bak.damaged before replacing it.
  bool backupChecked_ = false;
};

// `$XDG_DATA_HOME/freshstand`, else `$HOME/.local/share/freshstand`.
std::filesystem::path DefaultDataFolder();

}  // namespace freshstand
