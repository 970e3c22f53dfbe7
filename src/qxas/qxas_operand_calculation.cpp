#include "qxas_operand_calculation.h"

#include "qx_parallel.h"
#include "qxas_arch_command.h"
#include "qxas_arch_command_argument.h"
#include "qxas_data.h"
#include "qxas_expression.h"
#include "qxas_expression_calculator.h"
#include "qxas_packed_operand.h"
#include "qxas_section.h"
#include "qxas_symbol.h"

#include <algorithm>
#include <cassert>

// Calculates operands in the order they are added, fetching what each will
// read into the cache while the ones before it are calculated. The symbols
// of a large source spread over far more memory than the cache holds, and
// from an operand to the definition of a symbol it names is a chain of
// several dependent loads: taken one operand at a time, nearly every load
// of it would wait for memory.
class OperandCalculation::Queue {
public:
  Queue(Section* abs, Symtab* symtab, MessageList* messageList)
      : abs_(abs), symtab_(symtab), messageList_(messageList),
        calculator_(abs, symtab, messageList) {
    calculator_.setIsAfterParsing(true);
  }
  // An operand to calculate for section, or (with no section) one that must
  // come out a plain number.
  // With `packed`, the expression is a copy unpacked from it, given back
  // once calculated.
  void add(Expression* expression, Section* section, PackedOperand* packed) {
    Job& job = jobs_[tail_ % kSize];
    job.expression = expression;
    job.section = section;
    job.packed = packed;
    // A copy unpacked just now is in the cache.
    calculator_.startPrefetch(expression, packed != nullptr, job.chains);
    ++tail_;
    // Each job kSpacing places older than another is one step further along
    // its chains.
    ExpressionCalculator::PrefetchChains* steps[kLevels];
    size_t count = 0;
    for (int level = 1; level < kLevels; ++level) {
      const size_t back = static_cast<size_t>(level) * kSpacing;
      if (tail_ - head_ <= back)
        break;
      ExpressionCalculator::PrefetchChains& chains = jobs_[(tail_ - 1 - back) % kSize].chains;
      if (!chains.done())
        steps[count++] = &chains;
    }
    calculator_.stepPrefetch(steps, count);
    if (tail_ - head_ > static_cast<size_t>(kLevels) * kSpacing)
      run(jobs_[head_++ % kSize]);
  }
  void flush() {
    while (head_ != tail_)
      run(jobs_[head_++ % kSize]);
  }

private:
  struct Job {
    Expression* expression;
    Section* section;
    PackedOperand* packed;
    ExpressionCalculator::PrefetchChains chains;
  };
  // Enough levels for the chains of a kept tree (the start, two steps to
  // reach its references, four along each); two jobs between levels give
  // each fetch the time of two calculations.
  static constexpr int kLevels = 7;
  static constexpr size_t kSpacing = 2;
  static constexpr size_t kSize = 32;
  static_assert(kSize > kLevels * kSpacing, "the queue holds every level's job");

  void run(const Job& job) {
    if (job.section)
      calculator_.calculate(job.expression, job.section, true);
    else
      AbsoluteExpression(abs_, symtab_, messageList_, job.expression, false, nullptr, nullptr);
    if (job.packed)
      job.packed->close(ExpressionPtr(job.expression));
  }

  Section* abs_;
  Symtab* symtab_;
  MessageList* messageList_;
  ExpressionCalculator calculator_;
  Job jobs_[kSize];
  size_t head_ = 0; // the next job to run
  size_t tail_ = 0; // where the next job goes
};

OperandCalculation::Stats OperandCalculation::lastRun_;

OperandCalculation::OperandCalculation(Section* absSection, Symtab* symtab,
                                       MessageList* messageList, const Tuning& tuning)
    : absSection_(absSection), symtab_(symtab), messageList_(messageList), tuning_(tuning),
      chunkOperands_(std::max<size_t>(tuning.calcChunkOperands, 1)) {
  assert(absSection && symtab && messageList && "null pointer");
}

namespace {

// How many operands an item may hold, about: its values or commands.
size_t weightOf(const Data& item) {
  switch (item.kind()) {
  case dkEXPRESSION:
    return static_cast<const ExpressionData&>(item).count();
  case dkCOMMAND:
    return static_cast<const CommandData&>(item).count();
  default:
    return 1;
  }
}

} // namespace

template <class Item>
std::pair<typename Item::const_iterator, typename Item::const_iterator>
OperandCalculation::part(const Item& item, const Unit& unit) {
  const size_t count = item.count();
  return {item.begin() + static_cast<ptrdiff_t>(std::min<size_t>(unit.partFrom, count)),
          item.begin() + static_cast<ptrdiff_t>(std::min<size_t>(unit.partTo, count))};
}

template <class F> void OperandCalculation::forEachOperand(const Unit& unit, F&& f) {
  const DataBlock& block = *unit.block;
  if (unit.from == 0 && unit.partFrom == 0 && block.fillValue())
    f(Operand{block.fillValue(), nullptr});
  const auto first = block.begin();
  for (size_t i = unit.from; i < unit.to; ++i) {
    const Data& item = *first[static_cast<ptrdiff_t>(i)];
    switch (item.kind()) {
    case dkEXPRESSION: {
      const auto values = part(static_cast<const ExpressionData&>(item), unit);
      for (auto value = values.first; value < values.second; ++value) {
        if (Expression* expression = value->expression()) {
          f(Operand{expression, unit.block->getSection()});
        } else if (PackedOperand* packed = value->packed()) {
          ExpressionPtr scratch;
          Expression* expression = packed->open(scratch);
          // f owns the copy from here.
          f(Operand{expression, unit.block->getSection(), scratch.release() ? packed : nullptr});
        }
      }
      break;
    }
    case dkFILLER:
      if (Expression* fill = static_cast<const FillerData&>(item).fill())
        f(Operand{fill, nullptr});
      break;
    case dkCOMMAND: {
      const auto commands = part(static_cast<const CommandData&>(item), unit);
      for (auto command = commands.first; command < commands.second; ++command)
        for (const ArchCommandArgumentPtr& argument : **command)
          if (argument->kind() == ArchCommandArgument::akVALUE) {
            auto* value = static_cast<ArchCommandVArgument*>(argument.get());
            // An operand without a value word is an immediate inside the
            // command word: it can take no relocation, so it must come out
            // a plain number.
            f(Operand{value->expr(), value->width() == 0 ? nullptr : unit.block->getSection()});
          }
      break;
    }
    default:
      break;
    }
  }
}

void OperandCalculation::cutBlock(const DataBlock& block, std::vector<Unit>& units,
                                  size_t& weight) const {
  const auto count = static_cast<uint32_t>(block.end() - block.begin());
  const auto first = block.begin();
  Unit run{&block, 0, 0};
  for (uint32_t i = 0; i < count; ++i) {
    const size_t w = weightOf(*first[static_cast<ptrdiff_t>(i)]);
    weight += w;
    if (w > chunkOperands_) {
      if (run.to > run.from)
        units.push_back(run);
      for (size_t part = 0; part < w; part += chunkOperands_) {
        const size_t partWeight = std::min(chunkOperands_, w - part);
        units.push_back(Unit{&block, i, i + 1, static_cast<uint32_t>(part),
                             static_cast<uint32_t>(part + partWeight),
                             static_cast<uint32_t>(partWeight)});
      }
      run = Unit{&block, i + 1, i + 1};
      continue;
    }
    if (run.weight + w > chunkOperands_ && run.to > run.from) {
      units.push_back(run);
      run = Unit{&block, i, i};
    }
    run.to = i + 1;
    run.weight += static_cast<uint32_t>(w);
  }
  // Every block has a unit, for its fill value.
  if (run.to > run.from || run.from == 0)
    units.push_back(run);
}

void OperandCalculation::run(const Sectab& sectab) {
  // Units of about chunkOperands operands: runs of whole items, and an item
  // larger than that in parts of its own.
  const unsigned threads = tuning_.stageThreads(tuning_.calcThreads);
  lastRun_ = Stats();
  if (threads <= 1) {
    // Block after block, each a unit of its own: the same order, without a
    // list of units over the whole source.
    Queue queue(absSection_, symtab_, messageList_);
    for (Section& section : sectab)
      for (const DataBlock& block : section)
        runUnit(queue, Unit{&block, 0, static_cast<uint32_t>(block.end() - block.begin())});
    queue.flush();
    return;
  }
  std::vector<const DataBlock*> blocks;
  uint64_t bytes = 0;
  for (Section& section : sectab) {
    bytes += section.size();
    for (const DataBlock& block : section)
      blocks.push_back(&block);
  }
  std::vector<Unit> units;
  size_t weight = 0;
  // Cutting reads every item: for a large source the blocks are cut on the
  // threads too (a source of many operands has many bytes).
  if (threads > 1 && bytes / 4 >= tuning_.calcMinOperands) {
    constexpr size_t kBlocksPerRun = 256;
    const size_t runs = (blocks.size() + kBlocksPerRun - 1) / kBlocksPerRun;
    std::vector<std::vector<Unit>> cut(runs);
    std::vector<size_t> weights(runs, 0);
    ParallelFor(runs, threads, [&](size_t run) {
      const size_t to = std::min(blocks.size(), (run + 1) * kBlocksPerRun);
      for (size_t i = run * kBlocksPerRun; i < to; ++i)
        cutBlock(*blocks[i], cut[run], weights[run]);
    });
    size_t total = 0;
    for (size_t run = 0; run < runs; ++run)
      total += cut[run].size();
    units.reserve(total);
    for (size_t run = 0; run < runs; ++run) {
      units.insert(units.end(), cut[run].begin(), cut[run].end());
      std::vector<Unit>().swap(cut[run]);
      weight += weights[run];
    }
  } else {
    for (const auto& block : blocks)
      cutBlock(*block, units, weight);
  }
  if (weight < tuning_.calcMinOperands || units.size() < 2)
    runInOrder(units);
  else
    runShared(units, threads);
}

void OperandCalculation::runUnit(Queue& queue, const Unit& unit) {
  forEachOperand(unit, [&](const Operand& operand) {
    queue.add(operand.expression, operand.section, operand.packed);
    ++lastRun_.operands;
  });
}

void OperandCalculation::runInOrder(const std::vector<Unit>& units) {
  Queue queue(absSection_, symtab_, messageList_);
  for (const Unit& unit : units)
    runUnit(queue, unit);
  queue.flush();
}

std::vector<Expression*> OperandCalculation::markNumberDefinitions(unsigned threads) {
  // Each definition belongs to one symbol: runs of symbols are marked on
  // several threads, and the others collected in the table's order.
  const size_t count = symtab_->size();
  std::vector<std::vector<Expression*>> others((count + Symtab::kSymbolsPerRun - 1) /
                                               Symtab::kSymbolsPerRun);
  ParallelFor(others.size(), threads, [&](size_t run) {
    const size_t to = std::min(count, (run + 1) * Symtab::kSymbolsPerRun);
    for (size_t i = run * Symtab::kSymbolsPerRun; i < to; ++i) {
      const Symbol& symbol = symtab_->at(i);
      for (uint64_t index = 0; index <= symbol.valueIndex(); ++index) {
        Expression* definition = symbol.value(index);
        if (!definition || definition->isCalculated())
          continue;
        if (definition->eNode()->isNumber())
          definition->setIsCalculated(true);
        else if (!definition->isFailed())
          others[run].push_back(definition);
      }
    }
  });
  std::vector<Expression*> all;
  for (const std::vector<Expression*>& run : others)
    all.insert(all.end(), run.begin(), run.end());
  return all;
}

void OperandCalculation::reduceDefinitions(const std::vector<Expression*>& definitions,
                                           unsigned threads) {
  // Reduced on copies while every definition stays as it is; a reduction
  // that would say anything is dropped, to happen in its place.
  std::vector<std::vector<std::pair<Expression*, ENodePtr>>> reduced(
      (definitions.size() + chunkOperands_ - 1) / chunkOperands_);
  ParallelFor(reduced.size(), threads, [&](size_t chunk) {
    MessageList messages;
    ExpressionCalculator calculator(absSection_, symtab_, &messages);
    calculator.setIsAfterParsing(true);
    const size_t from = chunk * chunkOperands_;
    const size_t to = std::min(definitions.size(), from + chunkOperands_);
    for (size_t i = from; i < to; ++i) {
      Expression* definition = definitions[i];
      if (!calculator.canCalculateAlone(definition))
        continue;
      Expression copy(definition->packedLocation(), CopyENodeTree(definition->eNode()));
      if (calculator.calculateAlone(&copy, nullptr) && copy.isCalculated() && messages.empty())
        reduced[chunk].emplace_back(definition, copy.eNode());
      messages = MessageList();
    }
  });
  for (auto& chunk : reduced)
    for (auto& entry : chunk) {
      entry.first->setENode(std::move(entry.second));
      entry.first->setIsCalculated(true);
      ++lastRun_.definitions;
    }
}

void OperandCalculation::calculateAlone(ExpressionCalculator& calculator, MessageList& messages,
                                        const Operand& operand, const Place& place,
                                        Outcome& outcome) const {
  if (!operand.section || !calculator.calculateAlone(operand.expression, operand.section)) {
    Left left{place, operand, {nullptr, nullptr}, 0};
    if (operand.section)
      left.blockingCount = calculator.blockingDefinitions(operand.expression, left.blocking, 2);
    outcome.left.push_back(left);
    return;
  }
  finish(operand);
  if (!messages.empty()) {
    outcome.messages.emplace_back(place, std::move(messages));
    messages = MessageList();
  }
}

void OperandCalculation::finish(const Operand& operand) {
  if (operand.packed)
    operand.packed->close(ExpressionPtr(operand.expression));
}

void OperandCalculation::runShared(const std::vector<Unit>& units, unsigned threads) {
  // Definitions that are small trees of numbers and labels, reduced first:
  // a reference to one can then be calculated alone, and the reduction is
  // the one its first reference (or the symbol's own step) would make,
  // which nothing can tell from this one when it says nothing.
  reduceDefinitions(markNumberDefinitions(threads), threads);
  // First every operand that can be calculated alone now.
  // A thread takes a run of units of about chunkOperands items at a time (a
  // unit is a whole block when blocks are small).
  std::vector<size_t> runStarts;
  size_t items = chunkOperands_;
  for (size_t unit = 0; unit < units.size(); ++unit) {
    if (items >= chunkOperands_) {
      runStarts.push_back(unit);
      items = 0;
    }
    items += std::max<size_t>(units[unit].weight, 1);
  }
  runStarts.push_back(units.size());
  // One outcome per run, not per unit: a source of many small blocks has
  // many units.
  std::vector<Outcome> first(runStarts.size() - 1);
  std::vector<size_t> counts(runStarts.size() - 1);
  ParallelFor(runStarts.size() - 1, threads, [&](size_t run) {
    MessageList messages;
    ExpressionCalculator calculator(absSection_, symtab_, &messages);
    calculator.setIsAfterParsing(true);
    for (size_t unit = runStarts[run]; unit < runStarts[run + 1]; ++unit) {
      size_t rank = 0;
      forEachOperand(units[unit], [&](const Operand& operand) {
        calculateAlone(calculator, messages, operand, Place{unit, rank++}, first[run]);
      });
      counts[run] += rank;
    }
  });

  // Then the rest in order, here: an operand that is the first to meet a
  // definition still to reduce (or that must be absolute, or has a deep or
  // shared tree) is calculated now, as it would have been in its place; one
  // whose definitions earlier operands reduced waits for the second shared
  // round. Nothing done here reaches an operand calculated alone: those read
  // only definitions that were numbers already.
  std::vector<std::pair<Place, MessageList>> filed;
  std::vector<Left> later;
  MessageList messages;
  ExpressionCalculator calculator(absSection_, symtab_, &messages);
  calculator.setIsAfterParsing(true);
  auto ready = [](const Left& left) {
    for (size_t i = 0; i < left.blockingCount; ++i)
      if (!left.blocking[i]->isCalculated() || !left.blocking[i]->eNode()->isNumber())
        return false;
    return left.blockingCount != 0;
  };
  size_t here = 0;
  auto calculateHere = [&](const Left& left) {
    ++here;
    const Operand& operand = left.operand;
    if (operand.section)
      calculator.calculate(operand.expression, operand.section, true);
    else
      AbsoluteExpression(absSection_, symtab_, &messages, operand.expression, false, nullptr,
                         nullptr);
    finish(operand);
    if (!messages.empty()) {
      filed.emplace_back(left.place, std::move(messages));
      messages = MessageList();
    }
  };
  for (Outcome& outcome : first) {
    for (const Left& left : outcome.left) {
      if (ready(left))
        later.push_back(left);
      else
        calculateHere(left);
    }
    for (auto& entry : outcome.messages)
      filed.push_back(std::move(entry));
  }

  // The second shared round. Each of these now reads only numbers, so none
  // should be refused; one that is all the same is calculated here after
  // them.
  const size_t laterChunks = (later.size() + chunkOperands_ - 1) / chunkOperands_;
  std::vector<Outcome> second(laterChunks);
  ParallelFor(laterChunks, threads, [&](size_t chunk) {
    MessageList messages;
    ExpressionCalculator calculator(absSection_, symtab_, &messages);
    calculator.setIsAfterParsing(true);
    const size_t to = std::min(later.size(), (chunk + 1) * chunkOperands_);
    for (size_t i = chunk * chunkOperands_; i < to; ++i)
      calculateAlone(calculator, messages, later[i].operand, later[i].place, second[chunk]);
  });
  for (Outcome& outcome : second) {
    assert(outcome.left.empty() && "an operand with its definitions reduced was refused");
    for (const Left& left : outcome.left)
      calculateHere(left);
    for (auto& entry : outcome.messages)
      filed.push_back(std::move(entry));
  }

  lastRun_.shared = true;
  for (const size_t count : counts)
    lastRun_.operands += count;
  lastRun_.alone = lastRun_.operands - here;
  // Messages in the operands' order, as one thread would have added them.
  std::sort(filed.begin(), filed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& entry : filed)
    messageList_->append(std::move(entry.second));
}
