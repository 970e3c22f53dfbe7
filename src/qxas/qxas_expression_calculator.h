// Reduction of expression trees (ExpressionCalculator) and the functions that
// read a reduced expression as the number the output needs.
#pragma once

#include "qxas_expression.h"

#include <cstdint>

class MessageList;
class Section;
class Symtab;

// The value written to the output for a calculated expression: an absolute
// number as it is, a real of width 4 as its single-precision pattern, a
// section-relative number as its offset in the (formed) section, a symbol
// node as its addend. An absent expression gives 0.
int64_t getResult(const Expression* expression, uint32_t width, const Symtab* symtab);

// getResult cut to the bytes a field of `width` holds.
int64_t AdjustValue(const Expression* expression, uint32_t width, const Symtab* symtab);
