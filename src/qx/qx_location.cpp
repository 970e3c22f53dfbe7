#include "qx_location.h"

#include <atomic>
#include <cassert>
#include <mutex>
#include <sstream>
#include <unordered_map>


FileNameVector& FileNameVector::get() {
  static FileNameVector instance;
  return instance;
}

uint32_t FileNameVector::add(const std::string& name) {
  names_.push_back(name);
  return static_cast<uint32_t>(names_.size() - 1);
}

void FileNameVector::truncate(uint32_t count) {
  if (count < names_.size())
    names_.resize(count);
  // The packed positions of the finished runs name files that are gone.
  PackedLocation::reset();
}

const std::string& FileNameVector::at(uint32_t index) const {
  assert(index < names_.size() && "wrong file index");
  return names_[index];
}

Location::Location(const std::string& fileName)
    : throughLine(1), file(FileNameVector::get().add(fileName)), line(0), col(0) {}

const std::string& Location::fileName() const { return FileNameVector::get().at(file); }

std::ostream& Location::print(std::ostream& out) const {
  out << fileName();
  if (line != 0) {
    out << ':' << std::dec << line;
    if (col != 0)
      out << ':' << std::dec << col;
  }
  out << ": ";
  return out;
}

std::string Location::asString() const {
  std::ostringstream out;
  print(out);
  return out.str();
}

// PackedLocation

namespace {

// The column takes the low 18 bits of its word (PackedLocation's
// kColumnBits), the segment number the 14 above.
constexpr uint32_t kSegmentBits = 14;
constexpr uint32_t kSegmentCount = 1u << kSegmentBits;
// The segment number that marks a whole position.
constexpr uint32_t kWhole = kSegmentCount - 1;

struct Segment {
  uint32_t file;
  uint32_t delta; // throughLine - line, modulo 2^32
};

uint64_t keyOf(uint32_t file, uint32_t delta) { return uint64_t(file) << 32 | delta; }

// Segment 0 is the default Location's (file 0, through-line 1, line 0), so
// that a default PackedLocation needs no table. Entries are written once,
// under the mutex, before their number is handed out; a thread reads a
// number only from a packed value some thread made after that, so reading an
// entry needs no lock.
struct Tables {
  Tables() { reset(); }
  void reset() {
    segments[0] = {0, 1};
    used = 1;
    byKey.clear();
    byKey.emplace(keyOf(0, 1), 0);
    whole.clear();
  }

  std::mutex mutex;
  Segment segments[kSegmentCount];
  uint32_t used = 0;                            // under the mutex
  std::unordered_map<uint64_t, uint32_t> byKey; // under the mutex
  std::deque<Location> whole;                   // under the mutex
};

Tables& tables() {
  // Never destroyed: objects held by static variables may still unpack.
  static Tables* instance = new Tables;
  return *instance;
}

// The segments a thread packed before the last one: a source that goes back
// and forth between a few stretches (alias replays, say) finds them here
// without the lock.
struct SegmentCache {
  static constexpr int kEntries = 4;
  static constexpr uint32_t kEmpty = UINT32_MAX;
  SegmentCache() {
    for (uint32_t& number : numbers)
      number = kEmpty;
  }
  uint32_t generation = UINT32_MAX;
  uint64_t keys[kEntries] = {};
  uint32_t numbers[kEntries];
  int next = 0;
};
thread_local SegmentCache segmentCache;

} // namespace

void PackedLocation::pack(const Location& location) {
  static_assert(kColumnBits + kSegmentBits == 32, "column and segment share a word");
  Tables& t = tables();
  const uint32_t delta = location.throughLine - location.line;
  const uint64_t key = keyOf(location.file, delta);
  const uint32_t generation = generation_.load(std::memory_order_acquire);
  auto remember = [&](uint32_t number) {
    last_ = LastSegment{location.file, delta, number, generation};
    colAndSegment_ = number << kColumnBits | location.col;
  };
  SegmentCache& cache = segmentCache;
  if (cache.generation != generation) {
    cache = SegmentCache();
    cache.generation = generation;
  }
  if (location.col < kColumnLimit) {
    for (int i = 0; i < SegmentCache::kEntries; ++i) {
      if (cache.keys[i] == key && cache.numbers[i] != SegmentCache::kEmpty) {
        remember(cache.numbers[i]);
        return;
      }
    }
  }
  std::lock_guard<std::mutex> lock(t.mutex);
  if (location.col < kColumnLimit) {
    uint32_t number = kWhole;
    auto found = t.byKey.find(key);
    if (found != t.byKey.end()) {
      number = found->second;
    } else if (t.used < kWhole) {
      number = t.used++;
      t.segments[number] = {location.file, delta};
      t.byKey.emplace(key, number);
    }
    if (number != kWhole) {
      cache.keys[cache.next] = key;
      cache.numbers[cache.next] = number;
      cache.next = (cache.next + 1) % SegmentCache::kEntries;
      remember(number);
      return;
    }
  }
  throughLine_ = static_cast<uint32_t>(t.whole.size());
  t.whole.push_back(location);
  colAndSegment_ = kWhole << kColumnBits;
}

Location PackedLocation::unpack() const {
  const uint32_t number = colAndSegment_ >> kColumnBits;
  Tables& t = tables();
  if (number == kWhole) {
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.whole[throughLine_];
  }
  const Segment& segment = t.segments[number];
  return Location(throughLine_, segment.file, throughLine_ - segment.delta,
                  colAndSegment_ & (kColumnLimit - 1));
}

void PackedLocation::reset() {
  Tables& t = tables();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.reset();
  // UINT32_MAX marks a thread that has packed nothing yet: never a generation.
  if (generation_.fetch_add(1, std::memory_order_release) + 1 == UINT32_MAX)
    generation_.fetch_add(1, std::memory_order_release);
}
