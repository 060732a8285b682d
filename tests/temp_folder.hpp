#pragma once
// A fresh, empty folder for one test, removed with everything in it when the
// helper goes. The name carries the purpose, the process id and a counter, so
// tests of one process and tests running in parallel processes never share a
// folder.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace freshstand::testing {

namespace fs = std::filesystem;

class TempFolder {
 public:
  explicit TempFolder(std::string_view purpose) {
    path_ = fs::temp_directory_path() / ("freshstand-" + std::string(purpose) + "-" +
                                         std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    // A test may have taken the write permission away; removal needs it back.
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  operator const fs::path&() const { return path_; }  // passes as the path it names
  fs::path operator/(std::string_view name) const { return path_ / name; }

 private:
  inline static int counter_ = 0;
  fs::path path_;
};

}  // namespace freshstand::testing
