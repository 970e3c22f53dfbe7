// The calculation of the operands of the sections' contents once the
// sections are formed: every operand is reduced as far as it goes, section
// by section, block by block, item by item, with the results and messages of
// calculating them one after the other in that order.
//
// Many operands of a large source are small trees that only read symbols
// defined as numbers; such an operand changes nothing but itself, so those
// are calculated on a few threads, each taking a run of data items at a
// time. The others (a reference to a symbol defined by an expression, an
// operand that must be absolute, a deep or shared tree) are then calculated
// in order on the calling thread. Their effects cannot reach the shared
// ones, and the messages of all are filed in the operands' order at the
// end, so the outcome is that of one thread.
#pragma once

#include "qxas_message_list.h"
#include "qxas_tuning.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class DataBlock;
class Expression;
class PackedOperand;
class Section;
class Sectab;
class Symtab;

class OperandCalculation {
public:
  // What the last run of the process did, for tests and measurements.
  struct Stats {
    size_t operands = 0;
    size_t alone = 0;       // calculated alone on the threads
    size_t definitions = 0; // definitions reduced first
    bool shared = false;    // the operands were shared among threads
  };
  static const Stats& lastRun() { return lastRun_; }

  // With fewer than tuning.calcMinOperands operands (about: values and
  // commands), in order on the calling thread.
  OperandCalculation(Section* absSection, Symtab* symtab, MessageList* messageList,
                     const Tuning& tuning = Tuning());
  OperandCalculation(const OperandCalculation&) = delete;
  OperandCalculation& operator=(const OperandCalculation&) = delete;

  // Calculates every operand of the sections: values of data items and of
  // command arguments for their section; block fill values, filler values
  // and the immediates inside command words, which must come out plain
  // numbers, only checked.
  void run(const Sectab& sectab);

private:
  // A run of the items of one block, or of the values or commands of one
  // large item; the first run of a block also holds the block's fill value.
  // A large source has a unit per block, so a unit takes 32 bytes: counts
  // of items and of an item's values stay below 2^32.
  struct Unit {
    const DataBlock* block;       // of its section: block->getSection()
    uint32_t from, to;            // items
    uint32_t partFrom = 0;        // within item `from` alone (to == from + 1):
    uint32_t partTo = kWholeItem; // its values or commands [partFrom, partTo)
    uint32_t weight = 0;          // operands at most, about
  };
  static constexpr uint32_t kWholeItem = UINT32_MAX;
  // An operand: null section for one that must be absolute. With `packed`,
  // expression is a copy unpacked from it, which the calculation owns and
  // gives back (finish) once the operand is calculated.
  struct Operand {
    Expression* expression;
    Section* section;
    PackedOperand* packed = nullptr;
  };
  static void finish(const Operand& operand);
  // An operand's place in the order: its unit, then its rank there.
  struct Place {
    size_t unit;
    size_t rank;
    bool operator<(const Place& other) const {
      return unit != other.unit ? unit < other.unit : rank < other.rank;
    }
  };
  // An operand a thread could not calculate alone, with the definitions
  // that alone stood in its way (none: something else did).
  struct Left {
    Place place;
    Operand operand;
    Expression* blocking[2];
    size_t blockingCount;
  };
  // What a thread left of a unit: the operands it did not calculate, and
  // the messages of those it did, each with the operand's place.
  struct Outcome {
    std::vector<Left> left;
    std::vector<std::pair<Place, MessageList>> messages;
  };

  template <class F> static void forEachOperand(const Unit& unit, F&& f);
  // The values or commands of an item that fall in the unit's part of it.
  template <class Item>
  static std::pair<typename Item::const_iterator, typename Item::const_iterator>
  part(const Item& item, const Unit& unit);
  // Appends the units of one block, adding its operands to weight.
  void cutBlock(const DataBlock& block, std::vector<Unit>& units, size_t& weight) const;
  void runInOrder(const std::vector<Unit>& units);
  // The calculation in order of what reaches it (see the source file), and
  // the operands of one unit, in order, through it.
  class Queue;
  void runUnit(Queue& queue, const Unit& unit);
  void runShared(const std::vector<Unit>& units, unsigned threads);
  // Marks every definition that is a number as calculated, which is how
  // the first reference to it would leave it: nothing reads the mark of
  // such a definition but to skip its (empty) reduction, and the shared
  // calculation then writes no definition. Returns the definitions that are
  // not numbers, not yet reduced.
  std::vector<Expression*> markNumberDefinitions(unsigned threads);
  // Reduces those of the definitions that can be reduced alone and say
  // nothing doing it; the others are left to their first reference.
  void reduceDefinitions(const std::vector<Expression*>& definitions, unsigned threads);
  // Calculates alone what it can of one operand, else files it as left.
  void calculateAlone(class ExpressionCalculator& calculator, MessageList& messages,
                      const Operand& operand, const Place& place, Outcome& outcome) const;

  Section* absSection_;
  Symtab* symtab_;
  MessageList* messageList_;
  const Tuning tuning_;
  size_t chunkOperands_;
  static Stats lastRun_;
};
