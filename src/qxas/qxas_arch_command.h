// One machine command of a paragraph: its mnemonic, position, place in the
// paragraph, size in the section and parsed arguments. Commands are held by
// shared ownership: the section's command item, the paragraph parser's marks,
// reference arguments and the semantic check all keep them.
#pragma once

#include "qx_location.h"
#include "qx_word_map.h"
#include "qxas_arch_command_argument.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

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

  void push_back(ArchCommandArgumentPtr arg);
  size_t size() const { return mSpilled ? mMore.size() : mCount; }
  const_iterator begin() const { return mSpilled ? mMore.data() : mInline; }
  const_iterator end() const { return begin() + size(); }

private:
  static constexpr size_t kInline = 2;
  union {
    ArchCommandArgumentPtr mInline[kInline];
    std::vector<ArchCommandArgumentPtr> mMore;
  };
  uint8_t mCount = 0;    // arguments in mInline
  bool mSpilled = false; // mMore is the active member
};

// No class derives from it: `final` lets the compiler call the virtual
// operations directly.
class ArchCommand final {
public:
  using const_iterator = ArgumentList::const_iterator;

  // width is the base width: the target's command width, 0 for "complete".
  ArchCommand(const Location& location, WordPtr name, uint32_t width, uint32_t index);
  virtual ~ArchCommand() = default;
  ArchCommand(const ArchCommand&) = delete;
  ArchCommand& operator=(const ArchCommand&) = delete;

  // Bytes in the section: the base width plus the arguments' widths.
  virtual uint32_t width() const { return mWidth; }
  // The mnemonic, a space, then the arguments separated by ", ".
  virtual std::ostream& print(std::ostream& out) const;

  const Location& location() const { return mLocation; }
  WordPtr name() const { return mName; }
  // Position in the paragraph from 0; "complete" gets the command count.
  uint32_t index() const { return mIndex; }
  // Appends and adds the argument's width, which must be final by now.
  void addArgument(ArchCommandArgumentPtr arg);

  size_t argumentCount() const { return mArgs.size(); }
  const_iterator begin() const { return mArgs.begin(); }
  const_iterator end() const { return mArgs.end(); }
  const_iterator cbegin() const { return mArgs.begin(); }
  const_iterator cend() const { return mArgs.end(); }

private:
  const Location mLocation;
  const WordPtr mName;
  uint32_t mWidth;
  const uint32_t mIndex;
  ArgumentList mArgs;
};

using ArchCommandPtr = std::shared_ptr<ArchCommand>;
