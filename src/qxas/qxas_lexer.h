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

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Holds a few tokens of one class and hands back one that nobody else holds
// any more, so that the steady state of lexing allocates no tokens.
template <class T> class TokenRecycler {
public:
  // An idle token, or null when every slot is still held elsewhere.
  TokenRef<T>* idle() {
    for (size_t i = 0; i < kSlots; ++i) {
      TokenRef<T>& slot = slots_[(next_ + i) & (kSlots - 1)];
      if (slot && slot.use_count() == 1) {
        next_ = (next_ + i + 1) & (kSlots - 1);
        return &slot;
      }
    }
    return nullptr;
  }
  // Keeps a new token, in place of the least recently kept one.
  void keep(const TokenRef<T>& token) {
    slots_[next_] = token;
    next_ = (next_ + 1) & (kSlots - 1);
  }

private:
  static constexpr size_t kSlots = 4; // a power of two
  TokenRef<T> slots_[kSlots];
  size_t next_ = 0;
};

class Lexer : public Reader {
public:
  Lexer(WordMap& wordMap, MessageList& messageList)
      : wordMap_(wordMap), messageList_(messageList) {}

  TokenPtr scan();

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

private:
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

  TokenPtr makeToken(int tag, const Location& loc);
  TokenPtr makeNumber(int64_t value, ConstantView view, const Location& loc);
  TokenPtr makeId(WordPtr word, const Location& loc);
  TokenPtr makeString(const std::string& text, const Location& loc);

  WordMap& wordMap_;
  MessageList& messageList_;
  bool isLastNewLineReturned_ = false;
  bool enableAliasTable_ = true;
  // Alias replacements made on the line with through-line aliasLine_. Each
  // replay may hold several names, so a few definitions that double their
  // text would otherwise expand one use into 2^60 tokens.
  uint32_t aliasLine_ = 0;
  uint64_t aliasReplacements_ = 0;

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

  TokenRecycler<Token> plainTokens_;
  TokenRecycler<NumberToken> numberTokens_;
  TokenRecycler<IdToken> idTokens_;
  TokenRecycler<StringToken> stringTokens_;

  // An entry keeps its word's hash, so that a miss is settled without
  // touching the word, which is seldom in the processor's cache by then.
  struct CachedWord {
    WordPtr word;
    uint32_t hash;
  };
  static constexpr size_t kWordCacheSize = 4096; // a power of two
  std::unique_ptr<CachedWord[]> wordCache_{new CachedWord[kWordCacheSize]()};

  std::string text_;        // spelling of the token being scanned
  std::string stringSpill_; // a run of string bytes that crosses a block
};
