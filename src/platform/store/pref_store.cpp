// Temporary in-memory implementation; the file-backed store replaces it.
#include "platform/store/pref_store.hpp"

#include <cstdlib>

namespace freshstand {

PrefStore::PrefStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
PrefStore::~PrefStore() = default;

std::int64_t PrefStore::GetInt(std::string_view key, std::int64_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<std::int64_t>(&it->second);
  return v ? *v : fallback;
}
double PrefStore::GetFloat(std::string_view key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<double>(&it->second);
  return v ? *v : fallback;
}
std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}
bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void PrefStore::Set(std::string_view key, Value value) {
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}
void PrefStore::SetInt(std::string_view key, std::int64_t value) { Set(key, value); }
void PrefStore::SetFloat(std::string_view key, double value) { Set(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void PrefStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it), dirty_ = true;
}
void PrefStore::DeleteAll() { values_.clear(), dirty_ = true; }
bool PrefStore::Flush() { dirty_ = false; return true; }
void PrefStore::TickAutoFlush(double) {}
void PrefStore::Load() {}
bool PrefStore::Parse(std::string_view, std::map<std::string, Value, std::less<>>&, std::string&) { return false; }
std::string PrefStore::Serialize(const std::map<std::string, Value, std::less<>>&) { return {}; }
std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "freshstand";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : ".") / ".local/share/freshstand";
}

}  // namespace freshstand
