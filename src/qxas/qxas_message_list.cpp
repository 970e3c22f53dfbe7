/*
 * Files messages in groups by through-line, with running error and warning counts, and prints them
 * group by group.
 */
#include "qxas_message_list.h"

#include <iterator>

const char* MessageKindText(MessageKind kind) {
  switch (kind) {
  case MESSAGE_ERROR: return "error: ";
  case MESSAGE_WARNING: return "warning: ";
  case MESSAGE_NOTE: return "note: ";
  }
  return "";
}

std::ostream& Message::print(std::ostream& out) const {
  location_.print(out);
  out << MessageKindText(kind_) << message_ << std::endl;
  return out;
}

void MessageList::addMessage(const Location& location, const std::string& text, MessageKind kind,
                             uint32_t throughLine) {
  // Whatever isn't an error counts as a warning, so a note raises warningCount_ too.
  if (kind == MESSAGE_ERROR)
    ++errorCount_;
  else
    ++warningCount_;
  messages[throughLine].emplace_back(location, text, kind);
}

void MessageList::append(MessageList&& other) {
  for (auto& entry : other.messages) {
    std::vector<Message>& here = messages[entry.first];
    // A line new to this list takes over the whole vector; otherwise the other list's messages go
    // behind those already here.
    if (here.empty())
      here = std::move(entry.second);
    else
      here.insert(here.end(), std::make_move_iterator(entry.second.begin()),
                  std::make_move_iterator(entry.second.end()));
  }
  errorCount_ += other.errorCount_;
  warningCount_ += other.warningCount_;
  // The entries left here are moved from; with the counts zeroed too, appending `other` again adds
  // nothing.
  other.messages.clear();
  other.errorCount_ = 0;
  other.warningCount_ = 0;
}

std::ostream& MessageList::print(std::ostream& out) const {
  for (const auto& entry : messages)
    for (const Message& m : entry.second)
      m.print(out);
  return out;
}
