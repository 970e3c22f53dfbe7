// Tokens made by the lexer. A token is its tag (the character code for a
// single character, a Token::TAG_* value otherwise) and the position of its
// first character; identifiers, numbers and strings carry their value in a
// subclass. print() writes the form that messages quote.
//
// Tokens are held through TokenPtr. Keep a TokenPtr, not a reference, to a
// token you need after the next scan: the lexer recycles token objects that
// nobody else holds any more.
#pragma once

#include "qx_location.h"
#include "qx_word_map.h"
#include "qxas_type.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

class IdToken;
class NumberToken;
class StringToken;

class Token;
using TokenPtr = std::shared_ptr<Token>;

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

  int tag() const { return tag_; }
  void set(int tag) { tag_ = tag; }
  const Location& location() const { return location_; }
  std::ostream& printLocation(std::ostream& out) const { return location_.print(out); }

  // "<END OF LINE>", "<END OF FILE>", "<END OF DATA>", an operator's text or
  // the character itself.
  virtual std::ostream& print(std::ostream& out) const;
  std::string asString() const;

  // The token as its subclass, by the class it was made as (set() does not
  // change it); null for a token of another class.
  const IdToken* toId() const;
  const NumberToken* toNumber() const;
  const StringToken* toStringToken() const;

protected:
  enum Kind : uint8_t { kPLAIN, kID, kNUMBER, kSTRING };
  Token(int tag, const Location& location, Kind kind)
      : location_(location), tag_(tag), kind_(kind) {}

private:
  friend class Lexer; // refills recycled tokens in place
  Location location_;
  int tag_;
  Kind kind_;
};

class NumberToken : public Token {
public:
  NumberToken(int64_t value, ConstantView view, const Location& location)
      : Token(TAG_NUMBER, location, kNUMBER), value_(value), view_(view) {}

  static std::shared_ptr<NumberToken> create(int64_t value, ConstantView view,
                                             const Location& location);
  static std::shared_ptr<NumberToken> createBinary(int64_t value, const Location& location);
  static std::shared_ptr<NumberToken> createOctal(int64_t value, const Location& location);
  static std::shared_ptr<NumberToken> createDecimal(int64_t value, const Location& location);
  static std::shared_ptr<NumberToken> createHexadecimal(int64_t value, const Location& location);
  static std::shared_ptr<NumberToken> createLiteral(int64_t value, const Location& location);
  // `value` is the bit pattern of the double.
  static std::shared_ptr<NumberToken> createReal(int64_t value, const Location& location);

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

  static std::shared_ptr<IdToken> create(WordPtr word, const Location& location);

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

  static std::shared_ptr<StringToken> create(std::string text, const Location& location);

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
