// Parse-time value of an operand that a directive needs at once (a count, a
// size, an alignment, a LEB128 value). The full expression calculator
// provides the same function; the definition beside this header is weak and
// covers integer arithmetic only, so the calculator's definition replaces it
// at link time wherever both are present.
#pragma once

#include <cstdint>

class Expression;
class MessageList;
class Section;
class Symtab;

// True when `expression` reduces to a number of the absolute section (a real
// only when enableReal); the value goes to result and the real flag to
// isReal (each when given). Otherwise reports "bad or irreducible absolute
// expression" at the expression and returns false, leaving both untouched.
bool AbsoluteExpression(Section* absSection, Symtab* symtab, MessageList* messageList,
                        Expression* expression, bool enableReal, int64_t* result, bool* isReal);
