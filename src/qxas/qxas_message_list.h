// The run's diagnostics. Messages are filed under a through-line and printed
// once, in ascending through-line order and, within one through-line, in the
// order they were added, so output follows the reading order of the source.
#pragma once

#include "qx_location.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

enum MessageKind { MESSAGE_ERROR = 0, MESSAGE_WARNING = 1, MESSAGE_NOTE = 2 };

// "error: ", "warning: " or "note: ".
const char* MessageKindText(MessageKind kind);

class Message {
public:
  Message(const Location& location, std::string message, MessageKind kind)
      : location_(location), message_(std::move(message)), kind_(kind) {}
  virtual ~Message() = default;

  const Location& location() const { return location_; }
  const std::string& message() const { return message_; }
  MessageKind kind() const { return kind_; }
  // "position: kind: text\n", flushed.
  std::ostream& print(std::ostream& out) const;

private:
  Location location_;
  std::string message_;
  MessageKind kind_;
};

class MessageList {
public:
  void addError(const Location& location, const std::string& text) {
    addMessage(location, text, MESSAGE_ERROR, location.throughLine);
  }
  void addWarning(const Location& location, const std::string& text) {
    addMessage(location, text, MESSAGE_WARNING, location.throughLine);
  }
  void addNote(const Location& location, const std::string& text) {
    addMessage(location, text, MESSAGE_NOTE, location.throughLine);
  }
  // With an explicit key: a note about an earlier place is filed under the
  // through-line of the error it explains, so it prints right after it.
  void addError(const Location& location, const std::string& text, uint32_t throughLine) {
    addMessage(location, text, MESSAGE_ERROR, throughLine);
  }
  void addWarning(const Location& location, const std::string& text, uint32_t throughLine) {
    addMessage(location, text, MESSAGE_WARNING, throughLine);
  }
  void addNote(const Location& location, const std::string& text, uint32_t throughLine) {
    addMessage(location, text, MESSAGE_NOTE, throughLine);
  }
  void addMessage(const Location& location, const std::string& text, MessageKind kind,
                  uint32_t throughLine);

  // Moves every message of other here, each after the ones already filed
  // under its through-line: as if they had been added here in their order.
  void append(MessageList&& other);
  bool empty() const { return messages.empty(); }
  int errorCount() const { return errorCount_; }
  // Warnings and notes together.
  int warningCount() const { return warningCount_; }
  std::ostream& print(std::ostream& out) const;
  // Calls f(message) for every message, in the order print() writes them.
  template <class F> void forEach(F f) const {
    for (const auto& entry : messages)
      for (const Message& m : entry.second)
        f(m);
  }

private:
  std::map<uint32_t, std::vector<Message>> messages;
  int errorCount_ = 0;
  int warningCount_ = 0;
};
