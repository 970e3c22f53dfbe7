#include "qxas_handler.h"

#include "qx_location.h"
#include "qxas.h"
#include "qxas_message_list.h"

#include <iostream>

int Handler::make(const Options& options) {
  (void)options;
  MessageList messageList;
  // File 0 names the tool, so messages without a source position say who
  // reported them.
  FileNameVector::get().add(TOOL_NAME);
  // The stages after the command line are not wired in yet: nothing is read
  // and no object file is written.
  messageList.print(std::cerr);
  return messageList.errorCount();
}
