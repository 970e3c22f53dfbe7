// The calculation of the operands of the sections' contents once the
// sections are formed: every operand is reduced as far as it goes, in the
// order the operands were added, with the results and messages of
// calculating them one after the other.
//
// Many operands of a large source are small trees that only read symbols
// defined as numbers; such an operand changes nothing but itself, so those
// are shared among a few threads. The others (a reference to a symbol
// defined by an expression, an operand that must be absolute, a deep or
// shared tree) are then calculated in order on the calling thread. Their
// effects cannot reach the shared ones, and the messages of all are filed in
// the operands' order at the end, so the outcome is that of one thread.
#pragma once

#include "qxas_message_list.h"

#include <cstddef>
#include <utility>
#include <vector>

class Expression;
class Section;
class Symtab;

class OperandCalculation {
public:
  struct Config {
    size_t minOperands = size_t(1) << 16; // fewer are calculated on the calling thread alone
    size_t chunkOperands = 4096;          // operands a thread takes at a time
    unsigned threads = 0; // threads in all, the calling one included; 0: one per processor, at most 8
  };
  static Config& config();
  // What the last run() of the process did, for tests and measurements.
  struct Stats {
    size_t operands = 0;
    size_t alone = 0;       // calculated alone on the threads
    size_t definitions = 0; // definitions reduced first
    bool shared = false;    // the operands were shared among threads
  };
  static const Stats& lastRun() { return lastRun_; }

  OperandCalculation(Section* absSection, Symtab* symtab, MessageList* messageList);
  OperandCalculation(const OperandCalculation&) = delete;
  OperandCalculation& operator=(const OperandCalculation&) = delete;

  // An operand to calculate for section; with no section, one that must come
  // out a plain number (it is checked, not kept).
  void add(Expression* expression, Section* section);
  // Calculates every operand added.
  void run();

private:
  struct Operand {
    Expression* expression;
    Section* section;
  };
  // An operand a thread could not calculate alone, with the definitions
  // that alone stood in its way (none: something else did).
  struct Left {
    size_t number;
    Expression* blocking[2];
    size_t blockingCount;
  };
  // What a thread left of a chunk: the operands it did not calculate, and
  // the messages of those it did, each with the operand's number.
  struct ChunkOutcome {
    size_t first = 0; // the number of a chunk's first operand
    std::vector<Left> left;
    std::vector<std::pair<size_t, MessageList>> messages;
  };

  void runInOrder();
  void runShared(unsigned threads);
  // Marks every definition that is a number as calculated, which is how
  // the first reference to it would leave it: nothing reads the mark of
  // such a definition but to skip its (empty) reduction, and the shared
  // calculation then writes no definition.
  // Returns the definitions that are not numbers, not yet reduced.
  std::vector<Expression*> markNumberDefinitions();
  // Reduces those of the definitions that can be reduced alone and say
  // nothing doing it; the others are left to their first reference.
  void reduceDefinitions(const std::vector<Expression*>& definitions, unsigned threads);
  const Operand& operand(size_t number) const;
  // Calculates alone what it can of the operands numbered numbers[0..count)
  // (without numbers: outcome.first on); the rest go to outcome.left.
  void calculateAlone(const size_t* numbers, size_t count, ChunkOutcome& outcome) const;
  // Runs calculate(chunk) for chunks 0..chunks on up to `threads` threads,
  // this one included, each helper with a pool of its own.
  template <class F> void share(size_t chunks, unsigned threads, F&& calculate);

  Section* absSection_;
  Symtab* symtab_;
  MessageList* messageList_;
  std::vector<std::vector<Operand>> chunks_; // in order, each of chunkOperands but the last
  size_t chunkOperands_;
  size_t count_ = 0;
  static Stats lastRun_;
};
