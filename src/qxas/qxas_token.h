// Tokens made by the lexer. A token is its tag (the character code for a
// single character, a Token::TAG_* value otherwise) and the position of its
// first character; identifiers, numbers and strings carry their value in a
// subclass. print() writes the form that messages quote.
//
// Tokens are shared through TokenRef, a count in the token (CountedRef): a
// token is made per token of the source, and the count is not atomic, which
// spares every token the two atomic operations a std::shared_ptr copy and
// release would cost. Tokens never leave the thread that made them. Keep a
// TokenPtr, not a reference, to a token you need after the next scan: the
// lexer refills the token it scans into in place when nobody else holds it,
// and recycles token objects that nobody else holds any more.
#pragma once

#include "qx_counted_ref.h"
#include "qx_location.h"
#include "qx_word_map.h"
#include "qxas_type.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

class Token;
class IdToken;
class NumberToken;
class StringToken;

// How a TokenRef counts: the count is the token's own.
struct TokenCounting {
  static inline void retain(const Token* token);
  static inline bool release(const Token* token);
  static inline long count(const Token* token);
  static inline void destroy(Token* token);
};

// A shared handle to a token of class T (or of a class derived from it).
template <class T> using TokenRef = CountedRef<T, TokenCounting>;

using TokenPtr = TokenRef<Token>;

// Makes a token, shared by the returned handle.
template <class T, class... Args> TokenRef<T> MakeToken(Args&&... args) {
  return TokenRef<T>(new T(std::forward<Args>(args)...));
}

// The same token as class U, or an empty handle when it is of another class
// (by the kind it holds: that of the class it was made as, or plain for a
// token the lexer refilled as a plain one; Token::set() does not change it).
template <class U> TokenRef<U> TokenCast(const TokenPtr& token);

class Token {
public:
  enum {
    TAG_EOD = 256,
    TAG_EOF = 257,
    TAG_ID = 258,
    TAG_NUMBER = 259,
    TAG_STRING = 260,
    TAG_MARK = 261,           // :=
    TAG_EQUAL = 262,          // ==
    TAG_GREATEROREQUAL = 263, // >=
    TAG_LESSOREQUAL = 264,    // <=
    TAG_LOGICALAND = 265,     // &&
    TAG_LOGICALOR = 266,      // ||
    TAG_NOTEQUAL = 267,       // != and <>
    TAG_SHIFTLEFT = 268,      // <<
    TAG_SHIFTRIGHT = 269,     // >>
    TAG_INCREMENT = 270,      // ++
  };

  Token(int tag, const Location& location) : Token(tag, location, kPLAIN) {}
  virtual ~Token() = default;

  static TokenPtr create(int tag, const Location& location);

  Token(const Token&) = delete;
  Token& operator=(const Token&) = delete;

  int tag() const { return tag_; }
  void set(int tag) { tag_ = tag; }
  const Location& location() const { return location_; }
  std::ostream& printLocation(std::ostream& out) const { return location_.print(out); }

  // "<END OF LINE>", "<END OF FILE>", "<END OF DATA>", an operator's text or
  // the character itself.
  virtual std::ostream& print(std::ostream& out) const;
  std::string asString() const;

  // The token as its subclass, by the kind it holds (see TokenCast; set() does not
  // change it); null for a token of another class.
  const IdToken* toId() const;
  const NumberToken* toNumber() const;
  const StringToken* toStringToken() const;

protected:
  friend class Lexer; // keeps an idle token of each kind
  enum Kind : uint8_t { kPLAIN, kID, kNUMBER, kSTRING };
  Token(int tag, const Location& location, Kind kind)
      : location_(location), tag_(tag), kind_(kind), shape_(kind) {}

private:
  friend class Lexer; // refills recycled tokens in place
  friend struct TokenCounting;
  template <class U> friend TokenRef<U> TokenCast(const TokenPtr& token);
  Location location_;
  int tag_;
  Kind kind_;                 // what the token holds
  Kind shape_;                // the class it was made as; any may hold a plain token
  bool pooled_ = false;       // held by a slot of the lexer's pool as well
  mutable uint32_t refs_ = 0; // TokenRef handles sharing this token
};

class NumberToken : public Token {
public:
  NumberToken(int64_t value, ConstantView view, const Location& location)
      : Token(TAG_NUMBER, location, kNUMBER), value_(value), view_(view) {}

  static TokenRef<NumberToken> create(int64_t value, ConstantView view,
                                             const Location& location);
  static TokenRef<NumberToken> createBinary(int64_t value, const Location& location);
  static TokenRef<NumberToken> createOctal(int64_t value, const Location& location);
  static TokenRef<NumberToken> createDecimal(int64_t value, const Location& location);
  static TokenRef<NumberToken> createHexadecimal(int64_t value, const Location& location);
  static TokenRef<NumberToken> createLiteral(int64_t value, const Location& location);
  // `value` is the bit pattern of the double.
  static TokenRef<NumberToken> createReal(int64_t value, const Location& location);

  // For a real, the bit pattern of the double.
  int64_t value() const { return value_; }
  ConstantView view() const { return view_; }
  using Token::set;
  void set(int64_t value, ConstantView view) {
    value_ = value;
    view_ = view;
  }
  bool isReal() const { return view_ == cvREAL; }
  bool isLiteral() const { return view_ == cvLITERAL; }

  std::ostream& print(std::ostream& out) const override;

private:
  friend class Lexer;
  int64_t value_;
  ConstantView view_;
};

class IdToken : public Token {
public:
  IdToken(WordPtr word, const Location& location);

  static TokenRef<IdToken> create(WordPtr word, const Location& location);

  WordPtr word() const { return word_; }
  std::ostream& print(std::ostream& out) const override;

private:
  friend class Lexer;
  WordPtr word_;
};

class StringToken : public Token {
public:
  StringToken(std::string text, const Location& location)
      : Token(TAG_STRING, location, kSTRING), str_(std::move(text)) {}

  static TokenRef<StringToken> create(std::string text, const Location& location);

  // The bytes after escape processing; may hold zero bytes.
  const std::string& str() const { return str_; }
  // The bytes unchanged, between double quotes.
  std::ostream& print(std::ostream& out) const override;

private:
  friend class Lexer;
  std::string str_;
};

inline const IdToken* Token::toId() const {
  return kind_ == kID ? static_cast<const IdToken*>(this) : nullptr;
}
inline const NumberToken* Token::toNumber() const {
  return kind_ == kNUMBER ? static_cast<const NumberToken*>(this) : nullptr;
}
inline const StringToken* Token::toStringToken() const {
  return kind_ == kSTRING ? static_cast<const StringToken*>(this) : nullptr;
}

inline void TokenCounting::retain(const Token* token) { ++token->refs_; }
inline bool TokenCounting::release(const Token* token) { return --token->refs_ == 0; }
inline long TokenCounting::count(const Token* token) { return static_cast<long>(token->refs_); }
inline void TokenCounting::destroy(Token* token) { delete token; }

template <class U> TokenRef<U> TokenCast(const TokenPtr& token) {
  if (!token)
    return TokenRef<U>();
  const Token::Kind want = std::is_same_v<U, IdToken>       ? Token::kID
                           : std::is_same_v<U, NumberToken> ? Token::kNUMBER
                           : std::is_same_v<U, StringToken> ? Token::kSTRING
                                                            : Token::kPLAIN;
  if (!std::is_same_v<U, Token> && token->kind_ != want)
    return TokenRef<U>();
  return TokenRef<U>(static_cast<U*>(token.get()));
}
