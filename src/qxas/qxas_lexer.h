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
#include "qxas_type.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Lexer : public Reader {
public:
  Lexer(WordMap& wordMap, MessageList& messageList);
  ~Lexer() override;

  // The next token.
  TokenPtr scan() {
    TokenPtr token;
    scan(token);
    return token;
  }
  // The same into `look`, which may hold the token before: the parser's
  // current token, replaced without a handle of its own.
  void scan(TokenPtr& look);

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

private:
  // scan() for every token but the commonest.
  void scanRest(TokenPtr& out);
  // A token of class T that `out` holds, or that can take its place,
  // refilled without making or freeing one; null when there is none.
  template <class T> inline T* reusableToken(TokenPtr& out);
  // scan() for what lies within the current block: blanks, comments,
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

  // Messages of the text, filed at once.
  void report(MessageKind kind, const Location& location, const std::string& text);
  void warn(const Location& location, const std::string& text) {
    report(MESSAGE_WARNING, location, text);
  }
  void error(const Location& location, const std::string& text) {
    report(MESSAGE_ERROR, location, text);
  }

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
