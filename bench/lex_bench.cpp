// Lexes one source to the end of all input and reports how long that took,
// the number of tokens and the rate, beside the time of one plain pass over
// the same file that counts its lines. Aliases, the parser and everything
// after it are left out: this is the reader and the lexer alone.
//
//   qxas_lex_bench FILE [repeats]
#include "qx_location.h"
#include "qx_word_map.h"
#include "qxas_lexer.h"
#include "qxas_message_list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The baseline: read the file in large blocks and count its newlines.
size_t countLines(const char* path, size_t& bytes) {
  int fd = open(path, O_RDONLY);
  if (fd < 0)
    return 0;
  std::vector<char> block(1 << 20);
  size_t lines = 0;
  bytes = 0;
  for (;;) {
    ssize_t n = read(fd, block.data(), block.size());
    if (n <= 0)
      break;
    bytes += size_t(n);
    lines += size_t(std::count(block.data(), block.data() + n, '\n'));
  }
  close(fd);
  return lines;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: qxas_lex_bench FILE [repeats]\n";
    return 2;
  }
  const char* path = argv[1];
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  FileNameVector::get().add("qxas_lex_bench");

  double bestRead = 1e30, bestLex = 1e30;
  size_t lines = 0, bytes = 0, tokens = 0;
  for (int r = 0; r < repeats; ++r) {
    auto start = Clock::now();
    lines = countLines(path, bytes);
    bestRead = std::min(bestRead, seconds(start));

    WordMap words;
    MessageList messages;
    Lexer lexer(words, messages);
    start = Clock::now();
    if (!lexer.insertFile(path)) {
      messages.print(std::cerr);
      return 1;
    }
    tokens = 0;
    while (lexer.scan()->tag() != Token::TAG_EOD)
      ++tokens;
    bestLex = std::min(bestLex, seconds(start));
  }
  std::printf("%zu bytes, %zu lines, %zu tokens\n", bytes, lines, tokens);
  std::printf("line count: %.4f s (%.0f MB/s)\n", bestRead, bytes / bestRead / 1e6);
  std::printf("lexing:     %.4f s (%.0f MB/s, %.1f M tokens/s), %.1f times the line count\n",
              bestLex, bytes / bestLex / 1e6, tokens / bestLex / 1e6, bestLex / bestRead);
  return 0;
}
