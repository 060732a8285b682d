#pragma once
// The window's last size, kept in the data folder (window.json) so the next
// start opens the window as the player left it. Not progress: resetting
// progress keeps it, and a damaged file only costs the remembered size.
//
//   { "format": "freshstand-window", "version": 1, "width": 720, "height": 1280 }

#include <filesystem>
#include <glm/ext/vector_int2.hpp>
#include <optional>
#include <string>

namespace freshstand {

inline constexpr const char* kWindowMemoryFile = "window.json";

// The remembered size in screen points. Nothing when the file is absent; when it
// is unreadable or out of range, nothing and one line in `problem`.
std::optional<glm::ivec2> ReadWindowMemory(const std::filesystem::path& dataDir, std::string& problem);
// Writes the size through a temporary file and a rename, so a crash leaves
// the old file or the new one. False with one line in `error`.
bool WriteWindowMemory(const std::filesystem::path& dataDir, glm::ivec2 size, std::string& error);

}  // namespace freshstand
