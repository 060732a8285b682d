/*
 * Reads, writes, renames and checks single files through POSIX calls and describes failures in one
 * line of text built by Failure. The functions share no state and do not call each other; Fd
 * closes the descriptor on early returns. To replace a file so that the change survives a power
 * loss, a caller writes the new bytes with WriteFileDurably, moves them into place with RenameFile
 * and then calls SyncFolder on the folder, in that order.
 */
#include "platform/store/store_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace freshstand::store_files {
namespace {

// How much to read per call when the size is not known up front.
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

std::string Failure(const std::filesystem::path& path, std::string_view what, int error) {
  std::string text = path.string();
  text += ": ";
  text += what;
  text += ": ";
  // The number is passed in rather than read from errno here, because the string work above may
  // change errno.
  text += std::strerror(error);
  return text;
}

// Closes on scope exit; close() errors matter only after writing, where the
// writer closes explicitly.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor to the caller; the -1 left behind stops the destructor from closing a
  // number that may by then belong to another file.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace

ReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  ReadResult result;
  int raw;
  do raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (raw < 0 && errno == EINTR);
  if (raw < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return result;  // Missing
    result.status = ReadResult::Status::Failed;
    result.error = Failure(path, "cannot open", errno);
    return result;
  }
  Fd fd(raw);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.status = ReadResult::Status::Failed;
    result.error = Failure(path, "cannot stat", errno);
    return result;
  }
  // open() with O_RDONLY succeeds on a folder, so the case has to be caught before read().
  if (S_ISDIR(info.st_mode)) {
    result.status = ReadResult::Status::Failed;
    result.error = path.string() + ": is a folder, not a file";
    return result;
  }
  if (info.st_size > 0 && static_cast<std::size_t>(info.st_size) > maxBytes) {
    result.status = ReadResult::Status::TooLarge;
    result.error = "the file is " + std::to_string(info.st_size) + " bytes, more than the " +
                   std::to_string(maxBytes) + " a save can be";
    return result;
  }
  std::string& text = result.text;
  // A size of 0 does not prove the file is empty, since files under /proc report it too, so
  // reading then starts with one 64 KiB chunk.
  text.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : kReadChunk);
  std::size_t used = 0;
  while (true) {
    // Only a read of 0 bytes ends the loop, so a full buffer grows even at the end of the file:
    // 100 bytes fill the buffer, it grows to 65,636, the next read returns 0 and the text is cut
    // back to 100.
    if (used == text.size()) {
      if (text.size() > maxBytes) {
        result.status = ReadResult::Status::TooLarge;
        result.error = "the file is more than the " + std::to_string(maxBytes) + " bytes a save can be";
        result.text.clear();
        return result;
      }
      text.resize(text.size() + kReadChunk);
    }
    ssize_t got = ::read(fd.get(), text.data() + used, text.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.status = ReadResult::Status::Failed;
      result.error = Failure(path, "cannot read", errno);
      result.text.clear();
      return result;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  text.resize(used);
  result.status = ReadResult::Status::Ok;
  return result;
}

bool WriteFileDurably(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  int raw;
  do raw = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  while (raw < 0 && errno == EINTR);
  if (raw < 0) {
    error = Failure(path, "cannot create", errno);
    return false;
  }
  Fd fd(raw);
  auto fail = [&](std::string_view what, int code) {
    error = Failure(path, what, code);
    ::close(fd.release());
    ::unlink(path.c_str());
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write() may take fewer bytes than asked; the next turn goes on from `done`. Empty input
    // skips the loop and leaves an empty file.
    ssize_t wrote = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno);
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (::fsync(fd.get()) != 0) return fail("cannot sync to disk", errno);
  // Released first, so the destructor does not close it a second time even when this close fails.
  if (::close(fd.release()) != 0) {
    error = Failure(path, "cannot close", errno);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  error = Failure(from, "cannot rename to " + to.filename().string(), errno);
  return false;
}

bool Exists(const std::filesystem::path& path) {
  struct stat info {};
  // lstat() does not follow links, so a link to nothing still exists; a path that cannot be
  // examined counts as absent.
  return ::lstat(path.c_str(), &info) == 0;
}

bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) {
    error = Failure(folder, "cannot open the folder to sync it", errno);
    return false;
  }
  // Some file systems cannot sync a folder; the renames are then as durable
  // as that file system makes them.
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
    error = Failure(folder, "cannot sync the folder", errno);
    return false;
  }
  return true;
}

}  // namespace freshstand::store_files
