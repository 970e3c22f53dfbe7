// Data, section and alignment directives. Data values are stored as
// expressions and reduced after the sections are formed; only what decides
// how many bytes a directive adds (LEB128 values, counts, sizes, alignments)
// is evaluated here, so those operands may use only symbols defined earlier.
#include "qxas_parser.h"

#include "qx_helpers.h"
#include "qxas.h"
#include "qxas_expression_calculator.h"
#include "qxas_architecture.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_expression_calculator.h"
#include "qxas_instruction.h"
#include "qxas_section.h"

#include <cassert>
#include <cstdint>
#include <string>

namespace {

constexpr int64_t kFourGiB = int64_t(1) << 32;

// As unsigned (EncodeUleb128), but ends once the remaining bits are all
// copies of bit 6 of the last byte, which then carries the sign.
void appendSleb128(int64_t value, uint8_t* out, size_t* count) {
  for (;;) {
    uint8_t byte = value & 0x7F;
    // Arithmetic shift, spelled out: >> of a negative value is
    // implementation-defined before C++20.
    value = value < 0 ? ~(~value >> 7) : value >> 7;
    const bool signBit = (byte & 0x40) != 0;
    if ((value == 0 && !signBit) || (value == -1 && signBit)) {
      out[(*count)++] = byte;
      return;
    }
    out[(*count)++] = byte | 0x80;
  }
}

struct FlagLetter {
  char letter;
  SectionFlag flag;
};

constexpr FlagLetter kSectionFlags[] = {
    {'a', sfA}, {'w', sfW}, {'x', sfE}, {'M', sfM}, {'S', sfS},
};

} // namespace

// ---------------------------------------------------------------------------
// Helpers

bool Parser::evalAbsolute(Expression* expression, int64_t* result) {
  return AbsoluteExpression(mAbsSection, mCuData->symtab.get(), &mCuData->messageList, expression,
                            false, result, nullptr);
}

Section* Parser::fixedSection(const char* name) {
  SectionPtr section = mCuData->sectab->get(mCuData->wordMap.get(name));
  assert(section && "fixed section not defined");
  return section.get();
}

// ---------------------------------------------------------------------------
// Data directives

void Parser::parseInitMemoryDirective(const Directive* directive) {
  if (directive->kind() == Instruction::ikEXPRESSION_INIT) {
    parseExpressionList(static_cast<const ExpressionInitMemoryDirective*>(directive)->width());
  } else if (directive->kind() == Instruction::ikSTRING_INIT) {
    auto* s = static_cast<const StringInitMemoryDirective*>(directive);
    parseStringList(s->width(), s->nullTerminated());
  } else {
    assert(false && "invalid init memory directive");
    move('\n');
  }
}

// .byte expr {, expr}   (and .short, .long, .quad, .float, .double)
// An empty operand is 0: ".byte 1,,2" adds 1, 0, 2.
void Parser::parseExpressionList(int width) {
  const auto bytes = static_cast<uint32_t>(width);
  for (;;) {
    // A lone integer and an empty operand, the commonest operands, are
    // taken without the grammar; an integer that an operator follows starts
    // the operand.
    const NumberToken* number = tag() == Token::TAG_NUMBER ? mLook->toNumber() : nullptr;
    if (tag() == '\n' || tag() == ',') {
      mCurSection->addConstant(bytes, 0, cvDECIMAL);
    } else if (number && !number->isReal()) {
      const int64_t value = number->value();
      const ConstantView view = number->view();
      const Location location = number->location();
      move();
      if (tag() == ',' || tag() == '\n')
        mCurSection->addConstant(bytes, value, view);
      else
        addOperand(bytes, location, continueTerm(Term::integer(location, value, view)));
    } else {
      Location location;
      Term term = parseTerm(location);
      addOperand(bytes, location, std::move(term));
    }
    if (tag() != ',')
      break;
    move();
  }
  isNewLine();
}

void Parser::addOperand(uint32_t width, const Location& location, Term term) {
  // Most operands come to a plain integer while they are read, and go in as
  // one without an expression; the others are kept for the calculator.
  // After a syntax error (reported) the operand is skipped.
  if (term.isInteger())
    mCurSection->addConstant(width, term.value, term.view);
  else if (!term.failed())
    mCurSection->addExpression(width, std::make_unique<Expression>(location, std::move(term.node)));
  else
    moven(',');
}

// .ascii string {, string}   (and .asciz, .string, .string8/16/32/64)
// An empty operand adds nothing.
void Parser::parseStringList(int width, bool nullTerminated) {
  for (;;) {
    if (tag() != '\n' && tag() != ',') {
      if (isNotString()) {
        moven(',');
      } else {
        mCurSection->addString(static_cast<uint32_t>(width), mLook->toStringToken()->str(),
                               nullTerminated);
        move();
      }
    }
    if (tag() != ',')
      break;
    move();
  }
  isNewLine();
}

// .sleb128 expr {, expr}  /  .uleb128 expr {, expr}
void Parser::parseLeb128List(bool isSigned) {
  for (;;) {
    // A plain integer needs no calculation.
    Location location;
    Term term = parseTerm(location);
    int64_t value = term.value;
    bool known = term.isInteger();
    if (term.failed()) {
      moven(',');
    } else if (!known) {
      auto expression = std::make_unique<Expression>(location, std::move(term.node));
      known = evalAbsolute(expression.get(), &value);
    }
    if (known) {
      uint8_t bytes[10];
      size_t count = 0;
      if (isSigned)
        appendSleb128(value, bytes, &count);
      else
        count += EncodeUleb128(static_cast<uint64_t>(value), bytes + count);
      mCurSection->addRaw(bytes, count);
    }
    if (tag() != ',')
      break;
    move();
  }
  isNewLine();
}

void Parser::parseSleb128Directive() { parseLeb128List(true); }

void Parser::parseUleb128Directive() { parseLeb128List(false); }

// .space size [, fill]   (.skip is the same directive)
void Parser::parseSpaceDirective(const Directive* directive, const Location&) {
  ExpressionPtr sizeExpression = parseExpression();
  int64_t size = 0;
  if (!sizeExpression || !evalAbsolute(sizeExpression.get(), &size)) {
    move('\n');
    return;
  }
  uint32_t count = 0;
  if (size >= kFourGiB) {
    mCuData->messageList.addWarning(sizeExpression->location(),
                                    directive->asString() + " repeat count (" +
                                        std::to_string(size) + ") is too big, ignored");
  } else if (size <= 0) {
    mCuData->messageList.addWarning(sizeExpression->location(),
                                    directive->asString() + " repeat count (" +
                                        std::to_string(size) + ") is not positive, ignored");
  } else {
    count = static_cast<uint32_t>(size);
  }

  ExpressionPtr fill;
  bool fillParsed = true;
  if (tag() == ',') {
    move();
    fill = parseExpression();
    fillParsed = fill != nullptr;
  }
  // The item stands even with a count of 0, so the listing shows the line.
  mCurSection->addFiller(count, 1, std::move(fill));
  if (!fillParsed) {
    move('\n');
    return;
  }
  isNewLine();
}

// .fill repeat [, size [, value]]
void Parser::parseFillDirective(const Directive* directive, const Location& location) {
  ExpressionPtr repeatExpression = parseExpression();
  int64_t repeat = 0;
  if (!repeatExpression || !evalAbsolute(repeatExpression.get(), &repeat)) {
    move('\n');
    return;
  }
  bool adds = true;
  if (repeat <= 0) {
    mCuData->messageList.addWarning(repeatExpression->location(),
                                    "repeat is not positive; .fill ignored");
    adds = false;
  }

  int64_t size = 1;
  if (tag() == ',') {
    move();
    ExpressionPtr sizeExpression = parseExpression();
    if (!sizeExpression || !evalAbsolute(sizeExpression.get(), &size)) {
      move('\n');
      return;
    }
    if (size <= 0) {
      mCuData->messageList.addWarning(sizeExpression->location(),
                                      "size is not positive; .fill ignored");
      adds = false;
    } else if (size > 8) {
      mCuData->messageList.addWarning(sizeExpression->location(), ".fill size clamped to 8");
      size = 8;
    }
  }

  ExpressionPtr value;
  bool valueParsed = true;
  if (tag() == ',') {
    move();
    value = parseExpression();
    valueParsed = value != nullptr;
  }

  if (adds) {
    // The count is taken modulo 2^32; what it then adds must stay below
    // 4 GiB, the most a section can hold.
    const uint32_t units = static_cast<uint32_t>(static_cast<uint64_t>(repeat));
    const uint64_t bytes = uint64_t(units) * static_cast<uint64_t>(size);
    if (bytes >= static_cast<uint64_t>(kFourGiB))
      mCuData->messageList.addError(
          location, directive->asString() + " of " + std::to_string(bytes) +
                        " bytes is too big; the limit is " + std::to_string(kFourGiB - 1));
    else
      mCurSection->addFiller(units, static_cast<uint32_t>(size), std::move(value));
  }
  if (!valueParsed) {
    move('\n');
    return;
  }
  isNewLine();
}

// ---------------------------------------------------------------------------
// Section and alignment directives

uint64_t Parser::parseSubsectionNumber() {
  ExpressionPtr expression = parseExpression();
  if (!expression) {
    // Reported; go on in subsection 0 without a second message for the
    // rest of the operand.
    move('\n');
    return 0;
  }
  int64_t number = 0;
  if (!evalAbsolute(expression.get(), &number))
    return 0;
  if (number < 0) {
    mCuData->messageList.addError(expression->location(), "negative subsection number; ignore");
    return 0;
  }
  return static_cast<uint64_t>(number);
}

// .text [subsection]  /  .data [subsection]  /  .bss [subsection]
// .section name [, "flags" [, @type [, entitySize]]]
void Parser::parseSectionDirective(const Directive* directive, const Location& location) {
  static const std::string kSection = ".section";
  if (directive->name()->text() != kSection) {
    const uint64_t subsection = parseSubsectionNumber();
    mCurSection = fixedSection(directive->name()->text().c_str());
    mCurSection->setSubsection(subsection);
    isNewLine();
    return;
  }

  if (tag() != Token::TAG_ID) {
    mCuData->messageList.addError(mLook->location(),
                                  "expected section name; got '" + lookText() + "'");
    move('\n');
    return;
  }
  WordPtr name = mLook->toId()->word();
  move();

  SectionType type = SectionType::stPROGBITS;
  SectionFlag flags = sfN;
  int64_t entitySize = 0;
  if (tag() == ',') {
    move();
    if (const StringToken* string = mLook->toStringToken(); string && tag() == Token::TAG_STRING) {
      for (char c : string->str()) {
        bool known = false;
        for (const FlagLetter& f : kSectionFlags) {
          if (f.letter == c) {
            flags |= f.flag;
            known = true;
            break;
          }
        }
        if (!known)
          mCuData->messageList.addError(mLook->location(), std::string("bad .section flag '") + c +
                                                               "': want a,w,x,M,S in string");
      }
      move();
    } else {
      mCuData->messageList.addError(mLook->location(),
                                    "first unrecognized token is '" + lookText() + "'");
      moven(',');
    }

    if (tag() == ',') {
      move();
      if (tag() == '@') {
        move();
        if (const IdToken* id = mLook->toId(); id && tag() == Token::TAG_ID) {
          const SectionType named = mCuData->arch->getSectionType(id->word());
          if (named == SectionType::stUNKNOWN) {
            mCuData->messageList.addError(mLook->location(), "unrecognized section type");
            moven(',');
          } else {
            type = named;
            move();
          }
        }
      } else {
        mCuData->messageList.addError(mLook->location(),
                                      "first unrecognized token is '" + lookText() + "'");
        moven(',');
      }
    }

    if ((flags & sfM) != sfN) {
      if (tag() == ',') {
        move();
        ExpressionPtr expression = parseExpression();
        if (!expression) {
          move('\n');
        } else if (evalAbsolute(expression.get(), &entitySize)) {
          if (entitySize < 0) {
            mCuData->messageList.addError(expression->location(),
                                          "invalid merge entity size (negative number)");
            entitySize = 0;
          } else if (entitySize >= kFourGiB) {
            // The object file holds the entity size in 32 bits.
            mCuData->messageList.addError(expression->location(),
                                          "invalid merge entity size (number too big)");
            entitySize = 0;
          }
        } else {
          entitySize = 0;
        }
      } else {
        mCuData->messageList.addError(mLook->location(),
                                      "entity size for mergeable section (flag 'w') not specified");
      }
    }
  }

  if (SectionPtr existing = mCuData->sectab->get(name)) {
    if (existing->type() != type)
      mCuData->messageList.addWarning(location,
                                      "ignoring changed section type for '" + name->text() + "'");
    if (existing->flags() != flags)
      mCuData->messageList.addWarning(location,
                                      "ignoring changed section flags for '" + name->text() + "'");
    if (existing->entrySize() != static_cast<uint32_t>(entitySize))
      mCuData->messageList.addWarning(location, "ignoring changed section entity size for '" +
                                                    name->text() + "'");
    mCurSection = existing.get();
    mCurSection->setSubsection(0);
  } else if (SectionPtr created =
                 AddSection(*mCuData->sectab, mCuData->symtab.get(), mCuData->messageList, location,
                            name, type, flags, static_cast<uint32_t>(entitySize))) {
    mCurSection = created.get();
  }
  isNewLine();
}

// .subsection number
void Parser::parseSubsectionDirective(const Location&) {
  const uint64_t subsection = parseSubsectionNumber();
  mCurSection->setSubsection(subsection);
  isNewLine();
}

// .align alignment [, fill [, maxSkip]]  /  .p2align power [, fill [, maxSkip]]
void Parser::parseAlignDirective(bool isPowerOfTwo, const Location&) {
  ExpressionPtr first = parseExpression();
  if (!first) {
    move('\n');
    return;
  }
  bool inForce = true;
  uint32_t alignment = 0;
  int64_t value = 0;
  if (!evalAbsolute(first.get(), &value)) {
    moven(',');
    inForce = false;
  } else if (value < 0) {
    mCuData->messageList.addError(first->location(), "alignment negative");
    inForce = false;
  } else if (value != 0) {
    // A power above 31 (or an alignment above 2^31) cannot be held in the
    // 32-bit alignment of a data block: the largest one is used.
    if (isPowerOfTwo ? value >= 32 : value >= kFourGiB) {
      mCuData->messageList.addWarning(first->location(), "alignment too large: 31 assumed");
      alignment = uint32_t(1) << 31;
    } else if (isPowerOfTwo) {
      alignment = uint32_t(1) << value;
    } else if (!isp2(static_cast<uint64_t>(value))) {
      mCuData->messageList.addError(first->location(), "alignment not a power of 2");
      moven(',');
      inForce = false;
    } else {
      alignment = static_cast<uint32_t>(value);
    }
  }

  ExpressionPtr fill;
  uint32_t maxSkip = 0;
  if (tag() == ',') {
    move();
    fill = parseExpression();
    if (!fill) {
      move('\n');
      return;
    }
    if (tag() == ',') {
      move();
      ExpressionPtr skipExpression = parseExpression();
      int64_t skip = 0;
      if (!skipExpression || !evalAbsolute(skipExpression.get(), &skip)) {
        move('\n');
        return;
      }
      if (skip < 0 || skip >= kFourGiB) {
        mCuData->messageList.addError(skipExpression->location(),
                                      "maximum skip (" + std::to_string(skip) + ") out of range");
        move('\n');
        return;
      }
      maxSkip = static_cast<uint32_t>(skip);
    }
  }

  if (!inForce) {
    move('\n');
    return;
  }
  mCurSection->setAlignment(alignment, maxSkip, std::move(fill));
  isNewLine();
}
