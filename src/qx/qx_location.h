// Source positions and the process-wide list of file names.
// A Location is a small value: copying it is how positions are shared between
// tokens, expressions, symbols and messages, which keeps the per-token cost at
// sixteen bytes and no allocation. The objects a source makes by the million
// (expression nodes and operands) keep theirs as a PackedLocation, in eight.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>


// Every file name registered during the process, in registration order.
// Index 0 is the tool's own name; entries are never removed or reused.
class FileNameVector {
public:
  static FileNameVector& get();

  // Appends the name and returns its index.
  uint32_t add(const std::string& name);
  const std::string& at(uint32_t index) const;
  uint32_t size() const { return static_cast<uint32_t>(names_.size()); }
  // Forgets every name registered after the first `count`. Only for a
  // driver that runs many assemblies in one process, between runs, when no
  // Location of the finished run is used any more.
  void truncate(uint32_t count);

private:
  FileNameVector() = default;
  std::deque<std::string> names_;
};

struct Location {
  uint32_t throughLine = 1; // running line over everything read; message sort key
  uint32_t file = 0;        // index into FileNameVector
  uint32_t line = 0;        // from 1; 0 when the position has no line
  uint32_t col = 0;         // from 1; 0 when the position has no column

  Location() = default;
  // Registers fileName and refers to the new entry, with no line or column.
  explicit Location(const std::string& fileName);
  Location(uint32_t throughLine_, uint32_t file_, uint32_t line_, uint32_t col_)
      : throughLine(throughLine_), file(file_), line(line_), col(col_) {}

  const std::string& fileName() const;
  // Writes "file[:line[:col]]: ".
  std::ostream& print(std::ostream& out) const;
  std::string asString() const;
};

// A Location in eight bytes. The through-line is kept as it is; the file and
// the line are kept as the number of a "segment" in a process-wide table:
// within a stretch of one source the through-line and the line grow together,
// so (file, throughLine - line) is the same for every position of the
// stretch, and a run has few such pairs. The segment's number shares a word
// with the column. A position that does not fit (a column of 2^18 or more, or
// a segment once the table is full) is kept whole in a second table, and the
// packed value holds its index there. Unpacking gives back exactly the
// Location that was packed. Safe to pack and unpack on any thread.
class PackedLocation {
public:
  // The default Location.
  PackedLocation() = default;
  // Implicit, so that a constructor taking one also takes a Location.
  PackedLocation(const Location& location) : throughLine_(location.throughLine) {
    // Nodes are made token after token of one stretch: the segment the
    // thread packed last nearly always fits.
    const LastSegment& last = last_;
    if (last.file == location.file && last.delta == location.throughLine - location.line &&
        location.col < kColumnLimit &&
        last.generation == generation_.load(std::memory_order_acquire)) {
      colAndSegment_ = last.number << kColumnBits | location.col;
      return;
    }
    pack(location);
  }

  Location unpack() const;

  // The eight bytes as one word and back, for a form that stores positions
  // compactly (relative to one another); the word means nothing else.
  uint64_t bits() const { return uint64_t(throughLine_) << 32 | colAndSegment_; }
  static PackedLocation fromBits(uint64_t bits) {
    PackedLocation location;
    location.throughLine_ = static_cast<uint32_t>(bits >> 32);
    location.colAndSegment_ = static_cast<uint32_t>(bits);
    return location;
  }
  // The low bits of the word that hold the column; the bits above them are
  // the same for the positions of one line of one source.
  static constexpr uint64_t kColumnMask = (uint64_t(1) << 18) - 1;

  // Forgets every segment and whole position packed so far. The same rule
  // as FileNameVector::truncate: only between runs, when no PackedLocation of
  // the finished runs is used any more.
  static void reset();

private:
  static constexpr uint32_t kColumnBits = 18;
  static constexpr uint32_t kColumnLimit = 1u << kColumnBits;
  // The segment this thread packed last; generation UINT32_MAX: none yet.
  struct LastSegment {
    uint32_t file;
    uint32_t delta;
    uint32_t number;
    uint32_t generation;
  };

  // Everything but the fast case above.
  void pack(const Location& location);

  static inline thread_local LastSegment last_{0, 0, 0, UINT32_MAX};
  // Bumped by every reset, so that the threads' remembered segments go.
  static inline std::atomic<uint32_t> generation_{0};

  uint32_t throughLine_ = 1; // for a whole position, its index in the second table
  uint32_t colAndSegment_ = 0; // the column in the low bits, the segment above
};
