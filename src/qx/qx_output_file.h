// A file written under a temporary name in the directory of its final name
// and renamed into place only once it is complete, so that nobody ever finds
// a partial file under the final name, and a symbolic link standing there is
// replaced rather than written through. Until then, a SIGINT, SIGTERM or
// SIGHUP removes the temporary file before the process ends by that signal.
#pragma once

#include <string>

// While it holds a path, a SIGINT, SIGTERM or SIGHUP removes that file before
// the process ends by the signal. A signal the process ignores stays ignored.
class RemovedOnSignal {
public:
  RemovedOnSignal() = default;
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
  ~RemovedOnSignal() { release(); }
  // False when the path is too long or too many are held; nothing is held.
  bool hold(const std::string& path);
  void release();

private:
  int slot_ = -1;
};

// A final name that exists and is no regular file (a device, a pipe) cannot
// be replaced: it is written directly, and never removed.
class OutputFile {
public:
  explicit OutputFile(std::string finalPath);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~OutputFile();

  // Creates the empty temporary file (readable and writable as the umask
  // allows, like any new file). False, with lastError() set, when it cannot.
  bool create();
  // Where to write until commit().
  const std::string& tempPath() const { return tempPath_; }
  const std::string& finalPath() const { return finalPath_; }
  // Renames the temporary file to the final name. False, with lastError()
  // set and the temporary file removed, when it cannot.
  bool commit();
  // Removes the temporary file; the final name is left as it was.
  void discard();
  // After create(): writes all of `text` into the temporary file and commits
  // it. False, with lastError() set and the temporary file removed, when any
  // step fails; the final name is then left as it was.
  bool writeAndCommit(const std::string& text);
  // The system's text for the last failure.
  const std::string& lastError() const { return error_; }

private:
  std::string finalPath_;
  std::string tempPath_;
  std::string error_;
  bool direct_ = false; // tempPath_ is the final name itself
  RemovedOnSignal onSignal_;
};
