/*
 * Builds token objects and writes them in the form messages quote. The create functions go through
 * MakeToken, which allocates the object and returns a counted handle to it. Each subclass print()
 * first asks whether the token still holds its own kind, and otherwise hands over to
 * Token::print(), which works from the tag alone. asString() calls the virtual print(), so it
 * yields the subclass form too.
 */
#include "qxas_token.h"

#include "qxas_helpers.h"

#include <cassert>
#include <sstream>

namespace {

// Null tells print() to try the tag as a character. TAG_ID, TAG_NUMBER and TAG_STRING have no text
// here either, so a plain token with tag 258 prints as "<TOKEN 258>".
const char* namedTagText(int tag) {
  switch (tag) {
  case '\n':
    return "<END OF LINE>";
  case Token::TAG_EOD:
    return "<END OF DATA>";
  case Token::TAG_EOF:
    return "<END OF FILE>";
  case Token::TAG_MARK:
    return ":=";
  case Token::TAG_EQUAL:
    return "==";
  case Token::TAG_GREATEROREQUAL:
    return ">=";
  case Token::TAG_LESSOREQUAL:
    return "<=";
  case Token::TAG_LOGICALAND:
    return "&&";
  case Token::TAG_LOGICALOR:
    return "||";
  case Token::TAG_NOTEQUAL:
    return "!=";
  case Token::TAG_SHIFTLEFT:
    return "<<";
  case Token::TAG_SHIFTRIGHT:
    return ">>";
  case Token::TAG_INCREMENT:
    return "++";
  default:
    return nullptr;
  }
}

} // namespace

TokenPtr Token::create(int tag, const Location& location) {
  return MakeToken<Token>(tag, location);
}

std::ostream& Token::print(std::ostream& out) const {
  if (const char* text = namedTagText(tag_))
    return out << text;
  // Negative tags are let through because a char may be signed: the byte 0xE9 held as -23 is
  // written as that same byte. Tags from 128 to 255 take the numbered form below.
  if (tag_ >= -128 && tag_ <= 127)
    return out << static_cast<char>(tag_);
  // A class tag on a plain token; no lexer output looks like this.
  return out << "<TOKEN " << std::dec << tag_ << ">";
}

std::string Token::asString() const {
  std::ostringstream out;
  print(out);
  return out.str();
}

TokenRef<NumberToken> NumberToken::create(int64_t value, ConstantView view,
                                                 const Location& location) {
  return MakeToken<NumberToken>(value, view, location);
}
TokenRef<NumberToken> NumberToken::createBinary(int64_t value, const Location& location) {
  return create(value, cvBINARY, location);
}
TokenRef<NumberToken> NumberToken::createOctal(int64_t value, const Location& location) {
  return create(value, cvOCTAL, location);
}
TokenRef<NumberToken> NumberToken::createDecimal(int64_t value, const Location& location) {
  return create(value, cvDECIMAL, location);
}
TokenRef<NumberToken> NumberToken::createHexadecimal(int64_t value,
                                                            const Location& location) {
  return create(value, cvHEXADECIMAL, location);
}
TokenRef<NumberToken> NumberToken::createLiteral(int64_t value, const Location& location) {
  return create(value, cvLITERAL, location);
}
TokenRef<NumberToken> NumberToken::createReal(int64_t value, const Location& location) {
  return create(value, cvREAL, location);
}

std::ostream& NumberToken::print(std::ostream& out) const {
  if (toNumber() == nullptr)
    return Token::print(out); // refilled by the lexer as a plain token
  return PrintConstantValue(out, value_, view_);
}

IdToken::IdToken(WordPtr word, const Location& location)
    : Token(TAG_ID, location, kID), word_(word) {
  // Checked only without NDEBUG. print() dereferences word_ with no test of its own, so callers
  // must pass a word.
  assert(word_ && !word_->text().empty() && "identifier token without a word");
}

TokenRef<IdToken> IdToken::create(WordPtr word, const Location& location) {
  return MakeToken<IdToken>(word, location);
}

std::ostream& IdToken::print(std::ostream& out) const {
  if (toId() == nullptr)
    return Token::print(out); // refilled by the lexer as a plain token
  return out << word_->text();
}

TokenRef<StringToken> StringToken::create(std::string text, const Location& location) {
  return MakeToken<StringToken>(std::move(text), location);
}

std::ostream& StringToken::print(std::ostream& out) const {
  if (toStringToken() == nullptr)
    return Token::print(out); // refilled by the lexer as a plain token
  out << '"';
  // Written by length, so zero bytes inside the string do not end the output early.
  out.write(str_.data(), static_cast<std::streamsize>(str_.size()));
  return out << '"';
}
