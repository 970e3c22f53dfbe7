/*
 * Answers questions about a path by asking the system afresh or by plain string work on the stored
 * text. setPath() brings the text to '/' separators, and the name parts are cut at the index
 * fileNameStart() finds. Status queries go through statOf(), whose failure becomes false, 0 or an
 * invalid FileId. Nothing is cached, so two calls can disagree when the file changes in between.
 * makeAbsolute() replaces the stored path with what resolve() builds, while the absolute getters
 * work on a copy.
 */
#include "qx_file_stat.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

#ifdef _WIN32
constexpr char kNativeSeparator = '\\';
#else
constexpr char kNativeSeparator = '/';
#endif

// Longest absolute path makeAbsolute accepts.
constexpr size_t kMaxAbsolutePath = 260;

// stat() follows symbolic links, so the kind, size and times are those of the target. `st` may be
// used only when this returns true.
bool statOf(const std::string& path, struct stat& st) {
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Joins path to the current directory and folds "." and ".." lexically, so
// the file need not exist. Returns false when the current directory is unknown.
bool resolve(const std::string& path, std::string& result) {
  std::string full;
  if (path[0] == '/') {
    full = path;
  } else {
    std::vector<char> buf(PATH_MAX);
    if (::getcwd(buf.data(), buf.size()) == nullptr)
      return false;
    full = std::string(buf.data()) + "/" + path;
  }
  std::vector<std::string> parts;
  size_t i = 0;
  // Runs up to and including full.size(), where the last part ends; i then becomes size + 1 and
  // stops the loop.
  while (i <= full.size()) {
    size_t j = full.find('/', i);
    if (j == std::string::npos)
      j = full.size();
    std::string part = full.substr(i, j - i);
    // At the root there is nothing to remove, so "/../a" becomes "/a". As links are not looked at,
    // "link/.." folds to the directory holding the link, not to the parent of its target.
    if (part == "..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  result.clear();
  for (const std::string& p : parts)
    result += "/" + p;
  // A trailing slash is kept, so "/a/./b/../c/" becomes "/a/c/" and still has an empty file name.
  if (result.empty())
    result = "/";
  else if (full.back() == '/')
    result += '/';
  return true;
}

} // namespace

void FileStat::setSeparators() {
  _systemSeparator = kNativeSeparator;
  _separator = '/';
}

void FileStat::setPath(const std::string& path) {
  _path = path;
  if (_systemSeparator != _separator)
    for (char& c : _path)
      if (c == _systemSeparator)
        c = _separator;
}

// For "lib/x.s" this is 4. Without a separator it is 0: the whole path is the file name and path()
// is empty.
size_t FileStat::fileNameStart() const {
  size_t slash = _path.rfind(_separator);
  return slash == std::string::npos ? 0 : slash + 1;
}

bool FileStat::isExists() const { return !_path.empty() && ::access(_path.c_str(), F_OK) == 0; }

bool FileStat::isReg() const {
  struct stat st;
  return statOf(_path, st) && S_ISREG(st.st_mode);
}

bool FileStat::isDir() const {
  struct stat st;
  return statOf(_path, st) && S_ISDIR(st.st_mode);
}

std::string FileStat::fileName() const { return _path.substr(fileNameStart()); }

// Cuts at the first dot, where completeBaseName() cuts at the last: "a.b.c" gives "a" here and
// "a.b" there, with completeSuffix() "b.c". A name without a dot is returned whole, since substr()
// accepts npos as a length.
std::string FileStat::baseName() const {
  std::string name = fileName();
  return name.substr(0, name.find('.'));
}

std::string FileStat::completeBaseName() const {
  std::string name = fileName();
  return name.substr(0, name.rfind('.'));
}

std::string FileStat::completeSuffix() const {
  std::string name = fileName();
  size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Keeps the trailing separator, so path() + fileName() is the stored path again.
std::string FileStat::path() const { return _path.substr(0, fileNameStart()); }

// Leaves the stored path untouched when it returns false: for an empty path, an unknown current
// directory or a result above the limit.
bool FileStat::makeAbsolute() {
  if (_path.empty())
    return false;
  std::string full;
  if (!resolve(_path, full) || full.size() > kMaxAbsolutePath)
    return false;
  setPath(full);
  return true;
}

// Falls back to the path as stored when it cannot be made absolute, so the result is not certain
// to be absolute.
std::string FileStat::absoluteFilePath() const {
  FileStat copy(*this);
  return copy.makeAbsolute() ? copy.filePath() : _path;
}

std::string FileStat::absolutePath() const { return FileStat(absoluteFilePath()).path(); }

bool FileStat::isReadable() const { return !_path.empty() && ::access(_path.c_str(), R_OK) == 0; }
bool FileStat::isWritable() const { return !_path.empty() && ::access(_path.c_str(), W_OK) == 0; }
bool FileStat::isExecutable() const { return !_path.empty() && ::access(_path.c_str(), X_OK) == 0; }

bool FileStat::isChr() const {
  struct stat st;
  return statOf(_path, st) && S_ISCHR(st.st_mode);
}

bool FileStat::isBlk() const {
  struct stat st;
  return statOf(_path, st) && S_ISBLK(st.st_mode);
}

bool FileStat::isFifo() const {
  struct stat st;
  return statOf(_path, st) && S_ISFIFO(st.st_mode);
}

// The 0 returned on failure is also a real owner id, so a caller that must tell them apart has to
// check existence as well.
uint32_t FileStat::ownerid() const {
  struct stat st;
  return statOf(_path, st) ? st.st_uid : 0;
}

uint32_t FileStat::groupid() const {
  struct stat st;
  return statOf(_path, st) ? st.st_gid : 0;
}

// Holds the file type bits along with the permissions.
uint32_t FileStat::mode() const {
  struct stat st;
  return statOf(_path, st) ? st.st_mode : 0;
}

int64_t FileStat::size() const {
  struct stat st;
  return statOf(_path, st) ? static_cast<int64_t>(st.st_size) : 0;
}

time_t FileStat::lastAccessed() const {
  struct stat st;
  return statOf(_path, st) ? st.st_atime : 0;
}

time_t FileStat::lastModified() const {
  struct stat st;
  return statOf(_path, st) ? st.st_mtime : 0;
}

time_t FileStat::lastChanged() const {
  struct stat st;
  return statOf(_path, st) ? st.st_ctime : 0;
}

std::string FileStat::toSystemSeparator(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (c == '/')
      c = kNativeSeparator;
  return out;
}

namespace {

FileId idOf(const struct stat& st) {
  FileId id;
  id.device = static_cast<uint64_t>(st.st_dev);
  id.inode = static_cast<uint64_t>(st.st_ino);
  id.valid = true;
  return id;
}

} // namespace

FileId FileStat::id() const {
  struct stat st;
  return statOf(_path, st) ? idOf(st) : FileId();
}

// Asks about the open file itself, so the result can be compared with id() to see whether a path
// still names that file.
FileId FileId::ofDescriptor(int fd) {
  struct stat st;
  return fd >= 0 && ::fstat(fd, &st) == 0 ? idOf(st) : FileId();
}
