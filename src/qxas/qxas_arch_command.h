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

class ArchCommand {
public:
  using const_iterator = const ArchCommandArgumentPtr*;

  // width is the base width: the target's command width, 0 for "complete".
  ArchCommand(const Location& location, WordPtr name, uint32_t width, uint32_t index);
  ~ArchCommand();
  ArchCommand(const ArchCommand&) = delete;
  ArchCommand& operator=(const ArchCommand&) = delete;

  // Bytes in the section: the base width plus the arguments' widths.
  uint32_t width() const { return mWidth; }
  // The mnemonic, a space, then the arguments separated by ", ".
  std::ostream& print(std::ostream& out) const;

  const Location& location() const { return mLocation; }
  WordPtr name() const { return mName; }
  // Position in the paragraph from 0; "complete" gets the command count.
  uint32_t index() const { return mIndex; }
  // Appends and adds the argument's width, which must be final by now.
  void addArgument(ArchCommandArgumentPtr arg);

  size_t argumentCount() const { return mSpilled ? mMoreArgs.size() : mInlineCount; }
  const_iterator begin() const { return mSpilled ? mMoreArgs.data() : mInlineArgs; }
  const_iterator end() const { return begin() + argumentCount(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

private:
  // A J6 command takes at most two arguments: they are kept in the command
  // itself, which saves a list allocation per command. A command with more
  // keeps them all in mMoreArgs instead.
  static constexpr size_t kInlineArgs = 2;

  const Location mLocation;
  const WordPtr mName;
  const uint32_t mIndex;
  // The small fields share eight bytes with mIndex, so that a J6 command
  // takes 64 bytes.
  uint16_t mWidth;
  uint8_t mInlineCount = 0; // arguments in mInlineArgs
  bool mSpilled = false;    // mMoreArgs is the active member
  union {
    ArchCommandArgumentPtr mInlineArgs[kInlineArgs];
    std::vector<ArchCommandArgumentPtr> mMoreArgs;
  };
};

using ArchCommandPtr = std::shared_ptr<ArchCommand>;
