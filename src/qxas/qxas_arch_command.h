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
  using const_iterator = std::vector<ArchCommandArgumentPtr>::const_iterator;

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
  const_iterator begin() const { return mArgs.cbegin(); }
  const_iterator end() const { return mArgs.cend(); }
  const_iterator cbegin() const { return mArgs.cbegin(); }
  const_iterator cend() const { return mArgs.cend(); }

private:
  const Location mLocation;
  const WordPtr mName;
  uint32_t mWidth;
  const uint32_t mIndex;
  std::vector<ArchCommandArgumentPtr> mArgs;
};

using ArchCommandPtr = std::shared_ptr<ArchCommand>;
