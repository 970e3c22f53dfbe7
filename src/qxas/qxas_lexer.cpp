#include "qxas_lexer.h"

#include "qx_helpers.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

enum CharClass : uint8_t {
  ccBLANK = 1,
  ccLETTER = 2, // starts an identifier
  ccDIGIT = 4,
  ccHEX = 8,
  ccOCTAL = 16,
  ccBINARY = 32,
  ccSTRING_PLAIN = 64, // stands for itself in a string: no quote, backslash,
                       // newline or zero byte
};

// Classes of every value the reader delivers, markers included, indexed by
// value + 256. Bytes above 0x7F and markers are in no class.
constexpr std::array<uint8_t, 384> makeClassTable() {
  std::array<uint8_t, 384> table{};
  auto set = [&table](int c, uint8_t cls) { table[c + 256] |= cls; };
  set(' ', ccBLANK);
  set('\t', ccBLANK);
  set('\r', ccBLANK);
  for (int c = 'A'; c <= 'Z'; ++c)
    set(c, ccLETTER);
  for (int c = 'a'; c <= 'z'; ++c)
    set(c, ccLETTER);
  set('.', ccLETTER);
  set('_', ccLETTER);
  for (int c = '0'; c <= '9'; ++c)
    set(c, ccDIGIT | ccHEX);
  for (int c = 'a'; c <= 'f'; ++c)
    set(c, ccHEX);
  for (int c = 'A'; c <= 'F'; ++c)
    set(c, ccHEX);
  for (int c = '0'; c <= '7'; ++c)
    set(c, ccOCTAL);
  set('0', ccBINARY);
  set('1', ccBINARY);
  for (int c = -128; c < 128; ++c)
    if (c != '"' && c != '\\' && c != '\n' && c != '\0')
      set(c, ccSTRING_PLAIN);
  return table;
}
constexpr std::array<uint8_t, 384> kClass = makeClassTable();

// What scan() does with a token's first character: one table look-up and one
// jump for all of them.
enum StartKind : uint8_t {
  skSINGLE, // a one-character token
  skLETTER,
  skDIGIT,
  skOPERATOR, // may start a two-character operator
  skSLASH,
  skSEMICOLON,
  skQUOTE,
  skAPOSTROPHE,
  skBACKSLASH,
  skEND_OF_DATA,
  skEND_OF_ERROR,
  skEND_OF_FILE,
};

// Indexed by value + 256, like the class table.
constexpr std::array<uint8_t, 384> makeStartTable() {
  std::array<uint8_t, 384> table{};
  auto set = [&table](int c, uint8_t kind) { table[c + 256] = kind; };
  for (int c = -128; c < 128; ++c) {
    if (kClass[c + 256] & ccLETTER)
      set(c, skLETTER);
    else if (kClass[c + 256] & ccDIGIT)
      set(c, skDIGIT);
  }
  for (char c : {'!', '&', '|', '+', '=', ':', '<', '>'})
    set(c, skOPERATOR);
  set('/', skSLASH);
  set(';', skSEMICOLON);
  set('"', skQUOTE);
  set('\'', skAPOSTROPHE);
  set('\\', skBACKSLASH);
  set(Reader::END_OF_DATA, skEND_OF_DATA);
  set(Reader::END_OF_ERROR, skEND_OF_ERROR);
  set(Reader::END_OF_FILE, skEND_OF_FILE);
  return table;
}
constexpr std::array<uint8_t, 384> kStart = makeStartTable();

inline bool is(int c, uint8_t cls) { return (kClass[static_cast<size_t>(c + 256)] & cls) != 0; }
// The byte at `p` as the reader delivers it: bytes above 0x7F are negative,
// whether char is signed or not.
inline int valueAt(const char* p) { return static_cast<signed char>(*p); }
// Predicates as function objects, so that the reader's bulk loops inline them.
template <uint8_t Classes> struct InClass {
  bool operator()(int c) const { return is(c, Classes); }
};
constexpr InClass<ccLETTER | ccDIGIT> isIdChar{};
constexpr InClass<ccBLANK> isBlank{};
constexpr InClass<ccDIGIT> isDigit{};
constexpr InClass<ccHEX> isHexDigit{};
constexpr InClass<ccOCTAL> isOctalDigit{};
constexpr InClass<ccBINARY> isBinaryDigit{};
constexpr InClass<ccSTRING_PLAIN> isStringPlain{};

inline int hexValue(int c) {
  if (c <= '9')
    return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// The value of every byte as a hex digit, 16 for a byte that is none.
constexpr std::array<uint8_t, 256> makeHexTable() {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = 16;
  for (int c = '0'; c <= '9'; ++c)
    table[c] = static_cast<uint8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c)
    table[c] = table[c - 'a' + 'A'] = static_cast<uint8_t>(c - 'a' + 10);
  return table;
}
constexpr std::array<uint8_t, 256> kHexValue = makeHexTable();

// Values the run of hex digits from p on onto `value`; returns its end. The
// zero byte after the block ends it at the latest.
inline const char* hexDigitsAt(const char* p, uint64_t& value) {
  for (unsigned d; (d = kHexValue[static_cast<unsigned char>(*p)]) < 16; ++p)
    value = value * 16 + d;
  return p;
}

std::string octal(int value) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value, 8);
  return std::string(buf, r.ptr);
}

// For a real text too far from 1 for a double: whether it is too large
// (rather than too small). Its order of magnitude is the place of the first
// non-zero digit of the mantissa plus the exponent.
bool isOverflow(const std::string& text) {
  size_t i = text[0] == '-' ? 1 : 0;
  int64_t order = 0;
  bool seenPoint = false, seenDigit = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    char c = text[i];
    if (c == '.') {
      seenPoint = true;
    } else if (!seenDigit && c == '0') {
      if (seenPoint)
        --order;
    } else {
      if (!seenDigit && seenPoint)
        --order;
      seenDigit = true;
      if (!seenPoint)
        ++order;
    }
  }
  if (i < text.size()) {
    ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (negative)
      ++i;
    int64_t exponent = 0;
    for (; i < text.size() && exponent < 100000000; ++i)
      exponent = exponent * 10 + (text[i] - '0');
    order += negative ? -exponent : exponent;
  }
  return order > 0;
}

} // namespace

namespace {

// The tags of the tokens of `text` read alone, up to its end, and the value
// of the last number among them. False when the lexer reported anything.
// No file name is registered: the text stands in no file.
bool lexAlone(const std::string& text, std::vector<int>& tags, int64_t& number,
              ConstantView& view) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  auto source = std::make_unique<Source>(Location(1, 0, 1, 0), ' ', false);
  source->setText(text);
  lexer.pushSource(std::move(source));
  for (;;) {
    TokenPtr token = lexer.scan();
    const int tag = token->tag();
    if (tag == Token::TAG_EOF || tag == Token::TAG_EOD)
      break;
    if (tag == Token::TAG_NUMBER) {
      const NumberToken* n = token->toNumber();
      number = n->value();
      view = n->view();
    }
    tags.push_back(tag);
  }
  // Every text ends with the end of line the lexer gives a file.
  if (!tags.empty() && tags.back() == '\n')
    tags.pop_back();
  return messages.empty();
}

} // namespace

// Whether the text holds a comment, which would read as nothing: a value
// given alone is blanks and its tokens, no more.
static bool holdsComment(const std::string& text) {
  size_t i = text.find_first_not_of(" \t-");
  if (i != std::string::npos && text[i] == '\'') {
    // A character literal: the quote, an optional backslash, the character.
    i += text.compare(i + 1, 1, "\\") == 0 ? 3 : 2;
    return i < text.size() && text.find_first_not_of(" \t", i) != std::string::npos;
  }
  return text.find_first_of(";/") != std::string::npos;
}

bool Lexer::readInteger(const std::string& text, int64_t& value) {
  if (holdsComment(text))
    return false;
  std::vector<int> tags;
  int64_t number = 0;
  ConstantView view = cvDECIMAL;
  if (!lexAlone(text, tags, number, view) || tags.empty() || tags.back() != Token::TAG_NUMBER ||
      view == cvREAL)
    return false;
  if (tags.size() == 1) {
    value = number;
    return true;
  }
  if (tags.size() == 2 && tags[0] == '-') {
    // In unsigned arithmetic: the most negative value negates to itself.
    value = static_cast<int64_t>(0 - static_cast<uint64_t>(number));
    return true;
  }
  return false;
}

bool Lexer::isIdentifier(const std::string& text) {
  if (holdsComment(text))
    return false;
  std::vector<int> tags;
  int64_t number = 0;
  ConstantView view = cvDECIMAL;
  return lexAlone(text, tags, number, view) && tags.size() == 1 && tags[0] == Token::TAG_ID;
}

int Lexer::getEscapeSequenceCode(int c) {
  switch (c) {
  case '0':
    return 0;
  case 'a':
    return 7;
  case 'b':
    return 8;
  case 'f':
    return 12;
  case 'n':
    return 10;
  case 'r':
    return 13;
  case 't':
    return 9;
  case 'v':
    return 11;
  default:
    return c;
  }
}

Lexer::Lexer(WordMap& wordMap, MessageList& messageList)
    : wordMap_(wordMap), messageList_(messageList) {}

Lexer::~Lexer() = default;

void Lexer::report(MessageKind kind, const Location& location, const std::string& text) {
  messageList_.addMessage(location, text, kind, location.throughLine);
}

bool Lexer::insertFile(const std::string& fileName) {
  if (!Reader::insertFile(fileName)) {
    messageList_.addError(cs->location, lastError());
    return false;
  }
  fileInserted();
  return true;
}

void Lexer::insertText(const std::string& name, std::string text) {
  Reader::insertText(name, std::move(text));
  fileInserted();
}

void Lexer::fileInserted() {
  savedNewLineReturned_.push_back({fileDepth(), isLastNewLineReturned_});
  isLastNewLineReturned_ = false;
}

// Whether the word is spelt `name`. Spellings are short: a loop beats a
// call of memcmp.
static inline bool isSpelt(WordPtr word, std::string_view name) {
  const std::string& text = word->text();
  if (text.size() != name.size())
    return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (text[i] != name[i])
      return false;
  return true;
}

// The first eight bytes of the n at p (fewer when n is less, the rest zero),
// as a little-endian load would give them.
static inline uint64_t headOf(const char* p, size_t n) {
  uint64_t head = 0;
  for (size_t i = 0; i < n && i < 8; ++i)
    head |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
  return head;
}

WordPtr Lexer::internMiss(CachedWord& entry, std::string_view name, uint64_t head, uint32_t hash) {
  const WordPtr word = wordMap_.get(name, hash);
  entry = CachedWord{word, head, hash, static_cast<uint32_t>(name.size())};
  return word;
}

WordPtr Lexer::intern(std::string_view name) {
  const uint64_t head = headOf(name.data(), name.size());
  if (name.size() <= 8) {
    CachedWord& cached = wordCache_[shortSlot(head, name.size())];
    if (cached.word && cached.size == name.size() && cached.head == head)
      return cached.word;
    return internMiss(cached, name, head, WordMap::hash(name));
  }
  const uint32_t hash = WordMap::hash(name);
  CachedWord& cached = wordCache_[hash & (kWordCacheSize - 1)];
  if (cached.word && cached.hash == hash && isSpelt(cached.word, name))
    return cached.word;
  return internMiss(cached, name, head, hash);
}

inline WordPtr Lexer::internAt(const char* p, size_t n, const char* readable) {
  if (n <= 8 && readable - p >= 8 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
    uint64_t head;
    std::memcpy(&head, p, 8);
    head &= ~uint64_t(0) >> (64 - 8 * n);
    CachedWord& cached = wordCache_[shortSlot(head, n)];
    if (cached.word && cached.size == n && cached.head == head)
      return cached.word;
    return internMiss(cached, std::string_view(p, n), head, WordMap::hash(p, n, readable));
  }
  return intern(std::string_view(p, n));
}

inline void Lexer::skipBlanks() {
  if (isBlank(cs->look))
    takeWhile(isBlank, text_);
}

void Lexer::skipLineComment() { skipToNewLine(); }

void Lexer::skipBlockComment() {
  for (;;) {
    int c = cs->look;
    if (c < -128) {
      // A read failure is reported when scan() reaches it.
      if (c != END_OF_ERROR)
        messageList_.addWarning(cs->location, "end of file in multiline comment; '*/' inserted");
      return;
    }
    getChar();
    if (c == '*' && cs->look == '/') {
      getChar();
      return;
    }
  }
}

// Accumulates the digits of a run in the radix; unsigned, so that long
// numbers wrap modulo 2^64.
template <int Radix> static uint64_t digitsValue(std::string_view digits) {
  uint64_t value = 0;
  for (char c : digits)
    value = value * Radix + static_cast<uint64_t>(Radix == 16 ? hexValue(c) : c - '0');
  return value;
}

// Values the run of the radix's digits from `p` on, onto `value`; returns
// the end of the run. The zero byte after the block ends it at the latest.
template <int Radix, class Digit>
static const char* valueDigitsAt(const char* p, Digit digit, uint64_t& value) {
  for (; digit(valueAt(p)); ++p)
    value = value * Radix + static_cast<uint64_t>(Radix == 16 ? hexValue(*p) : *p - '0');
  return p;
}

// The integer that starts at p with the digit c, in every notation but a
// real's: its value, its view and the byte after it. Null for a real ("0f"),
// which scanNumber() reads. The zero byte after the block ends every run of
// digits at the latest. Always inlined: both scanning paths read most
// numbers here, and left to itself the optimiser across files may make it
// a call.
__attribute__((always_inline)) static inline const char*
integerAt(const char* p, int c, uint64_t& value, ConstantView& view) {
  value = 0;
  view = cvDECIMAL;
  if (c != '0') {
    const char* q = p;
    for (unsigned d; (d = static_cast<unsigned char>(*q) - unsigned('0')) < 10; ++q)
      value = value * 10 + d;
    return q;
  }
  if (p[1] == 'x' || p[1] == 'X') {
    view = cvHEXADECIMAL;
    return hexDigitsAt(p + 2, value);
  }
  if (p[1] == 'b' || p[1] == 'B') {
    view = cvBINARY;
    return valueDigitsAt<2>(p + 2, isBinaryDigit, value);
  }
  if (isOctalDigit(valueAt(p + 1))) {
    view = cvOCTAL;
    return valueDigitsAt<8>(p + 1, isOctalDigit, value);
  }
  if (p[1] != 'f' && p[1] != 'F')
    return p + 1;
  return nullptr;
}

Token* Lexer::newToken(Token::Kind kind, WordPtr word) {
  switch (kind) {
  case Token::kID:
    return new IdToken(word, Location());
  case Token::kNUMBER:
    return new NumberToken(0, cvDECIMAL, Location());
  case Token::kSTRING:
    return new StringToken(std::string(), Location());
  default:
    return new NumberToken(0, cvDECIMAL, Location()); // holds a plain one
  }
}

Token& Lexer::changeToken(TokenPtr& out, Token::Kind kind, WordPtr word) {
  TokenPool& pool = pools_[kind == Token::kPLAIN ? Token::kNUMBER : kind];
  Token* token = nullptr;
  for (uint32_t i = 1; i <= TokenPool::kSlots; ++i) {
    const uint32_t k = (pool.last + i) & (TokenPool::kSlots - 1);
    TokenPtr& slot = pool.slots[k];
    if (!slot) {
      token = newToken(kind, word);
      token->pooled_ = true;
      slot.reset(token);
    } else if (slot->refs_ == 1) {
      token = slot.get();
    } else {
      continue;
    }
    pool.last = k;
    break;
  }
  if (!token)
    token = newToken(kind, word);
  out.reset(token);
  token->kind_ = kind;
  return *token;
}

namespace {

// The tag of the two-character operator c d, or 0 when they make none.
__attribute__((always_inline)) inline int twoCharTag(int c, int d) {
  switch (c) {
  case '!':
    return d == '=' ? Token::TAG_NOTEQUAL : 0;
  case '&':
    return d == '&' ? Token::TAG_LOGICALAND : 0;
  case '|':
    return d == '|' ? Token::TAG_LOGICALOR : 0;
  case '+':
    return d == '+' ? Token::TAG_INCREMENT : 0;
  case '=':
    return d == '=' ? Token::TAG_EQUAL : 0;
  case ':':
    return d == '=' ? Token::TAG_MARK : 0;
  case '<':
    return d == '<'   ? Token::TAG_SHIFTLEFT
           : d == '=' ? Token::TAG_LESSOREQUAL
           : d == '>' ? Token::TAG_NOTEQUAL
                      : 0;
  case '>':
    return d == '=' ? Token::TAG_GREATEROREQUAL : d == '>' ? Token::TAG_SHIFTRIGHT : 0;
  default:
    return 0;
  }
}

// Makes the byte at q, before the block's end, the source's current
// character, at column `col` of the line the source stands on.
inline void standAt(Source* s, const char* q, uint32_t col) {
  s->look = valueAt(q);
  s->next_ = q + 1;
  s->location.col = col;
}

} // namespace

inline bool Lexer::scanInBlock(TokenPtr& out) {
  Source* const s = cs.get();
  const char* const end = s->end_; // a zero byte follows it
  // The column of a byte q on the line the source stands on is q - base: a
  // byte count kept as an integer, not a pointer, since it may lie before
  // the block.
  uintptr_t base = reinterpret_cast<uintptr_t>(s->next_ - 1) - s->location.col;
#define QX_COL(q) static_cast<uint32_t>(reinterpret_cast<uintptr_t>(q) - base)
  // The reader goes on at q, after a token: from the block's last byte when
  // q is its end.
#define QX_FINISH(q)                                                                               \
  do {                                                                                             \
    if ((q) != end) {                                                                              \
      standAt(s, (q), QX_COL(q));                                                                  \
    } else {                                                                                       \
      standAt(s, (q)-1, QX_COL((q)-1));                                                            \
      getChar();                                                                                   \
    }                                                                                              \
  } while (false)
  // A newline was passed: q starts the next line.
#define QX_NEW_LINE(q)                                                                             \
  do {                                                                                             \
    ++s->location.line;                                                                            \
    ++s->location.throughLine;                                                                     \
    base = reinterpret_cast<uintptr_t>(q) - 1;                                                     \
  } while (false)
#define QX_HERE(q) Location(s->location.throughLine, s->location.file, s->location.line, QX_COL(q))
  const char* p = s->next_ - 1;
  for (;;) {
    const char* const blanks = p;
    while (isBlank(valueAt(p)))
      ++p;
    if (p == end) {
      // A run of blanks reaches the block's end; nothing else gets there,
      // as every step below that would leaves first.
      standAt(s, blanks, QX_COL(blanks));
      return false;
    }
    const int c = valueAt(p);
    switch (kStart[static_cast<size_t>(c + 256)]) {
    case skSINGLE:
      putToken(out, c, QX_HERE(p));
      if (c != '\n') {
        QX_FINISH(p + 1);
      } else if (p + 1 == end) {
        standAt(s, p, QX_COL(p));
        getChar();
      } else {
        QX_NEW_LINE(p + 1);
        standAt(s, p + 1, 1);
      }
      return true;
    case skLETTER: {
      const char* q = p + 1;
      while (isIdChar(valueAt(q)))
        ++q;
      if (q == end)
        break; // it may go on in the next block
      const size_t n = static_cast<size_t>(q - p);
      if (n == 1 && c == '.') {
        putToken(out, '.', QX_HERE(p));
        standAt(s, q, QX_COL(q));
        return true;
      }
      const WordPtr word = internAt(p, n, end + 1);
      // An alias name is replaced on the other path, which interns it
      // again (a hit in the cache) and knows the replays it is read from.
      if (enableAliasTable_ && !alias.empty() && alias.find(word) != alias.end())
        break;
      putId(out, word, QX_HERE(p));
      standAt(s, q, QX_COL(q));
      return true;
    }
    case skDIGIT: {
      // The forms of scanNumber(); a real ("0f") is left to it.
      uint64_t value;
      ConstantView view;
      const char* q = integerAt(p, c, value, view);
      if (!q || q == end)
        break;
      putNumber(out, static_cast<int64_t>(value), view, QX_HERE(p));
      standAt(s, q, QX_COL(q));
      return true;
    }
    case skOPERATOR: {
      if (p + 1 == end)
        break; // the second character may be in the next block
      const int two = twoCharTag(c, p[1]);
      const char* q = two != 0 ? p + 2 : p + 1;
      putToken(out, two != 0 ? two : c, QX_HERE(p));
      QX_FINISH(q);
      return true;
    }
    case skSLASH:
      if (p + 1 == end)
        break;
      if (p[1] == '*') {
        // Through the first "*/" after the "/*", counting the lines.
        const char* q = p + 2;
        const char* lineStart = nullptr;
        uint32_t lines = 0;
        for (; q != end; ++q) {
          if (*q == '\n') {
            ++lines;
            lineStart = q + 1;
          } else if (*q == '*' && q[1] == '/') {
            break;
          }
        }
        if (q == end || q + 2 == end)
          break;
        if (lines != 0) {
          s->location.line += lines - 1;
          s->location.throughLine += lines - 1;
          QX_NEW_LINE(lineStart);
        }
        p = q + 2;
        continue;
      }
      if (p[1] == '/') {
        const void* nl = std::memchr(p + 2, '\n', static_cast<size_t>(end - (p + 2)));
        if (!nl)
          break;
        p = static_cast<const char*>(nl);
        continue;
      }
      putToken(out, '/', QX_HERE(p));
      QX_FINISH(p + 1);
      return true;
    case skSEMICOLON: {
      const void* nl = std::memchr(p + 1, '\n', static_cast<size_t>(end - (p + 1)));
      if (!nl)
        break;
      p = static_cast<const char*>(nl);
      continue;
    }
    case skQUOTE: {
      const char* q = stringInBlock(p + 1, end);
      if (!q)
        break;
      putString(out, text_, QX_HERE(p));
      QX_FINISH(q);
      return true;
    }
    case skAPOSTROPHE: {
      // One character, or a backslash and an escape letter; a newline there
      // is reported on the other path.
      if (p + 1 == end)
        break;
      int64_t value;
      const char* q;
      if (p[1] == '\\') {
        if (p + 2 == end || p[2] == '\n')
          break;
        value = getEscapeSequenceCode(valueAt(p + 2));
        q = p + 3;
      } else {
        if (p[1] == '\n')
          break;
        value = valueAt(p + 1);
        q = p + 2;
      }
      putNumber(out, value, cvLITERAL, QX_HERE(p));
      QX_FINISH(q);
      return true;
    }
    case skBACKSLASH: {
      // A backslash, carriage returns and a newline join two lines; the
      // carriage returns after a lone backslash are dropped.
      const char* q = p + 1;
      while (*q == '\r')
        ++q;
      if (*q == '\n') {
        if (q + 1 == end)
          break;
        QX_NEW_LINE(q + 1);
        p = q + 1;
        continue;
      }
      if (q == end)
        break;
      putToken(out, '\\', QX_HERE(p));
      standAt(s, q, QX_COL(q));
      return true;
    }
    default:
      break;
    }
    // The other path takes it from here.
    standAt(s, p, QX_COL(p));
    return false;
  }
#undef QX_HERE
#undef QX_NEW_LINE
#undef QX_FINISH
#undef QX_COL
}

const char* Lexer::stringInBlock(const char* p, const char* end) {
  // What readStringBody() makes of the same bytes; a newline anywhere in
  // the string is left to it.
  text_.clear();
  for (;;) {
    const char* const plain = p;
    while (isStringPlain(valueAt(p)))
      ++p;
    text_.append(plain, static_cast<size_t>(p - plain));
    if (*p == '"')
      return p + 1;
    if (*p != '\\') {
      // A newline (reported there) or the zero byte: a byte of the text
      // when it stands before the block's end.
      if (*p == '\n' || p == end)
        return nullptr;
      text_.push_back(*p++);
      continue;
    }
    const char e = p[1];
    if (p + 1 == end || e == '\n')
      return nullptr;
    p += 2;
    int value;
    if (e == 'x' || e == 'X') {
      // Up to two hex digits.
      value = 0;
      int digits = 0;
      for (; digits < 2 && is(valueAt(p), ccHEX); ++digits)
        value = value * 16 + hexValue(*p++);
      if (digits == 2) {
        text_.push_back(static_cast<char>(value));
        continue;
      }
    } else if (is(valueAt(&e), ccOCTAL)) {
      // Up to three octal digits; more than 0377 is reported there.
      value = e - '0';
      int digits = 1;
      for (; digits < 3 && is(valueAt(p), ccOCTAL); ++digits) {
        if (digits == 2 && value >= 32)
          return nullptr;
        value = value * 8 + (*p++ - '0');
      }
      if (digits == 3) {
        text_.push_back(static_cast<char>(value));
        continue;
      }
    } else {
      text_.push_back(static_cast<char>(getEscapeSequenceCode(valueAt(&e))));
      continue;
    }
    // The escape ends before the byte at p, which is taken as it is (a
    // backslash starts no escape); a quote ends the string.
    if (p == end || *p == '\n')
      return nullptr;
    text_.push_back(static_cast<char>(value));
    if (*p == '"')
      return p + 1;
    text_.push_back(*p++);
  }
}

void Lexer::scanRest(TokenPtr& out) {
  const Source* s = cs.get();
  if (s->look >= -128 && s->next_ != s->begin_ && errStr_.empty() && scanInBlock(out))
    return;
  out = scanSlow();
}

void Lexer::scan(TokenPtr& out) {
  // The commonest tokens, in a function that calls nothing, so that it
  // needs next to no frame: an operator, a number other than a real, or an
  // identifier of up to eight bytes that the word cache knows, standing
  // within the block, into a token that can be refilled without making or
  // freeing one. Anything else goes to scanRest() from where the reader
  // stands, which scans it from there again.
  Source* const s = cs.get();
  if (s->look < -128 || s->next_ == s->begin_ || !errStr_.empty())
    return scanRest(out);
  const char* const end = s->end_;
  const char* p = s->next_ - 1;
  const uintptr_t base = reinterpret_cast<uintptr_t>(p) - s->location.col;
  while (isBlank(valueAt(p)))
    ++p;
  if (p == end)
    return scanRest(out);
  const int c = valueAt(p);
  const uint32_t col = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) - base);
  const char* q;
  Token* token;
  switch (kStart[static_cast<size_t>(c + 256)]) {
  case skSINGLE:
    if (p + 1 == end || !(token = reusableToken<Token>(out)))
      return scanRest(out);
    token->tag_ = c;
    q = p + 1;
    break;
  case skDIGIT: {
    uint64_t value;
    ConstantView view;
    q = integerAt(p, c, value, view);
    if (!q)
      return scanRest(out); // a real
    NumberToken* number;
    if (q == end || !(number = reusableToken<NumberToken>(out)))
      return scanRest(out);
    number->tag_ = Token::TAG_NUMBER;
    number->value_ = static_cast<int64_t>(value);
    number->view_ = view;
    token = number;
    break;
  }
  case skOPERATOR: {
    // The second character may stand in the next block.
    if (p + 1 == end)
      return scanRest(out);
    const int tag = twoCharTag(c, p[1]);
    q = tag != 0 ? p + 2 : p + 1;
    if (q == end || !(token = reusableToken<Token>(out)))
      return scanRest(out);
    token->tag_ = tag != 0 ? tag : c;
    break;
  }
  case skLETTER: {
    q = p + 1;
    while (isIdChar(valueAt(q)))
      ++q;
    const size_t n = static_cast<size_t>(q - p);
    if (n > 8 || end + 1 - p < 8 || (n == 1 && c == '.') || (enableAliasTable_ && !alias.empty()) ||
        __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
      return scanRest(out);
    uint64_t head;
    std::memcpy(&head, p, 8);
    head &= ~uint64_t(0) >> (64 - 8 * n);
    const CachedWord& cached = wordCache_[shortSlot(head, n)];
    IdToken* id;
    if (q == end || !cached.word || cached.size != n || cached.head != head ||
        !(id = reusableToken<IdToken>(out)))
      return scanRest(out);
    id->tag_ = Token::TAG_ID;
    id->word_ = cached.word;
    token = id;
    break;
  }
  default:
    return scanRest(out);
  }
  // The position in two words: (through-line, file) as the source has
  // them, and (line, column).
  uint64_t words[2];
  std::memcpy(&words[0], &s->location.throughLine, 8);
  words[1] = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? s->location.line | uint64_t(col) << 32
                                                       : uint64_t(s->location.line) << 32 | col;
  std::memcpy(static_cast<void*>(&token->location_), words, sizeof words);
  if (c == '\n') {
    ++s->location.line;
    ++s->location.throughLine;
    s->look = valueAt(q);
    s->next_ = q + 1;
    s->location.col = 1;
    return;
  }
  s->look = valueAt(q);
  s->next_ = q + 1;
  s->location.col = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(q) - base);
}

TokenPtr Lexer::scanSlow() {
  for (bool first = true;; first = false) {
    if (!first) {
      // Back within the block after a step here.
      const Source* s = cs.get();
      if (s->look >= -128 && s->next_ != s->begin_ && errStr_.empty()) {
        TokenPtr token;
        if (scanInBlock(token))
          return token;
      }
    }
    skipBlanks();
    // Field by field: the column was just stored on its own, and one wide
    // load of the whole position would wait for that store to retire.
    const Location& at = cs->location;
    const Location loc(at.throughLine, at.file, at.line, at.col);
    const int c = cs->look;
    switch (kStart[static_cast<size_t>(c + 256)]) {
    case skSINGLE:
      getChar();
      return makeToken(c, loc);
    case skLETTER: {
      bool replaced = false;
      TokenPtr token = scanIdentifier(loc, replaced);
      if (replaced)
        continue;
      return token;
    }
    case skDIGIT:
      return scanNumber(loc);
    case skOPERATOR: {
      getChar();
      // Two-character operators, written without a blank between them.
      if (const int two = twoCharTag(c, cs->look)) {
        getChar();
        return makeToken(two, loc);
      }
      return makeToken(c, loc);
    }
    case skSLASH:
      getChar();
      if (cs->look == '*') {
        getChar();
        skipBlockComment();
        continue;
      }
      if (cs->look == '/') {
        skipLineComment();
        continue;
      }
      return makeToken('/', loc);
    case skSEMICOLON:
      skipLineComment();
      continue;
    case skQUOTE:
      return scanString(loc);
    case skAPOSTROPHE:
      return scanLiteral(loc);
    case skBACKSLASH:
      // A backslash, carriage returns and a newline join two lines.
      getChar();
      while (cs->look == '\r')
        getChar();
      if (cs->look == '\n') {
        getChar();
        continue;
      }
      return makeToken('\\', loc);
    case skEND_OF_DATA:
      return makeToken(Token::TAG_EOD, loc);
    case skEND_OF_ERROR:
      // The source cannot be read on: report it and end it like a file.
      error(loc, isError() ? lastError() : "can't read data from file");
      cs->look = END_OF_FILE;
      [[fallthrough]];
    case skEND_OF_FILE:
      if (!isLastNewLineReturned_) {
        isLastNewLineReturned_ = true;
        return makeToken('\n', loc);
      }
      {
        const size_t depth = fileDepth();
        getChar();
        isLastNewLineReturned_ = false;
        if (!savedNewLineReturned_.empty() && savedNewLineReturned_.back().depth == depth) {
          isLastNewLineReturned_ = savedNewLineReturned_.back().returned;
          savedNewLineReturned_.pop_back();
        }
      }
      return makeToken(Token::TAG_EOF, loc);
    }
  }
}

// Enough for a chain of aliases a hundred thousand long and for any line a
// person or a generator writes; a bound on what one use can expand to.
constexpr uint64_t kMaxAliasReplacementsPerLine = 1000000;
// The bytes of alias text one line may replay: far more than any real line
// expands to (a generated table of a few MiB fits several times), as many as
// a million replacements of a typical short value give, and still a bound on
// the work of a line: a few aliases that each use the one before twice would
// otherwise replay a large text 2^depth times.
constexpr uint64_t kMaxAliasBytesPerLine = uint64_t(16) << 20;

TokenPtr Lexer::scanIdentifier(const Location& loc, bool& replaced) {
  // The replays this identifier is read from; they may end with its last
  // character, and still count for the loop check below.
  const bool aliasesOn = enableAliasTable_ && !alias.empty();
  const AliasSource* replay =
      aliasesOn && cs->isInline ? dynamic_cast<const AliasSource*>(cs.get()) : nullptr;
  // Held only while this identifier is scanned: every live link counts in
  // the loop check, so none may outlive the scan here.
  AliasLineagePtr lineage = replay ? replay->lineage() : nullptr;
  // A line's allowance starts with a name read from a file. Names read from
  // replays draw on the allowance of the line they were used on, even where
  // a newline in a replayed string has moved their position on.
  const bool fromFile = !cs->isInline;

  const std::string_view name = takeWhile(isIdChar, text_);
  if (name.size() == 1 && name[0] == '.')
    return makeToken('.', loc);
  WordPtr word = intern(name);
  if (aliasesOn) {
    auto it = alias.find(word);
    if (it != alias.end()) {
      const std::shared_ptr<Alias>& a = it->second;
      // Replayed now, or an ancestor of the replay the name was read from:
      // the replays on the stack and the ended ones that led to them are
      // exactly the live lineage links.
      bool loop = a->applyed != 0 || a->inLineage != 0;
      if (!loop && fromFile && loc.throughLine != aliasLine_) {
        aliasLine_ = loc.throughLine;
        aliasReplacements_ = 0;
        aliasBytes_ = 0;
      }
      // Each limit is reported once; the rest of the line is read without
      // replacing.
      if (!loop && ++aliasReplacements_ > kMaxAliasReplacementsPerLine) {
        if (aliasReplacements_ == kMaxAliasReplacementsPerLine + 1)
          error(loc, "more than " + std::to_string(kMaxAliasReplacementsPerLine) +
                         " alias replacements on one line, at '" + word->text() + "'");
        return makeId(word, loc);
      }
      if (!loop && aliasBytes_ + a->value.size() > kMaxAliasBytesPerLine) {
        if (aliasBytes_ <= kMaxAliasBytesPerLine)
          error(loc, "more than " + std::to_string(kMaxAliasBytesPerLine) +
                         " bytes of alias text on one line, at '" + word->text() + "'");
        aliasBytes_ = kMaxAliasBytesPerLine + 1; // refuses every further name
        return makeId(word, loc);
      }
      if (!loop) {
        aliasBytes_ += a->value.size();
        insertAlias(a, true, std::move(lineage));
        replaced = true;
        return nullptr;
      }
      error(loc, "alias usage loop encountered at '" + word->text() + "'");
    }
  }
  return makeId(word, loc);
}

TokenPtr Lexer::scanNumber(const Location& loc) {
  // Within the block, a number other than a real is scanned and valued in
  // one pass; the forms are those of the character by character path below.
  if (const char* p = cursor()) {
    uint64_t value = 0;
    ConstantView view = cvDECIMAL;
    const char* q = nullptr;
    if (*p != '0') {
      q = valueDigitsAt<10>(p, isDigit, value);
    } else if (p[1] == 'x' || p[1] == 'X') {
      view = cvHEXADECIMAL;
      q = hexDigitsAt(p + 2, value);
    } else if (p[1] == 'b' || p[1] == 'B') {
      view = cvBINARY;
      q = valueDigitsAt<2>(p + 2, isBinaryDigit, value);
    } else if (isOctalDigit(valueAt(p + 1))) {
      view = cvOCTAL;
      q = valueDigitsAt<8>(p + 1, isOctalDigit, value);
    } else if (p[1] != 'f' && p[1] != 'F') {
      q = p + 1;
    }
    if (q && q != blockEnd()) {
      moveTo(q);
      return makeNumber(static_cast<int64_t>(value), view, loc);
    }
  }
  int c = cs->look;
  if (c != '0') {
    const uint64_t value = digitsValue<10>(takeWhile(isDigit, text_));
    return makeNumber(static_cast<int64_t>(value), cvDECIMAL, loc);
  }
  getChar();
  c = cs->look;
  if (c == 'x' || c == 'X') {
    getChar();
    uint64_t value = 0;
    if (isHexDigit(cs->look))
      value = digitsValue<16>(takeWhile(isHexDigit, text_));
    return makeNumber(static_cast<int64_t>(value), cvHEXADECIMAL, loc);
  }
  if (c == 'b' || c == 'B') {
    getChar();
    uint64_t value = 0;
    if (isBinaryDigit(cs->look))
      value = digitsValue<2>(takeWhile(isBinaryDigit, text_));
    return makeNumber(static_cast<int64_t>(value), cvBINARY, loc);
  }
  if (isOctalDigit(c)) {
    const uint64_t value = digitsValue<8>(takeWhile(isOctalDigit, text_));
    return makeNumber(static_cast<int64_t>(value), cvOCTAL, loc);
  }
  if (c == 'f' || c == 'F') {
    getChar();
    return scanReal(loc);
  }
  return makeNumber(0, cvDECIMAL, loc);
}

// After "0f": [+|-] digits [. digits] [e [+|-] digits], or a part of it.
TokenPtr Lexer::scanReal(const Location& loc) {
  text_.clear();
  auto keep = [this] {
    text_.push_back(static_cast<char>(cs->look));
    getChar();
  };
  auto keepDigits = [this] {
    while (is(cs->look, ccDIGIT)) {
      text_.push_back(static_cast<char>(cs->look));
      getChar();
    }
  };
  int state = 0;
  bool done = false;
  while (!done) {
    const int c = cs->look;
    const bool digit = is(c, ccDIGIT);
    const bool exp = c == 'e' || c == 'E';
    switch (state) {
    case 0:
      if (digit) {
        state = 1;
      } else if (c == '+') {
        getChar();
        state = 1;
      } else if (c == '-') {
        keep();
        state = 1;
      } else if (c == '.') {
        keep();
        state = 3;
      } else {
        done = true;
      }
      break;
    case 1:
      if (digit) {
        keepDigits();
        state = 2;
      } else if (c == '.') {
        keep();
        state = 3;
      } else {
        done = true;
      }
      break;
    case 2:
      if (c == '.') {
        keep();
        state = 3;
      } else if (exp) {
        keep();
        state = 5;
      } else {
        done = true;
      }
      break;
    case 3:
      if (digit) {
        keepDigits();
        state = 4;
      } else if (exp) {
        keep();
        state = 5;
      } else {
        done = true;
      }
      break;
    case 4:
      if (exp) {
        keep();
        state = 5;
      } else {
        done = true;
      }
      break;
    case 5:
      if (digit) {
        state = 6;
      } else if (c == '+') {
        getChar();
        state = 6;
      } else if (c == '-') {
        keep();
        state = 6;
      } else {
        done = true;
      }
      break;
    case 6:
      if (digit) {
        keepDigits();
        state = 7;
      } else {
        done = true;
      }
      break;
    default:
      done = true;
      break;
    }
  }

  double value = 0.0;
  if (!text_.empty()) {
    const char* first = text_.data();
    const char* last = first + text_.size();
    auto result = std::from_chars(first, last, value);
    const bool negative = text_[0] == '-';
    if (result.ptr == last && result.ec == std::errc::result_out_of_range && !isOverflow(text_)) {
      // Too small for a double: the nearest one is zero.
      value = negative ? -0.0 : 0.0;
    } else if (result.ptr != last || result.ec != std::errc()) {
      value = negative ? -std::numeric_limits<double>::infinity()
                       : std::numeric_limits<double>::infinity();
      warn(loc, text_ + " is out of range; truncated to " + (negative ? "-inf." : "+inf."));
    }
  }
  return makeNumber(doubleToBits(value), cvREAL, loc);
}

// After the apostrophe: one character, or a backslash and an escape letter.
TokenPtr Lexer::scanLiteral(const Location& loc) {
  getChar();
  bool escaped = false;
  if (cs->look == '\\') {
    escaped = true;
    getChar();
  }
  const int c = cs->look;
  if (c < -128) {
    if (c != END_OF_ERROR)
      warn(cs->location, escaped ? "end of file in escape character; '\\0' inserted"
                                 : "end of file after an one-character quote; '\\0' inserted");
    return makeNumber(0, cvLITERAL, loc);
  }
  if (c == '\n')
    warn(cs->location, "a newline after an one-character quote is taken as a literal character");
  const int64_t value = escaped ? getEscapeSequenceCode(c) : c;
  getChar();
  return makeNumber(value, cvLITERAL, loc);
}

TokenPtr Lexer::scanString(const Location& loc) {
  getChar();
  text_.clear();
  readStringBody(text_);
  return makeString(text_, loc);
}

void Lexer::readStringBody(std::string& out) {
  // States: 1 plain, 2 after a backslash, 3 after "\x", 4 after one hex digit,
  // 5 after one octal digit, 6 after two. `pending` is the escape value being
  // built in states 3 to 6.
  int state = 1;
  int pending = 0;
  for (;;) {
    const int c = cs->look;
    if (c < -128) {
      // A read failure is reported when scan() reaches it.
      const bool report = c != END_OF_ERROR;
      if (state == 2) {
        if (report)
          warn(cs->location, "end of file in escape character; '\\0' inserted");
        out.push_back('\0');
      } else if (state >= 3) {
        out.push_back(static_cast<char>(pending));
      }
      if (report)
        warn(cs->location, "end of file in string; '\"' inserted");
      return;
    }
    if (state >= 3) {
      if (state == 3 || state == 4 ? is(c, ccHEX) : is(c, ccOCTAL)) {
        switch (state) {
        case 3:
          pending = hexValue(c);
          state = 4;
          break;
        case 4:
          out.push_back(static_cast<char>(pending * 16 + hexValue(c)));
          pending = 0;
          state = 1;
          break;
        case 5:
          pending = pending * 8 + (c - '0');
          state = 6;
          break;
        case 6: {
          const int full = pending * 8 + (c - '0');
          if (pending >= 32)
            warn(cs->location,
                 "value in string \\" + octal(full) + " truncated to \\" + octal(full & 0xFF));
          out.push_back(static_cast<char>(full & 0xFF));
          pending = 0;
          state = 1;
          break;
        }
        }
        getChar();
        continue;
      }
      // The escape ends before this character. A quote ends the string;
      // anything else is taken as it is, so a backslash here starts no new
      // escape and a newline is no unterminated string.
      out.push_back(static_cast<char>(pending));
      pending = 0;
      state = 1;
      if (c != '"') {
        out.push_back(static_cast<char>(c));
        getChar();
        continue;
      }
    }
    if (state == 1) {
      // A run of bytes that stand for themselves, in one step.
      if (is(c, ccSTRING_PLAIN)) {
        out.append(takeWhile(isStringPlain, stringSpill_));
        continue;
      }
      if (c == '"') {
        getChar();
        return;
      }
      if (c == '\\') {
        state = 2;
      } else {
        if (c == '\n')
          warn(cs->location, "unterminated string; newline inserted");
        out.push_back(static_cast<char>(c));
      }
    } else { // state 2
      if (c == 'x' || c == 'X') {
        state = 3;
      } else if (is(c, ccOCTAL)) {
        pending = c - '0';
        state = 5;
      } else {
        out.push_back(static_cast<char>(getEscapeSequenceCode(c)));
        state = 1;
      }
    }
    getChar();
  }
}

// .alias NAME text
// The text is taken from the reader as it stands, without tokens or alias
// replacement: comments are dropped, strings are stored with their escapes
// resolved, and a line join becomes one blank.
TokenPtr Lexer::formAndSetAliasValue() {
  enableAliasTable_ = false;
  TokenPtr nameToken = scan();
  const IdToken* id = nameToken->tag() == Token::TAG_ID ? nameToken->toId() : nullptr;
  if (!id) {
    if (nameToken->tag() == '\n')
      messageList_.addError(nameToken->location(), "expected alias name, got '<END OF LINE>'");
    enableAliasTable_ = true;
    return nameToken;
  }
  const WordPtr name = id->word();
  const Location at = nameToken->location();

  skipBlanks();
  std::string value;
  for (;;) {
    const int c = cs->look;
    if (c == '\n' || c < -128)
      break;
    if (c == ';') {
      skipLineComment();
    } else if (c == '/') {
      getChar();
      if (cs->look == '*') {
        getChar();
        skipBlockComment();
        value += ' ';
      } else if (cs->look == '/') {
        skipLineComment();
      } else {
        value += '/';
      }
    } else if (c == '"') {
      getChar();
      std::string bytes;
      readStringBody(bytes);
      value += '"';
      value += bytes;
      value += '"';
    } else if (c == '\\') {
      getChar();
      while (cs->look == '\r')
        getChar();
      if (cs->look == '\n') {
        getChar();
        value += ' ';
      } else {
        value += '\\';
      }
    } else {
      value += static_cast<char>(c);
      getChar();
    }
  }

  if (cs->look == '\n' || cs->look == END_OF_FILE) {
    auto it = alias.find(name);
    if (it == alias.end()) {
      auto fresh = std::make_shared<Alias>();
      fresh->location = at;
      fresh->value = std::move(value);
      fresh->applyed = 0;
      alias.emplace(name, std::move(fresh));
    } else if (it->second->applyed != 0) {
      // The statement comes from the alias's own replacement text; changing
      // the text being replayed is refused.
      messageList_.addError(at, "alias '" + name->text() +
                                    "' can't be redefined while it is being replaced");
    } else {
      Alias& old = *it->second;
      messageList_.addWarning(at, "alias '" + name->text() + "' is redefined");
      messageList_.addNote(old.location,
                           "this is the location of the previous alias '" + name->text() +
                               "' definition",
                           at.throughLine);
      old.location = at;
      old.value = std::move(value);
      old.applyed = 0;
    }
  }
  enableAliasTable_ = true;
  return scan();
}
