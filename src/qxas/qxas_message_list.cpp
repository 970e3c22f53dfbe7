#include "qxas_message_list.h"

std::ostream& Message::print(std::ostream& out) const {
  location_.print(out);
  switch (kind_) {
  case MESSAGE_ERROR: out << "error: "; break;
  case MESSAGE_WARNING: out << "warning: "; break;
  case MESSAGE_NOTE: out << "note: "; break;
  }
  out << message_ << std::endl;
  return out;
}

void MessageList::addMessage(const Location& location, const std::string& text, MessageKind kind,
                             uint32_t throughLine) {
  if (kind == MESSAGE_ERROR)
    ++errorCount_;
  else
    ++warningCount_;
  messages[throughLine].emplace_back(location, text, kind);
}

std::ostream& MessageList::print(std::ostream& out) const {
  for (const auto& entry : messages)
    for (const Message& m : entry.second)
      m.print(out);
  return out;
}
