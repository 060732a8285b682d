/*
 * Checks a web address and hands it to a desktop program. WebPages::Open is the way in:
 * CheckWebAddress goes over scheme, characters and authority, and only an address without a
 * problem reaches the UrlOpener. DesktopUrlOpener starts its program through two forks and learns
 * over a pipe whether the exec worked. The checks return the reason as text, and an empty string
 * means nothing was found.
 */
#include "platform/services/url_opener.hpp"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/log/log.hpp"

namespace freshstand {

namespace {

// Longer addresses are not store pages; browsers and openers disagree past this.
constexpr std::size_t kMaximumAddressLength = 2048;
// The largest port, 65535, has five digits.
constexpr std::size_t kMaximumPortDigits = 5;

// Takes an unsigned char because isalnum is undefined for the negative values a plain char can
// have.
bool IsUnreservedOrReserved(unsigned char c) {
  if (std::isalnum(c)) return true;
  constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
  return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsHostCharacter(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string CheckAuthority(std::string_view authority) {
  if (authority.empty()) return "no host after the scheme";
  if (authority.find('@') != std::string_view::npos) return "a user name before the host";
  std::string_view host = authority;
  std::string_view port;
  // Brackets come first because an IPv6 host has colons of its own. In "[a::b]:80" the closing
  // bracket is at 5, the host part is "a::b", the rest is ":80" and the port "80".
  if (host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return "an unclosed [ in the host";
    for (char c : host.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return "a bad IPv6 host";
    }
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return "characters after the IPv6 host";
    if (!rest.empty()) port = rest.substr(1);
    if (!rest.empty() && port.empty()) return "an empty port";
  } else {
    // Splits at the first colon, so in "host:80:1" the port becomes "80:1" and the digit test
    // below refuses it.
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      if (port.empty()) return "an empty port";
    }
    if (host.empty()) return "no host after the scheme";
    if (host.front() == '-' || host.front() == '.')
      return "a host starting with '" + std::string(1, host.front()) + "'";
    for (char c : host) {
      if (!IsHostCharacter(static_cast<unsigned char>(c))) return "a character the host cannot have";
    }
  }
  // Both host forms meet here; an address without a port has an empty one, which passes both
  // tests.
  if (port.size() > kMaximumPortDigits) return "a port that is too long";
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return "a port that is not a number";
  }
  return {};
}

// An address as a log line may show it: no control characters, not endless.
std::string Printable(std::string_view url) {
  constexpr std::size_t kShown = 120;
  std::string out;
  for (char c : url.substr(0, kShown)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < ' ' || u >= 0x7F) ? '?' : c;
  }
  if (url.size() > kShown) out += "...";
  return out;
}

}  // namespace

std::string CheckWebAddress(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaximumAddressLength) return "the address is longer than 2048 characters";
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return "not an http or https address";
  const std::string scheme = Lower(url.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https")
    return "not an http or https address (scheme \"" + scheme + "\")";
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    // Comes before the next test, so that one sees only printable ASCII and its message can show
    // the character as it is.
    if (c <= ' ' || c >= 0x7F) return "a space, control or non-ASCII character at " + std::to_string(i);
    if (!IsUnreservedOrReserved(c))
      return "the character '" + std::string(1, url[i]) + "' at " + std::to_string(i);
    // The length is tested before the two digits are read, so a '%' near the end does not index
    // past it: a final "%4" is refused, a final "%41" passes.
    if (c == '%' && (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                     !std::isxdigit(static_cast<unsigned char>(url[i + 2])))) {
      return "a '%' not followed by two hex digits at " + std::to_string(i);
    }
  }
  const std::string_view rest = url.substr(schemeEnd + 3);
  // The authority ends at the first '/', '?' or '#'. Without one this is npos, and substr then
  // takes everything that is left.
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  return CheckAuthority(rest.substr(0, authorityEnd));
}

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

bool DesktopUrlOpener::Open(const std::string& url, std::string& error) {
  if (program_.empty()) {
    error = "no opener program is set";
    return false;
  }
  // Everything the child needs is made before fork: after it, only exec and _exit.
  std::string program = program_;
  // execvp takes pointers to non-const char, so the strings are copied into locals whose buffers
  // argv can point to.
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};

  // The grandchild reports a failed exec through this pipe; a successful exec
  // closes it (close-on-exec), so the parent reads end-of-file.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    error = std::string("cannot fork: ") + std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // The child forks the opener and leaves at once, so the opener is
    // adopted by init and never lingers as a zombie of the game.
    close(report[0]);
    const pid_t opener = fork();
    if (opener != 0) {
      if (opener < 0) {
        const int e = errno;
        [[maybe_unused]] const ssize_t n = write(report[1], &e, sizeof e);
      }
      // _exit skips the exit handlers and stream flushing inherited from the game, which would
      // otherwise run in this process as well.
      _exit(opener < 0 ? 1 : 0);
    }
    // The program is looked up in PATH and gets the address as one argument, with no shell to
    // interpret characters such as '&' or ';'. The call returns only when it fails.
    execvp(argv[0], argv);
    const int e = errno;
    [[maybe_unused]] const ssize_t n = write(report[1], &e, sizeof e);
    _exit(127);
  }
  // The parent has to drop its own write end, or the read below would never reach end-of-file
  // after a successful exec.
  close(report[1]);
  int status = 0;
  // Collects the short-lived child, not the opener, and waits again when a signal interrupts.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int childError = 0;
  ssize_t got = 0;
  // Blocks until the opener's exec has succeeded or failed. A full int is the errno of a failed
  // fork or exec; zero bytes mean the program was started, which says nothing about whether it
  // showed the page.
  do {
    got = read(report[0], &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof childError)) {
    error = "cannot start " + program_ + ": " + std::strerror(childError);
    return false;
  }
  return true;
}

WebPages::WebPages() : opener_(std::make_unique<DesktopUrlOpener>()) {}

void WebPages::SetOpener(std::unique_ptr<UrlOpener> opener) {
  // Null brings back the desktop opener, so opener_ always holds one and Open can use it without a
  // test.
  opener_ = opener ? std::move(opener) : std::make_unique<DesktopUrlOpener>();
}

bool WebPages::Open(std::string_view url) {
  if (const std::string problem = CheckWebAddress(url); !problem.empty()) {
    // Counts only addresses the check turned down; an opener that fails is logged but not counted.
    ++refused_;
    Log::Warning("Web page \"" + Printable(url) + "\" not opened: " + problem);
    return false;
  }
  std::string error;
  const std::string address(url);
  if (!opener_->Open(address, error)) {
    // The address has passed the check, so it holds only printable ASCII and is logged whole,
    // without Printable.
    Log::Warning("Web page " + address + " not opened: " + error);
    return false;
  }
  opened_.push_back(address);
  return true;
}

}  // namespace freshstand
