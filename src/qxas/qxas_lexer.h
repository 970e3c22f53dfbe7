// The lexer: turns the reader's characters into tokens. It skips blanks and
// comments, joins lines ended by a backslash, replaces alias names by their
// texts, and reports what it finds wrong in the text as warnings; it always
// produces a token. Every file ends with an end-of-line token and TAG_EOF;
// after all input TAG_EOD repeats for ever.
#pragma once

#include "qx_reader.h"
#include "qx_word_map.h"
#include "qxas_message_list.h"
#include "qxas_token.h"
#include "qxas_tuning.h"
#include "qxas_type.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class LexAhead;
struct LexChunk;

// handOut() builds a position from two 64-bit words of two fields each.
static_assert(sizeof(Location) == 16 && offsetof(Location, file) == 4 &&
                  offsetof(Location, line) == 8 && offsetof(Location, col) == 12,
              "Location is four 32-bit fields");

// One token of a chunk lexed ahead (see LexAhead).
struct LexRecord {
  int32_t tag;
  uint32_t aux;  // a number's view; a string's length
  uint32_t line; // counted from the chunk's first line, 0
  uint32_t col;
  union {
    int64_t number;
    WordPtr word;
    uint64_t text; // a string's first byte in LexChunk::strings
  };
};

// A place in a chunk: its byte offset from the chunk's first byte, its line
// (from 0) and column.
struct LexPlace {
  uint64_t offset = 0;
  uint32_t line = 0;
  uint32_t col = 1;
};

// A message of a lexer that works ahead (see scan()), kept until the token
// it came with is handed out.
struct LexMessage {
  uint32_t token; // index of that token in its chunk
  MessageKind kind;
  Location location;
  std::string text;
};

class Lexer : public Reader {
public:
  Lexer(WordMap& wordMap, MessageList& messageList);
  ~Lexer() override;

  // The next token. For a large input file, the rest of the file is lexed
  // ahead on worker threads, a chunk of whole lines each (see LexAhead), and
  // handed out from there: the same tokens, messages and positions as
  // lexing here would give, in the same order. Whatever the parser does to
  // the lexer follows a token of one of the words it named (setSyncWords);
  // the lexer then goes on here from just after it, and starts lexing ahead
  // again at a later line once nothing is left over from it.
  TokenPtr scan() {
    TokenPtr token;
    scan(token);
    return token;
  }
  // The same into `look`, which may hold the token before: the parser's
  // current token, replaced without a handle of its own.
  void scan(TokenPtr& look) {
    if (aheadOn_)
      scanAheadOrDirect(look);
    else
      scanDirect(look);
  }

  // Lexing ahead: when and how (the run's tuning; tests make it work on
  // tiny inputs in tiny chunks). Set before the input file is inserted.
  void setTuning(const Tuning& tuning) { tuning_ = tuning; }
  // The words after which the parser acts on the lexer (including a file,
  // ending one, defining an alias): lexing ahead stops after each. Without
  // them the lexer never lexes ahead. Set before the input file is inserted.
  void setSyncWords(std::vector<WordPtr> words) { syncWords_ = std::move(words); }
  // How many times lexing ahead has started in the current input file.
  uint32_t aheadStarts() const { return aheadRestarts_; }

  // Ends the current file early, as Reader::end() does.
  void end();

  // Opens the file as the reader does; a failure is reported as an error at
  // the position where the reader stands.
  bool insertFile(const std::string& fileName) override;
  void insertText(const std::string& name, std::string text) override;

  // Alias names and their texts. While enableAliasTable_ is set, an
  // identifier found here is replaced by the tokens of its text.
  std::unordered_map<WordPtr, std::shared_ptr<Alias>, WordHash> alias;

  // Reads the rest of an `.alias NAME text` statement (the parser has just
  // consumed ".alias"), defines or redefines NAME, and returns the next
  // token, normally the end of line of the statement.
  TokenPtr formAndSetAliasValue();

  // The character an escape letter stands for: '0' 0, 'a' 7, 'b' 8, 'f' 12,
  // 'n' 10, 'r' 13, 't' 9, 'v' 11; any other character stands for itself.
  static int getEscapeSequenceCode(int c);

  // Whether `text` alone, read as source text, is one integer (an optional
  // '-' and a number in any notation of the lexer, reals excepted) about
  // which the lexer has nothing to say; its value goes to `value`. For
  // values given outside the source, such as on the command line.
  static bool readInteger(const std::string& text, int64_t& value);
  // Whether `text` alone, read as source text, is one identifier.
  static bool isIdentifier(const std::string& text);

  // Lexing one chunk of a file on its own, for the workers that lex ahead
  // (LexAhead). A chunk lexer interns words without publishing them, ends
  // its input with the chunk (TAG_EOD), and keeps what it reports with the
  // chunk instead of filing it.
  static std::unique_ptr<Lexer> forChunks(WordMap& wordMap, MessageList& unused);
  // Makes `text` the only source, a file of its own from line 1, whose
  // messages go to `messages` until endChunk().
  void startChunk(std::string text, std::vector<LexMessage>* messages);
  void scanChunk(TokenPtr& token);
  // A comment ran on into the chunk's end.
  bool chunkEndIsDirty() const { return dirtyEnd_; }
  // The reader stands at the chunk's end.
  bool chunkEnded() const { return cs->look == END_OF_FILE; }
  void endChunk() { deferred_ = nullptr; }
  // Where the reader stands in the chunk, taken cheaply before every token
  // (the chunk is one block), and made a place only when needed.
  struct ChunkMark {
    const char* next;
    int look;
    uint32_t line, col;
  };
  ChunkMark chunkMark() const {
    return ChunkMark{cs->next_, cs->look, cs->location.line, cs->location.col};
  }
  LexPlace chunkPlace(const ChunkMark& mark) const;

private:
  Tuning tuning_;
  std::vector<WordPtr> syncWords_;

  // scan() when lexing ahead is on or may start.
  void scanAheadOrDirect(TokenPtr& look);
  // Lexes the next token here, from the reader.
  void scanDirect(TokenPtr& out);
  // scanDirect() for every token but the commonest.
  void scanRest(TokenPtr& out);
  // A token of class T that `out` holds, or that can take its place,
  // refilled without making or freeing one; null when there is none.
  template <class T> inline T* reusableToken(TokenPtr& out);
  // scanDirect() for what lies within the current block: blanks, comments,
  // line joins and the next token, scanned with a pointer and a column
  // counted from it, the reader's position stored once per token (its line
  // once per line). False, with the reader standing at the first character
  // of a blank run, comment, join or token that it leaves to scanSlow(): one
  // that reaches the block's end, or one with something to report.
  __attribute__((always_inline)) inline bool scanInBlock(TokenPtr& out);
  // Character by character, through the reader, for everything else; it
  // returns to scanInBlock() after each blank run, comment or join it takes.
  TokenPtr scanSlow();
  // After the opening quote at p: the bytes of a string that ends before
  // the block's end with nothing to report, escapes processed, into text_;
  // returns the byte after the closing quote, or null.
  const char* stringInBlock(const char* p, const char* end);

  // Messages of the text: filed at once, or kept with the token when the
  // lexer works on a chunk.
  void report(MessageKind kind, const Location& location, const std::string& text);
  void warn(const Location& location, const std::string& text) {
    report(MESSAGE_WARNING, location, text);
  }
  void error(const Location& location, const std::string& text) {
    report(MESSAGE_ERROR, location, text);
  }

  // Lexing ahead, on the parser's side. Whether the reader stands where
  // lexing ahead can start: at a line of the input file itself, with
  // nothing of aliases, includes or an ended file pending.
  bool canLexAhead() const;
  void startLexAhead();
  // scan() where lexing ahead may start or goes on; false when the token is
  // to be lexed here.
  bool scanAhead(TokenPtr& out);
  // The next token lexed ahead; false when lexing ahead has ended, with the
  // reader standing where it ended.
  bool takeAhead(TokenPtr& out);
  // The token of a record of the current chunk.
  __attribute__((always_inline)) inline void handOut(TokenPtr& out, const LexRecord* r);
  // Where scan() must leave handOut() to takeAhead(): the current chunk's
  // end, or the next record that comes with messages.
  void setAheadStop();
  // Stops lexing ahead and puts the reader at `offset` of the input file,
  // the position of line `line` (of the file), column `col`.
  void leaveAhead(uint64_t offset, uint32_t line, uint32_t col);

  std::unique_ptr<LexAhead> ahead_;
  bool aheadActive_ = false;
  uint32_t aheadRestarts_ = 0;           // starts of lexing ahead in this file
  uint32_t aheadFile_ = 0;               // file index of the input file
  uint32_t aheadThroughDelta_ = 0;       // through-line minus line in the input file
  uint32_t aheadBase_ = 0;               // file line of the current chunk's first line
  const LexChunk* aheadChunk_ = nullptr; // the chunk being handed out
  const char* aheadStrings_ = nullptr;   // its strings (LexChunk is not known here)
  const LexRecord* aheadNext_ = nullptr; // its next record
  const LexRecord* aheadEnd_ = nullptr;
  const LexRecord* aheadStop_ = nullptr; // see setAheadStop(); aheadNext_ when not lexing ahead
  size_t aheadMessage_ = 0;              // its next message
  const LexRecord* aheadMessageAt_ = nullptr; // the record that message comes with
  // Files the messages that come with the record about to be handed out.
  void fileAheadMessages(const LexRecord* record);
  uint64_t aheadLeftAt_ = UINT64_MAX; // where lexing ahead ended last
  bool mainFileFresh_ = false;        // the input file is open and nothing of it read yet
  uint64_t mainFileSize_ = 0;         // its size when it is worth lexing ahead, otherwise 0
  // aheadActive_ || mainFileSize_ != 0: scan() goes by scanAheadOrDirect().
  bool aheadOn_ = false;

  // Lexing a chunk, on a worker's side: the chunk's end is a token of
  // TAG_EOD, and a comment that runs on past it is noted, not reported.
  bool chunkMode_ = false;
  bool dirtyEnd_ = false;
  std::vector<LexMessage>* deferred_ = nullptr;

  void skipBlanks();
  // A ';' or "//" comment: up to, not including, the newline.
  void skipLineComment();
  // After "/*": through the first "*/".
  void skipBlockComment();
  // After the opening '"': appends the string's bytes, escapes processed, to
  // `out`, and steps past the closing '"'.
  void readStringBody(std::string& out);

  TokenPtr scanIdentifier(const Location& loc, bool& replaced);
  TokenPtr scanNumber(const Location& loc);
  TokenPtr scanReal(const Location& loc);
  TokenPtr scanLiteral(const Location& loc);
  TokenPtr scanString(const Location& loc);

  // The Word of the spelling, through a small cache in front of the WordMap:
  // the mnemonics and registers of a source repeat on nearly every line.
  WordPtr intern(std::string_view name);

  // A token into `out`, in a recycled object where one is idle.
  __attribute__((always_inline)) inline void putToken(TokenPtr& out, int tag, const Location& loc);
  __attribute__((always_inline)) inline void putNumber(TokenPtr& out, int64_t value,
                                                       ConstantView view, const Location& loc);
  __attribute__((always_inline)) inline void putId(TokenPtr& out, WordPtr word,
                                                   const Location& loc);
  __attribute__((always_inline)) inline void putString(TokenPtr& out, std::string_view text,
                                                       const Location& loc);
  TokenPtr makeToken(int tag, const Location& loc) {
    TokenPtr token;
    putToken(token, tag, loc);
    return token;
  }
  TokenPtr makeNumber(int64_t value, ConstantView view, const Location& loc) {
    TokenPtr token;
    putNumber(token, value, view, loc);
    return token;
  }
  TokenPtr makeId(WordPtr word, const Location& loc) {
    TokenPtr token;
    putId(token, word, loc);
    return token;
  }
  TokenPtr makeString(std::string_view text, const Location& loc) {
    TokenPtr token;
    putString(token, text, loc);
    return token;
  }

  WordMap& wordMap_;
  MessageList& messageList_;
  bool isLastNewLineReturned_ = false;
  bool enableAliasTable_ = true;
  // Alias replacements made, and bytes of alias text replayed, on the line
  // with through-line aliasLine_. Each replay may hold several names, so a
  // few definitions that double their text would otherwise expand one use
  // into 2^60 tokens, or replay a long text 2^depth times.
  uint32_t aliasLine_ = 0;
  uint64_t aliasReplacements_ = 0;
  uint64_t aliasBytes_ = 0;

  // A file was pushed on the reader: it starts without an end of line given.
  void fileInserted();

  // isLastNewLineReturned_ of each including file, kept while the file it
  // includes is read (an include on a last line without a newline), so that
  // both files end with their own end of line. `depth` is the reader's file
  // depth while the included file is current.
  struct SavedNewLine {
    size_t depth;
    bool returned;
  };
  std::vector<SavedNewLine> savedNewLineReturned_;

  // The token `out` is to be filled with, in place: its own when it is of
  // class T and nobody else holds it (no count changes hands when the
  // parser's current token is refilled), otherwise an idle one of the pool
  // of that class (or a new one), which replaces it in `out`.
  // A new identifier is made with `word`, which is also its word.
  template <class T> inline T& ownToken(TokenPtr& out, WordPtr word = nullptr);
  static Token* newToken(Token::Kind kind, WordPtr word);
  // ownToken() when `out` can't be refilled.
  Token& changeToken(TokenPtr& out, Token::Kind kind, WordPtr word);
  // A few tokens of each class (by Token::Kind; new plain tokens are number
  // tokens that hold a plain one), each held by its slot for
  // ever: a token nobody else holds is idle, to be refilled. The slot after
  // the one handed out last was handed out longest ago and is tried first;
  // the last one may still be the parser's current token. Slots are filled
  // as needed; once all are busy, a token is made outside the pool.
  struct TokenPool {
    static constexpr uint32_t kSlots = 4; // a power of two
    TokenPtr slots[kSlots];
    uint32_t last = 0;
  };
  TokenPool pools_[4];

  // An entry keeps its word's length, first eight bytes (the rest zero)
  // and hash, so that a spelling of up to eight bytes is settled without
  // touching the word, which is seldom in the processor's cache by then,
  // and a longer one nearly always. Spellings of up to eight bytes are
  // filed under a hash of those bytes, longer ones under their WordMap
  // hash.
  struct CachedWord {
    WordPtr word;
    uint64_t head;
    uint32_t hash;
    uint32_t size;
  };
  static size_t shortSlot(uint64_t head, size_t size) {
    return static_cast<size_t>(((head ^ size) * 0x9E3779B97F4A7C15ull) >> 50);
  }
  // The word of the n bytes at p; bytes before `readable` may be read.
  inline WordPtr internAt(const char* p, size_t n, const char* readable);
  // A cache miss: the word from the map, filed in `entry`.
  WordPtr internMiss(CachedWord& entry, std::string_view name, uint64_t head, uint32_t hash);
  // A power of two, 2^14 (shortSlot() gives 14 bits). Room for the labels
  // and symbols a generated source names again a few thousand names later,
  // not only for its mnemonics and registers; 384 KiB.
  static constexpr size_t kWordCacheSize = 16384;
  std::unique_ptr<CachedWord[]> wordCache_{new CachedWord[kWordCacheSize]()};

  std::string text_;        // spelling of the token being scanned
  std::string stringSpill_; // a run of string bytes that crosses a block
};

// What scan() does for most tokens of a large file lives here, so that it
// hands out a token lexed ahead without a further call.

inline void Lexer::handOut(TokenPtr& out, const LexRecord* r) {
  // How many tokens ahead of the one handed out its identifier's word is
  // fetched into the cache, and how many records past that one the records
  // are: both were written on another processor and are seldom in this
  // one's cache by now.
  constexpr ptrdiff_t kWordPrefetch = 12;
  constexpr size_t kRecordPrefetch = 16;
  if (aheadEnd_ - r > kWordPrefetch) {
    const LexRecord& ahead = r[kWordPrefetch];
    // Chosen by a mask, not a branch: which token comes next is hard to
    // guess.
    const uintptr_t isId = -static_cast<uintptr_t>(ahead.tag == Token::TAG_ID);
    const uintptr_t self = reinterpret_cast<uintptr_t>(&ahead);
    uintptr_t word; // the value's bits, whichever it is
    std::memcpy(&word, &ahead.number, sizeof word);
    __builtin_prefetch(reinterpret_cast<const void*>((word & isId) | (self & ~isId)));
    __builtin_prefetch(reinterpret_cast<const void*>(self + kRecordPrefetch * sizeof(LexRecord)));
  }
  // The position in two words, (through-line, file) and (line, column),
  // made in one vector register so that it is stored whole: a read of the
  // whole position from narrower stores would wait for them to retire.
  auto pair = [](uint32_t first, uint32_t second) {
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? first | uint64_t(second) << 32
                                                     : uint64_t(first) << 32 | second;
  };
  typedef uint64_t Words __attribute__((vector_size(16)));
  const uint32_t line = aheadBase_ + r->line;
  const Words words = {pair(line + aheadThroughDelta_, aheadFile_), pair(line, r->col)};
  Location loc;
  std::memcpy(static_cast<void*>(&loc), &words, sizeof loc);
  switch (r->tag) {
  case Token::TAG_NUMBER:
    return putNumber(out, r->number, static_cast<ConstantView>(r->aux), loc);
  case Token::TAG_ID:
    return putId(out, wordMap_.publish(r->word), loc);
  case Token::TAG_STRING:
    return putString(out, std::string_view(aheadStrings_ + r->text, r->aux), loc);
  default:
    return putToken(out, r->tag, loc);
  }
}

template <class T> inline T* Lexer::reusableToken(TokenPtr& out) {
  constexpr Token::Kind kind = std::is_same_v<T, IdToken>       ? Token::kID
                               : std::is_same_v<T, NumberToken> ? Token::kNUMBER
                               : std::is_same_v<T, StringToken> ? Token::kSTRING
                                                                : Token::kPLAIN;
  // A token of any class holds a plain one as well: a number or a name and
  // the punctuation after it then refill one token in turn. New plain
  // tokens are number tokens.
  constexpr Token::Kind shape = kind == Token::kPLAIN ? Token::kNUMBER : kind;
  Token* held = out.get();
  if (held && (kind == Token::kPLAIN || held->shape_ == kind) &&
      held->refs_ == 1u + held->pooled_) {
    held->kind_ = kind;
    return static_cast<T*>(held);
  }
  // Or the pool's next slot, when that is idle and `out` gives up a token
  // that stays alive.
  TokenPool& pool = pools_[shape];
  const uint32_t next = (pool.last + 1) & (TokenPool::kSlots - 1);
  Token* idle = pool.slots[next].get();
  if (!idle || idle->refs_ != 1 || (held && held->refs_ == 1))
    return nullptr;
  pool.last = next;
  if (held) {
    --held->refs_; // held elsewhere as well: it stays
    out.release();
  }
  out.reset(idle);
  idle->kind_ = kind;
  return static_cast<T*>(idle);
}

template <class T> inline T& Lexer::ownToken(TokenPtr& out, WordPtr word) {
  constexpr Token::Kind kind = std::is_same_v<T, IdToken>       ? Token::kID
                               : std::is_same_v<T, NumberToken> ? Token::kNUMBER
                               : std::is_same_v<T, StringToken> ? Token::kSTRING
                                                                : Token::kPLAIN;
  if (T* token = reusableToken<T>(out))
    return *token;
  return static_cast<T&>(changeToken(out, kind, word));
}

inline void Lexer::putToken(TokenPtr& out, int tag, const Location& loc) {
  Token& t = ownToken<Token>(out);
  t.tag_ = tag;
  t.location_ = loc;
}

inline void Lexer::putNumber(TokenPtr& out, int64_t value, ConstantView view, const Location& loc) {
  NumberToken& t = ownToken<NumberToken>(out);
  t.tag_ = Token::TAG_NUMBER;
  t.location_ = loc;
  t.value_ = value;
  t.view_ = view;
}

inline void Lexer::putId(TokenPtr& out, WordPtr word, const Location& loc) {
  IdToken& t = ownToken<IdToken>(out, word);
  t.tag_ = Token::TAG_ID;
  t.location_ = loc;
  t.word_ = word;
}

inline void Lexer::putString(TokenPtr& out, std::string_view text, const Location& loc) {
  StringToken& t = ownToken<StringToken>(out);
  t.tag_ = Token::TAG_STRING;
  t.location_ = loc;
  t.str_.assign(text.data(), text.size());
}
