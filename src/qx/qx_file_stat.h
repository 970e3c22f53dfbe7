// A path and the questions the assembler asks about it: existence, kind,
// and its file-name and directory parts. Paths are kept with '/' separators;
// FileStat never opens the file.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// A file's identity whatever the spelling of its path: its device and inode.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool valid = false; // false: nothing was there

  bool operator==(const FileId& other) const {
    return valid && other.valid && device == other.device && inode == other.inode;
  }
  bool operator!=(const FileId& other) const { return !(*this == other); }
  // The file open under descriptor `fd`.
  static FileId ofDescriptor(int fd);
};

class FileStat {
public:
  FileStat() { setSeparators(); }
  FileStat(const std::string& path) { setSeparators(); setPath(path); }
  FileStat(const char* path) { setSeparators(); setPath(path ? path : ""); }
  FileStat(const FileStat& other) { setSeparators(); setPath(other.filePath()); }
  FileStat& operator=(const FileStat& other) { setPath(other.filePath()); return *this; }
  FileStat& operator=(const std::string& path) { setPath(path); return *this; }
  FileStat& operator=(const char* path) { setPath(path ? path : ""); return *this; }

  bool operator==(const FileStat& other) const { return _path == other._path; }
  bool operator!=(const FileStat& other) const { return _path != other._path; }

  void setPath(const std::string& path);
  char separator() const { return _separator; }
  char systemSeparator() const { return _systemSeparator; }

  const std::string& filePath() const { return _path; }
  bool isEmpty() const { return _path.empty(); }
  bool isExists() const;
  bool isReg() const;
  bool isDir() const;
  bool isExistsAndReg() const { return isExists() && isReg(); }
  std::string fileName() const;
  std::string baseName() const;
  std::string completeBaseName() const;
  std::string completeSuffix() const;
  std::string path() const;
  bool makeAbsolute();
  std::string absoluteFilePath() const;
  std::string absolutePath() const;

  bool isReadable() const;
  bool isWritable() const;
  bool isExecutable() const;
  bool isChr() const;
  bool isBlk() const;
  bool isFifo() const;
  bool isLnk() const { return false; }
  bool isSock() const { return false; }
  uint32_t ownerid() const;
  uint32_t groupid() const;
  uint32_t mode() const;
  int64_t size() const;
  // Following symbolic links; not valid when nothing exists under the path.
  FileId id() const;
  time_t lastAccessed() const;
  time_t lastModified() const;
  time_t lastChanged() const;

  static std::string toSystemSeparator(const std::string& path);

private:
  void setSeparators();
  // Index of the first character of the file-name part.
  size_t fileNameStart() const;

  std::string _path;
  char _systemSeparator = '/';
  char _separator = '/';
};
