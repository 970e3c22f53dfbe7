#include "qxas_lex_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

// Chunks in flight per worker: lexed and waiting, or being lexed.
constexpr size_t kSlotsPerWorker = 2;

// How often (in tokens) a worker looks whether its run was stopped.
constexpr size_t kCancelCheck = 1024;

// Reads exactly text.size() bytes from `offset`; false on an error or an
// early end (the file shrank).
bool readAt(int fd, std::string& text, uint64_t offset) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        ::pread(fd, &text[done], text.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

} // namespace

bool LexAhead::isSyncWord(WordPtr word) const {
  for (WordPtr sync : syncWords_)
    if (word == sync)
      return true;
  return false;
}

LexAhead::LexAhead(WordMap& wordMap, std::vector<WordPtr> syncWords, unsigned workers,
                   size_t chunkBytes)
    : wordMap_(wordMap), syncWords_(std::move(syncWords)),
      chunkBytes_(std::max<size_t>(chunkBytes, 1)),
      slots_(std::max(workers, 1u) * kSlotsPerWorker) {
  for (unsigned i = 0; i < std::max(workers, 1u); ++i) {
    lexers_.push_back(Lexer::forChunks(wordMap_, unused_));
  }
}

LexAhead::~LexAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shutdown_ = true;
    running_ = false;
    ++generation_;
  }
  workWanted_.notify_all();
  for (std::thread& thread : threads_)
    thread.join();
  if (fd_ >= 0)
    ::close(fd_);
}

bool LexAhead::start(int fd, uint64_t offset) {
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0)
    return false;
  struct stat st;
  if (::fstat(own, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      offset >= static_cast<uint64_t>(st.st_size)) {
    ::close(own);
    return false;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (threads_.empty()) {
    try {
      for (size_t i = 0; i < lexers_.size(); ++i)
        threads_.emplace_back(&LexAhead::work, this, i);
    } catch (const std::system_error&) {
      // Fewer workers than planned still work; none cannot.
    }
    if (threads_.empty()) {
      ::close(own);
      return false;
    }
  }
  wordMap_.setShared(true); // before any worker wakes
  fd_ = own;
  fileSize_ = static_cast<uint64_t>(st.st_size);
  nextOffset_ = offset;
  splitDone_ = false;
  nextSeq_ = consumeSeq_ = 0;
  running_ = true;
  ++generation_;
  lock.unlock();
  workWanted_.notify_all();
  return true;
}

LexChunk& LexAhead::current() {
  std::unique_lock<std::mutex> lock(mutex_);
  Slot& slot = slots_[consumeSeq_ % slots_.size()];
  chunkReady_.wait(lock, [&] { return slot.state == sREADY && slot.seq == consumeSeq_; });
  return slot.chunk;
}

void LexAhead::next() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[consumeSeq_ % slots_.size()].state = sFREE;
    ++consumeSeq_;
  }
  workWanted_.notify_all();
}

void LexAhead::stop() {
  std::unique_lock<std::mutex> lock(mutex_);
  running_ = false;
  ++generation_;
  chunkReady_.wait(lock, [&] { return busy_ == 0; });
  wordMap_.setShared(false); // no worker interns until the next start
  for (Slot& slot : slots_)
    slot.state = sFREE;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

uint64_t LexAhead::chunkEnd(uint64_t offset, bool& last) const {
  last = false;
  uint64_t pos = offset + chunkBytes_ - 1;
  char window[4096];
  while (pos < fileSize_) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof window, fileSize_ - pos));
    const ssize_t n = ::pread(fd_, window, want, static_cast<off_t>(pos));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break; // the rest is one chunk; reading it reports the failure
    if (const void* nl = std::memchr(window, '\n', static_cast<size_t>(n))) {
      const uint64_t end = pos + static_cast<uint64_t>(static_cast<const char*>(nl) - window) + 1;
      last = end >= fileSize_;
      return end;
    }
    pos += static_cast<uint64_t>(n);
  }
  last = true;
  return fileSize_;
}

void LexAhead::work(size_t worker) {
  Lexer& lexer = *lexers_[worker];
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workWanted_.wait(lock, [&] {
      return shutdown_ || (running_ && !splitDone_ && nextSeq_ < consumeSeq_ + slots_.size());
    });
    if (shutdown_)
      return;
    const uint64_t seq = nextSeq_++;
    Slot& slot = slots_[seq % slots_.size()];
    slot.state = sCLAIMED;
    slot.seq = seq;
    const uint64_t offset = nextOffset_;
    bool last = false;
    const uint64_t end = chunkEnd(offset, last);
    nextOffset_ = end;
    splitDone_ = last;
    const uint64_t generation = generation_;
    const int fd = fd_;
    ++busy_;
    lock.unlock();

    LexChunk& chunk = slot.chunk;
    chunk.offset = offset;
    chunk.last = last;
    chunk.records.clear();
    chunk.strings.clear();
    chunk.messages.clear();
    chunk.end = LexChunk::eCLEAN;
    chunk.place = LexPlace();
    try {
      std::string text(static_cast<size_t>(end - offset), '\0');
      if (readAt(fd, text, offset))
        lexChunk(lexer, chunk, std::move(text), generation);
      else
        chunk.end = LexChunk::eERROR;
    } catch (...) {
      // The lexer at the parser reads the chunk itself, and meets the
      // failure there if it is one (a shortage of memory, say).
      lexer.endChunk();
      chunk.records.clear();
      chunk.messages.clear();
      chunk.end = LexChunk::eERROR;
      chunk.place = LexPlace();
    }

    lock.lock();
    --busy_;
    slot.state = generation_ == generation ? sREADY : sFREE;
    chunkReady_.notify_all();
  }
}

void LexAhead::lexChunk(Lexer& lexer, LexChunk& chunk, std::string text, uint64_t generation) {
  // The chunk is the lexer's only source, as a file of its own that starts
  // at line 1: positions are made relative below, and the file is the
  // parser's lexer's to fill in. Where the reader stands between two tokens
  // is where the lexer at the parser would go on.
  lexer.startChunk(std::move(text), &chunk.messages);
  auto dirty = [&chunk](size_t messages, const LexPlace& place) {
    chunk.messages.resize(messages);
    chunk.end = LexChunk::eDIRTY;
    chunk.place = place;
  };

  size_t untilCancelCheck = kCancelCheck;
  TokenPtr token;
  for (;;) {
    const Lexer::ChunkMark before = lexer.chunkMark();
    const size_t messages = chunk.messages.size();
    lexer.scanChunk(token);
    const bool reported = chunk.messages.size() != messages;
    const int tag = token->tag();
    if (tag == Token::TAG_EOD) {
      // The chunk's end: clean unless a comment ran into it (or anything
      // was reported on the way, which the lexer at the parser should do).
      if (lexer.chunkEndIsDirty() || reported) {
        dirty(messages, lexer.chunkPlace(before));
      } else {
        chunk.end = LexChunk::eCLEAN;
        chunk.place = lexer.chunkPlace(lexer.chunkMark());
      }
      break;
    }
    if (lexer.chunkEnded() && tag != '\n') {
      // The token took the chunk's last newline: a string or a quoted
      // newline may go on in the next chunk.
      dirty(messages, lexer.chunkPlace(before));
      break;
    }
    if (tag == Token::TAG_STRING && token->toStringToken()->str().size() > UINT32_MAX) {
      dirty(messages, lexer.chunkPlace(before));
      break;
    }
    // Written in place, field by field: a record put together on the stack
    // and copied would be read back whole before its parts were stored.
    const uint32_t index = static_cast<uint32_t>(chunk.records.size());
    LexRecord& record = chunk.records.emplace_back();
    record.tag = tag;
    record.line = token->location().line - 1;
    record.col = token->location().col;
    record.aux = 0;
    record.number = 0;
    if (tag == Token::TAG_NUMBER) {
      const NumberToken* number = token->toNumber();
      record.number = number->value();
      record.aux = static_cast<uint32_t>(number->view());
    } else if (tag == Token::TAG_ID) {
      record.word = token->toId()->word();
    } else if (tag == Token::TAG_STRING) {
      const std::string& str = token->toStringToken()->str();
      record.text = chunk.strings.size();
      record.aux = static_cast<uint32_t>(str.size());
      chunk.strings += str;
    }
    if (reported)
      for (size_t i = messages; i < chunk.messages.size(); ++i)
        chunk.messages[i].token = index;
    if (tag == Token::TAG_ID && isSyncWord(record.word)) {
      chunk.end = LexChunk::eSYNC;
      chunk.place = lexer.chunkPlace(lexer.chunkMark());
      break;
    }
    if (--untilCancelCheck == 0) {
      untilCancelCheck = kCancelCheck;
      if (generation_ != generation)
        break; // dropped anyway
    }
  }
  lexer.endChunk();
}
