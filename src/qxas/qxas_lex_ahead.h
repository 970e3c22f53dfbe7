// Lexing ahead of the parser on worker threads. The rest of a large input
// file is cut into chunks of whole lines; each worker lexes one chunk at a
// time with a lexer of its own into compact records (tag, position, value),
// and the parser's lexer hands the records out as tokens, chunk after chunk
// in file order (Lexer::scan). A chunk is lexed as if its first line started
// a file, which is what the lexer at that line would see: only a string or a
// comment that runs on past the chunk's last line breaks that, and the
// worker notes where, so that the parser's lexer goes on from there itself.
//
// Positions in a chunk are kept relative to its first line: which line of
// the file that is only the chunks before it tell, and through-lines follow
// at consumption. Words are interned by the workers without an index; the
// index is given when the token is handed out (WordMap::publish), so that
// the interning order is the parser's order.
#pragma once

#include "qx_word_map.h"
#include "qxas_lexer.h"
#include "qxas_message_list.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct LexChunk {
  // How the chunk's records end.
  enum End {
    eCLEAN, // at the chunk's end; the next chunk follows (or the file ends at `place`)
    eDIRTY, // before a token or comment that runs on past it, which starts at `place`
    eSYNC,  // after a word the parser acts on; the reader goes on at `place`
    eERROR, // the chunk could not be read; the reader goes on at its start
  };

  uint64_t offset = 0; // in the file
  bool last = false;   // reaches the end of the file
  std::vector<LexRecord> records;
  std::string strings;
  std::vector<LexMessage> messages; // in the order made; token = record index
  End end = eCLEAN;
  // For eCLEAN, the chunk's end: its line is the number of newlines in the
  // chunk, by which the next chunk's first line follows this one's.
  LexPlace place;
};

class LexAhead {
public:
  // `syncWords`: the words after which the parser acts on the lexer; a
  // chunk ends after the first of them.
  LexAhead(WordMap& wordMap, std::vector<WordPtr> syncWords, unsigned workers, size_t chunkBytes);
  ~LexAhead();
  LexAhead(const LexAhead&) = delete;
  LexAhead& operator=(const LexAhead&) = delete;

  // Starts lexing the file of descriptor `fd` (which is duplicated) from
  // `offset`, where a line starts. False when the file cannot be used
  // (nothing started).
  bool start(int fd, uint64_t offset);
  // The next chunk in file order, once lexed.
  LexChunk& current();
  // Done with current(): its slot goes back to the workers.
  void next();
  // Ends the run: chunks not handed out are dropped.
  void stop();

private:
  enum SlotState { sFREE, sCLAIMED, sREADY };
  struct Slot {
    SlotState state = sFREE;
    uint64_t seq = 0;
    LexChunk chunk;
  };

  void work(size_t worker);
  // Where the chunk starting at `offset` ends: after the first newline at
  // least chunkBytes_ on, or at the end of the file (`last`).
  uint64_t chunkEnd(uint64_t offset, bool& last) const;
  void lexChunk(Lexer& lexer, LexChunk& chunk, std::string text, uint64_t generation);
  bool isSyncWord(WordPtr word) const;

  WordMap& wordMap_;
  const std::vector<WordPtr> syncWords_;
  const size_t chunkBytes_;

  std::mutex mutex_;
  std::condition_variable workWanted_; // a slot is free, or the run changed
  std::condition_variable chunkReady_; // a slot is ready, or no worker is busy
  std::vector<Slot> slots_;
  MessageList unused_;                         // the workers' lexers defer every message
  std::vector<std::unique_ptr<Lexer>> lexers_; // one per worker
  std::vector<std::thread> threads_;
  std::atomic<uint64_t> generation_{0}; // changes with every start and stop
  bool running_ = false;
  bool shutdown_ = false;
  int fd_ = -1;
  uint64_t fileSize_ = 0;
  uint64_t nextOffset_ = 0; // start of the next chunk to claim
  bool splitDone_ = false;  // every chunk of the run has been claimed
  uint64_t nextSeq_ = 0;    // the next chunk to claim
  uint64_t consumeSeq_ = 0; // the next chunk to hand out
  size_t busy_ = 0;         // workers with a claimed chunk
};
