// The character reader: delivers input one character at a time from a stack
// of sources (the main file, included files, replays of alias texts), with the
// position of every character. Only the top source is read; when it ends,
// reading resumes in the source below where it stood.
//
// Input is read in large blocks, and getChar() is inline: the reader is the
// hot path of the whole assembler.
#pragma once

#include "qx_file_stat.h"
#include "qx_location.h"
#include "qx_source_texts.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// A named piece of replacement text. Shared by the lexer's alias table and by
// every replay of it in progress; `applyed` counts those replays.
struct Alias {
  Location location; // position of the name in the latest definition
  std::string value; // the replacement text
  int applyed = 0;   // replays of this alias currently on the reader's stack
  int inLineage = 0; // live AliasLineage links that name this alias
};

// One link of a replay's lineage: the alias replayed, and the lineage of the
// replay its name was read from (none when it was read from a file). Links
// are shared, so a replay hands its lineage on in constant time however long
// the chain of aliases is; while a link lives, its alias counts as part of a
// lineage (`inLineage`), which makes the loop check constant time as well.
class AliasLineage {
public:
  AliasLineage(std::shared_ptr<Alias> alias, std::shared_ptr<AliasLineage> parent);
  AliasLineage(const AliasLineage&) = delete;
  AliasLineage& operator=(const AliasLineage&) = delete;
  // Releases the chain of parents iteratively: it may be as long as the
  // chain of aliases.
  ~AliasLineage();

  const Alias* alias() const { return alias_.get(); }
  const AliasLineage* parent() const { return parent_.get(); }
  // Number of links, this one included.
  size_t depth() const { return depth_; }

private:
  std::shared_ptr<Alias> alias_; // kept alive for the count, whatever goes first
  std::shared_ptr<AliasLineage> parent_;
  size_t depth_;
};
using AliasLineagePtr = std::shared_ptr<AliasLineage>;

// One input on the reader's stack. The bytes not yet delivered are
// [next_, end_); fill() provides the next block when they run out. A zero
// byte follows end_, so that a loop over a class of characters without the
// zero byte stops at the block's end without a bound check of its own.
//
// While the current character is an ordinary one and next_ != begin_, it is
// the block's byte next_[-1]; otherwise (a marker, or the blank a source
// starts with) it stands in no block.
class Source {
public:
  enum FillResult { fillDATA, fillEND, fillERROR };

  Source(const Location& location_, int look_, bool isInline_)
      : location(location_), look(look_), isInline(isInline_) {}
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  virtual ~Source();

  // Reads the named file. False when it cannot be opened; `why` is then
  // empty, or says why a file that exists was refused (anything other than
  // a regular file or a directory, which would never end or never answer).
  bool open(const std::string& fileName, std::string& why);
  // Reads a copy of the text, as if it were the contents of a file.
  void setText(std::string text);

  // Makes the next block current; fillDATA when it holds at least one byte.
  FillResult fill();
  // Drops whatever is left: the source is at its end.
  void skipToEnd();

  // For a source read from a file: the descriptor (-1 for any other source,
  // or once the file has ended).
  int fd() const;

  Location location; // position of the current character
  int look;          // the current character or a reader marker
  bool isInline;     // an alias replay: its end is not an end of file
  // Where every block read from the file is appended as well; null unless
  // the run keeps its source texts.
  std::string* kept = nullptr;

  const char* begin_ = nullptr; // the current block
  const char* next_ = nullptr;
  const char* end_ = nullptr;

private:
  std::FILE* in_ = nullptr;
  // A regular file's size when it was opened: ending before it is a failed
  // read, since the file shrank under the reader.
  uint64_t openedSize_ = 0;
  uint64_t nextOffset_ = 0;  // file offset of the next block
  std::unique_ptr<char[]> block_;
  size_t blockSize_ = 0;
  std::string text_;
};

// The replay of an alias's text. Its life is the replay: making it raises the
// alias's `applyed` count and destroying it lowers the count again.
class AliasSource : public Source {
public:
  // `parent` is the lineage of the replay this alias's name was read from,
  // none when it was read from a file; this alias is linked onto it.
  AliasSource(const std::shared_ptr<Alias>& alias_, const Location& location_, bool isInline_,
              AliasLineagePtr parent);
  ~AliasSource() override;

  // This replay and every replay it descends from. A replay that has
  // already ended still counts for the identifier read from its last bytes,
  // so the lexer holds on to this while it scans one.
  const AliasLineagePtr& lineage() const { return lineage_; }

  const std::shared_ptr<Alias> alias;

private:
  AliasLineagePtr lineage_;
};

class Reader {
public:
  // Special values of a character; ordinary characters are -128 to 127
  // (bytes above 0x7F arrive negative), so every value below -128 is a marker.
  enum { END_OF_FILE = -129, END_OF_DATA = -130, END_OF_ERROR = -131 };

  Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  virtual ~Reader();

  // Opens the file, by its name as given, and makes it the current source.
  // A relative name that can't be opened as written is then looked for in
  // each directory of the search path, in order; the path that opened is
  // the one registered. False, with lastError() set, when it cannot be
  // opened or is refused.
  virtual bool insertFile(const std::string& fileName);
  // The directories insertFile() searches from now on; none at first. The
  // list must outlive the reader's use of it.
  void setSearchPath(const std::vector<std::string>* dirs) { searchPath_ = dirs; }
  // From now on, the text of every file and text inserted is kept in
  // `texts` under its file index as well.
  void keepTexts(SourceTexts* texts) { keptTexts_ = texts; }
  bool keepsTexts() const { return keptTexts_ != nullptr; }
  // A file with this identity, whatever its name, is refused by insertFile()
  // with `why` as the reason.
  void refuseFile(const FileId& id, std::string why);
  // Whether insertFile() has refused that file.
  bool refusedFileMet() const { return refusedMet_; }
  // Like insertFile, with the text standing for the contents of a file of
  // that name (the name is registered like a file's).
  virtual void insertText(const std::string& name, std::string text);
  // Makes a replay of the alias's value the current source, positioned where
  // the current source stands.
  void insertAlias(const std::shared_ptr<Alias>& alias, bool isInline,
                   AliasLineagePtr parent = nullptr);

  // Advances the current source by one character.
  inline void getChar();

  // Bulk forms of getChar() for the lexer's hot loops; `accept` must refuse
  // the newline, so that a run never changes the line, and the zero byte.
  //
  // The current character, which `accept` must take, and every following
  // one it takes: advances past them and returns them. The view points into
  // the source's block when the run lies there, otherwise into `spill`; it
  // is valid until the next advance.
  template <class Accept> std::string_view takeWhile(Accept accept, std::string& spill);
  // Advances while the current character is an ordinary one other than the
  // newline.
  void skipToNewLine();
  // Ends the current file early: the rest of it is skipped and its end is the
  // current character. Replays of aliases read from that file end with it.
  void end();

  void pushSource(std::unique_ptr<Source> source);
  void popSource();

  int look() const { return cs->look; }
  const Location& location() const { return cs->location; }
  const Source& currentSource() const { return *cs; }
  // Number of files (not alias replays) on the stack, the current one
  // included.
  size_t fileDepth() const { return fileDepth_; }

  const std::string& lastError() const { return errStr_; }
  bool isError() const { return !errStr_.empty(); }

protected:
  // Direct access to the current block, for takeWhile() and the lexer's
  // scanning of numbers.
  //
  // The current character's byte in the block, or null when it stands in no
  // block. Its run of bytes ends at blockEnd(), where a zero byte follows.
  inline const char* cursor() const;
  const char* blockEnd() const { return cs->end_; }
  // Makes the byte at `p` the current character: `p` lies after cursor() and
  // before blockEnd(), with no newline from cursor() up to it, so that only
  // the column changes.
  inline void moveTo(const char* p);

  std::vector<std::unique_ptr<Source>> srcStack_; // the sources below cs
  std::string errStr_;
  std::unique_ptr<Source> cs; // the current source; the sentinel at the bottom

private:
  // getChar() past the current block: reads the next one, or ends the source.
  void nextBlock();
  // getChar() on a marker.
  void advanceMarker();

  size_t fileDepth_ = 0;
  const std::vector<std::string>* searchPath_ = nullptr;
  SourceTexts* keptTexts_ = nullptr;
  FileId refused_;
  std::string refusedWhy_;
  bool refusedMet_ = false;
};

inline void Reader::getChar() {
  if (!errStr_.empty())
    errStr_.clear();
  Source* s = cs.get();
  int c = s->look;
  if (c < -128) {
    advanceMarker();
    return;
  }
  if (c == '\n') {
    ++s->location.throughLine;
    ++s->location.line;
    s->location.col = 0;
  }
  ++s->location.col;
  if (s->next_ != s->end_)
    s->look = static_cast<signed char>(*s->next_++);
  else
    nextBlock();
}

inline const char* Reader::cursor() const {
  const Source* s = cs.get();
  return s->look >= -128 && s->next_ != s->begin_ ? s->next_ - 1 : nullptr;
}

inline void Reader::moveTo(const char* p) {
  if (!errStr_.empty())
    errStr_.clear();
  Source* s = cs.get();
  s->location.col += static_cast<uint32_t>(p - (s->next_ - 1));
  s->look = static_cast<signed char>(*p);
  s->next_ = p + 1;
}

template <class Accept>
std::string_view Reader::takeWhile(Accept accept, std::string& spill) {
  if (const char* first = cursor()) {
    // `accept` refuses the zero byte after the block, which ends the loop
    // there at the latest.
    const char* p = first + 1;
    while (accept(static_cast<signed char>(*p)))
      ++p;
    if (p != blockEnd()) {
      moveTo(p);
      return std::string_view(first, static_cast<size_t>(p - first));
    }
  }
  // The run reaches the end of the block: one character at a time.
  spill.clear();
  Source* s = cs.get();
  do {
    spill.push_back(static_cast<char>(s->look));
    getChar();
    s = cs.get();
  } while (s->look >= -128 && accept(s->look));
  return spill;
}
