#include "qxas_handler.h"
#include "qxas_options.h"

int main(int argc, char** argv) {
  Options options;
  int status = ParseCommandLine(argc, argv, options);
  if (status >= 0)
    return status;
  Handler handler;
  int errors = handler.make(options);
  // Only the low 8 bits of an exit status survive: cap so that a run with
  // errors never exits 0.
  return errors > 255 ? 255 : errors;
}
