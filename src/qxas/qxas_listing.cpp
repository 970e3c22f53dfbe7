#include "qxas_listing.h"

#include "qxas.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_relocation.h"
#include "qxas_section.h"
#include "qxas_section_image.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// A row of the listing holds at most this many bytes: a command word and two
// value words, or three groups of data.
constexpr uint64_t kRowBytes = 12;
// The bytes column is as wide as the widest row: three groups of four bytes,
// each marked as relocated, with a blank between them.
constexpr size_t kBytesColumn = 3 * 9 + 2;
// Rows of bytes one span gets; what is left of a longer one is counted in a
// last row instead of listed.
constexpr size_t kMaxRows = 8;

// Width in bytes of the field a relocation of this type patches.
uint8_t fieldWidth(RellocationType type) {
  switch (type) {
  case rtTRELLIVAX_8:
  case rtTRELLIVAX_PC8:
    return 1;
  case rtTRELLIVAX_16:
  case rtTRELLIVAX_PC16:
    return 2;
  case rtTRELLIVAX_64:
  case rtTRELLIVAX_PC64:
    return 8;
  case rtTRELLIVAX_NONE:
    return 0;
  default:
    return 4;
  }
}

// The relocated fields of one section, by offset.
using Fields = std::vector<std::pair<uint64_t, uint8_t>>;

void hexByte(std::string& out, uint8_t byte) {
  static const char kDigits[] = "0123456789ABCDEF";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

// The bytes of one section between two offsets, as groups: for code, each
// 32-bit word as the number it is in the image's byte order; for data, the
// bytes in their order, at most four to a group. A relocated field is a
// group of its own, marked with an 'r'.
class Groups {
public:
  struct Group {
    std::string text;
    uint64_t bytes;
  };

  Groups(const SectionImage& image, const Fields& fields, bool isCode)
      : image_(image), fields_(fields), isCode_(isCode) {}

  Group at(uint64_t offset, uint64_t end) const {
    const uint8_t* data = image_.constData();
    // The next relocated field at or after the offset.
    auto field =
        std::lower_bound(fields_.begin(), fields_.end(), std::make_pair(offset, uint8_t(0)));
    const bool relocated =
        field != fields_.end() && field->first == offset && offset + field->second <= end;
    const uint64_t fieldEnd = field != fields_.end() ? field->first : end;
    Group group;
    if (isCode_ && end - offset >= 4) {
      const bool little = image_.getDataEncoding() != Encoding::eBIG_ENDIAN;
      uint32_t word = 0;
      for (int i = 0; i < 4; ++i)
        word |= uint32_t(data[offset + (little ? i : 3 - i)]) << (8 * i);
      char text[9];
      std::snprintf(text, sizeof text, "%08X", word);
      group.text = text;
      group.bytes = 4;
    } else {
      group.bytes = relocated ? field->second : std::min({end - offset, uint64_t(4)});
      if (!relocated && fieldEnd > offset)
        group.bytes = std::min(group.bytes, fieldEnd - offset);
      for (uint64_t i = 0; i < group.bytes; ++i)
        hexByte(group.text, data[offset + i]);
    }
    if (relocated)
      group.text += 'r';
    return group;
  }

private:
  const SectionImage& image_;
  const Fields& fields_;
  bool isCode_;
};

void appendNumber(std::string& out, uint32_t line) {
  char text[16];
  std::snprintf(text, sizeof text, "%5u", line);
  out += text;
}

void appendOffset(std::string& out, uint64_t offset) {
  char text[24];
  std::snprintf(text, sizeof text, " %08llX", static_cast<unsigned long long>(offset));
  out += text;
}

// Ends a row: without the blanks it may end in.
void endRow(std::string& out, size_t rowStart) {
  size_t end = out.find_last_not_of(' ');
  out.resize(end == std::string::npos || end < rowStart ? rowStart : end + 1);
  out += '\n';
}

} // namespace

void Listing::fileStarts(uint32_t file) {
  stretches_.push_back({file, 1, UINT32_MAX, !open_.empty()});
  open_.push_back({file, 1});
}

void Listing::includeAt(uint32_t line) {
  if (open_.empty() || stretches_.empty())
    return;
  stretches_.back().last = line;
  open_.back().resume = line + 1;
}

void Listing::fileEnds(uint32_t file) {
  if (open_.empty() || open_.back().file != file)
    return;
  open_.pop_back();
  if (!open_.empty())
    stretches_.push_back({open_.back().file, open_.back().resume, UINT32_MAX, false});
}

void Listing::endsAt(uint32_t line) {
  if (!stretches_.empty() && line < stretches_.back().last)
    stretches_.back().last = line;
}

void Listing::addSpan(const Location& where, DataBlock* block, uint64_t from, uint64_t to,
                      bool withPadding, bool isCode) {
  spans_.push_back({key(where.file, where.line), block, from, to, withPadding, isCode});
}

std::string Listing::format(const std::string& sourceName, const CompilationUnitData& cuData,
                            const SourceTexts& texts) const {
  std::string out = std::string(TOOL_NAME) + " listing of " + sourceName + "\n";
  // Relocated fields, sorted, of the sections asked about so far.
  std::map<const Section*, Fields> fieldsOf;
  auto fields = [&](const Section* section) -> const Fields& {
    auto found = fieldsOf.find(section);
    if (found != fieldsOf.end())
      return found->second;
    Fields& f = fieldsOf[section];
    if (const RellocationVector* relocations = cuData.reltab->get(section))
      for (const Rellocation& r : *relocations)
        if (uint8_t width = fieldWidth(r.type()))
          f.emplace_back(r.offset(), width);
    std::sort(f.begin(), f.end());
    return f;
  };

  // The rows of one statement's bytes; the first carries `text`.
  auto listSpan = [&](uint32_t line, const Span& span, std::string_view text, bool withText) {
    const Section* section = span.block->getSection();
    const uint64_t start =
        span.withPadding ? span.block->offset()
                         : span.block->offsetForAssemblingAddress(static_cast<int64_t>(span.from));
    const uint64_t end = span.block->offsetForAssemblingAddress(static_cast<int64_t>(span.to));
    const std::shared_ptr<SectionImage> image = cuData.secImgtab->get(section->name());
    // Sections without contents (.bss) show where the bytes go.
    const bool hasBytes = image && end <= image->getDataSize();
    static const SectionImage kNoImage(nullptr, SectionType::stNOBITS, sfN, 0);
    static const Fields kNoFields;
    Groups groups(hasBytes ? *image : kNoImage, hasBytes ? fields(section) : kNoFields,
                  span.isCode);
    uint64_t offset = start;
    size_t rows = 0;
    do {
      const size_t rowStart = out.size();
      appendNumber(out, line);
      if (rows == kMaxRows) {
        appendOffset(out, offset);
        out += " ... " + std::to_string(end - offset) + " more bytes\n";
        return;
      }
      appendOffset(out, offset);
      out += ' ';
      const size_t column = out.size();
      uint64_t inRow = 0;
      while (hasBytes && offset < end) {
        Groups::Group group = groups.at(offset, end);
        if (inRow != 0 && inRow + group.bytes > kRowBytes)
          break;
        if (inRow != 0)
          out += ' ';
        out += group.text;
        inRow += group.bytes;
        offset += group.bytes;
      }
      if (withText && rows == 0) {
        out.append(kBytesColumn - std::min(kBytesColumn, out.size() - column), ' ');
        out += ' ';
        out += SourceTexts::printable(text);
      }
      endRow(out, rowStart);
      ++rows;
    } while (hasBytes && offset < end);
  };

  // The spans by file and line, each line's in the order they were added.
  std::vector<Span> spans = spans_;
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.at < b.at; });

  // Where each file's lines have been read up to: the next line and its
  // offset in the text.
  std::unordered_map<uint32_t, std::pair<uint32_t, size_t>> cursor;
  bool first = true;
  for (const Stretch& stretch : stretches_) {
    const std::string* text = texts.find(stretch.file);
    if (!first)
      out += (stretch.included ? ">> " : "<< ") + FileNameVector::get().at(stretch.file) + "\n";
    first = false;
    if (!text)
      continue;
    auto& at = cursor.emplace(stretch.file, std::make_pair(1u, size_t(0))).first->second;
    // A file is read on where it stopped; this passes over lines only if a
    // stretch began further on.
    while (at.first < stretch.first && at.second < text->size()) {
      size_t nl = text->find('\n', at.second);
      at.second = nl == std::string::npos ? text->size() : nl + 1;
      ++at.first;
    }
    for (; at.first <= stretch.last && at.second < text->size(); ++at.first) {
      size_t nl = text->find('\n', at.second);
      const size_t lineEnd = nl == std::string::npos ? text->size() : nl;
      const std::string_view line(text->data() + at.second, lineEnd - at.second);
      at.second = nl == std::string::npos ? text->size() : nl + 1;

      const uint64_t lineKey = key(stretch.file, at.first);
      auto found = std::lower_bound(spans.begin(), spans.end(), lineKey,
                                    [](const Span& span, uint64_t k) { return span.at < k; });
      bool listed = false;
      for (; found != spans.end() && found->at == lineKey; ++found) {
        const Span& span = *found;
        // An alignment that needed no padding added nothing.
        if (span.withPadding &&
            static_cast<int64_t>(span.block->offset()) ==
                span.block->offsetForAssemblingAddress(static_cast<int64_t>(span.to)))
          continue;
        listSpan(at.first, span, line, !listed);
        listed = true;
      }
      if (!listed) {
        const size_t rowStart = out.size();
        appendNumber(out, at.first);
        out.append(1 + 8 + 1 + kBytesColumn + 1, ' ');
        out += SourceTexts::printable(line);
        endRow(out, rowStart);
      }
    }
  }
  return out;
}
