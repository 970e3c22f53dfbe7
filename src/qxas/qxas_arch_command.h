// One machine command of a paragraph: its mnemonic, position, place in the
// paragraph, size in the section and parsed arguments. The section's command
// item owns the command; the paragraph parser's marks and the reference
// arguments of later commands point at it, which the section outlives.
#pragma once

#include "qx_location.h"
#include "qx_pool.h"
#include "qx_word_map.h"
#include "qxas_arch_command_argument.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

class Command;

// The arguments of a command, in source order. A J6 command takes at most
// two: they are kept inline, which saves a list allocation per command; a
// command with more keeps them all in a list instead, so that they stay one
// contiguous run either way.
class ArgumentList {
public:
  using const_iterator = const ArchCommandArgumentPtr*;

  ArgumentList() : mInline{} {}
  ~ArgumentList();
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;

  void push_back(ArchCommandArgumentPtr&& arg) {
    if (!mSpilled && mCount < kInline)
      mInline[mCount++] = std::move(arg);
    else
      pushBackSpilled(std::move(arg));
  }
  size_t size() const { return mSpilled ? mMore->size() : mCount; }
  const_iterator begin() const { return mSpilled ? mMore->data() : mInline; }
  const_iterator end() const { return begin() + size(); }

private:
  // Past the inline slots.
  void pushBackSpilled(ArchCommandArgumentPtr&& arg);

  static constexpr size_t kInline = 2;
  union {
    ArchCommandArgumentPtr mInline[kInline];
    std::vector<ArchCommandArgumentPtr>* mMore; // owned
  };
  uint8_t mCount = 0;    // arguments in mInline
  bool mSpilled = false; // mMore is the active member
};

class ArchCommand final {
public:
  QX_POOL_ALLOCATED

  using const_iterator = ArgumentList::const_iterator;

  // width is the base width: the target's command width, 0 for "complete".
  // command, when given, is the mnemonic's entry in the command table.
  ArchCommand(const Location& location, WordPtr name, uint32_t width, uint32_t index,
              const Command* command = nullptr);
  ArchCommand(const ArchCommand&) = delete;
  ArchCommand& operator=(const ArchCommand&) = delete;

  // Bytes in the section: the base width plus the arguments' widths.
  uint32_t width() const { return mWidth; }
  // The mnemonic, a space, then the arguments separated by ", ".
  std::ostream& print(std::ostream& out) const;

  const Location& location() const { return mLocation; }
  WordPtr name() const { return mName; }
  // The mnemonic's table entry, which the parser gives every command so that
  // the check and the encoder need not look the name up again; null for a
  // command made without one, whose entry is found by name.
  const Command* command() const { return mCommand; }
  // Position in the paragraph from 0; "complete" gets the command count.
  uint32_t index() const { return mIndex; }
  // Appends and adds the argument's width, which must be final by now.
  void addArgument(ArchCommandArgumentPtr&& arg) {
    assert(arg && "null pointer");
    mWidth += arg->width();
    mArgs.push_back(std::move(arg));
  }

  size_t argumentCount() const { return mArgs.size(); }
  const_iterator begin() const { return mArgs.begin(); }
  const_iterator end() const { return mArgs.end(); }
  const_iterator cbegin() const { return mArgs.begin(); }
  const_iterator cend() const { return mArgs.end(); }

private:
  const Location mLocation;
  const WordPtr mName;
  const Command* const mCommand;
  uint32_t mWidth;
  const uint32_t mIndex;
  ArgumentList mArgs;
};

// Sole ownership: the section's command item holds the command.
using ArchCommandPtr = std::unique_ptr<ArchCommand>;
