// Prints a run's messages in the form the command line asked for: one line
// each, exactly as MessageList::print writes them; or each message with a
// position followed by its source line and a caret under its column, with
// the kinds coloured or not. Warnings (and the notes that follow one) can be
// left out.
#pragma once

#include "qx_source_texts.h"
#include "qxas_message_list.h"
#include "qxas_options.h"

#include <ostream>

class MessagePrinter {
public:
  // Source lines come from `texts` where a file's text was kept, from the
  // file itself otherwise; `texts` may be null.
  MessagePrinter(DiagnosticsForm form, bool noWarn, const SourceTexts* texts)
      : mForm(form), mNoWarn(noWarn), mTexts(texts) {}

  void print(const MessageList& messages, std::ostream& out) const;

  // The number of warnings (notes not counted) print() writes.
  int warningCount(const MessageList& messages) const;

private:
  DiagnosticsForm mForm;
  bool mNoWarn;
  const SourceTexts* mTexts;
};
