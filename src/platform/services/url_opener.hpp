#pragma once
// Opening web pages (the store page) with the desktop's opener. Only http and
// https addresses are handed on, and only after CheckWebAddress accepted them;
// the opener is started with fork and execvp, the address as its one
// argument, never through a shell, so no character of an address can run
// anything.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace freshstand {

// "" when `url` is an http or https address fit to hand to an opener, else
// why not: another scheme, no host, spaces or control characters, characters
// that addresses do not use, a user name before the host, too long.
std::string CheckWebAddress(std::string_view url);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False with the reason when the address could not be handed over.
  virtual bool Open(const std::string& url, std::string& error) = 0;
};

// Starts `program url` (default "xdg-open", found on PATH) and returns once it
// has started; it is not waited for.
class DesktopUrlOpener final : public UrlOpener {
 public:
  static constexpr std::string_view kDefaultProgram = "xdg-open";
  explicit DesktopUrlOpener(std::string program = std::string(kDefaultProgram));
  bool Open(const std::string& url, std::string& error) override;
  const std::string& program() const { return program_; }

 private:
  std::string program_;
};

// The service the game asks to open pages.
class WebPages {
 public:
  WebPages();
  // Checks the address, then hands it to the opener; false after one log line.
  bool Open(std::string_view url);
  // Tests inject a recording or failing opener; nullptr restores the desktop one.
  void SetOpener(std::unique_ptr<UrlOpener> opener);
  // Addresses handed to the opener, in order.
  const std::vector<std::string>& opened() const { return opened_; }
  int refused() const { return refused_; }

 private:
  std::unique_ptr<UrlOpener> opener_;
  std::vector<std::string> opened_;
  int refused_ = 0;
};

}  // namespace freshstand
