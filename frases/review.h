// One reading of a phrase file by the window's own rules, and what it finds: where the
// start and count lines are, what the picker does with every entry number it can draw,
// what "&Contar" counts, and how the lines are encoded.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "byte_layout.h"
#include "integer.h"
#include "text.h"

namespace frases {

// What the picker does with one entry number.
enum class Outcome : unsigned char {
  Shown,     // its lines are listed and the window sized to them
  PastEnd,   // error 62: "Se llegó al fin de Archivo antes de tiempo..."
  Overflow,  // error 6: "Error Desconocido" (94 text lines or more)
};

struct EntryRecord {
  long openingLine = 0;    // for entry 0, the count line (n below 1 reads on from there)
  long firstTextLine = 0;  // 0 when the file ends before it
  long endLine = 0;        // 0 when the file ends before it
  std::uint64_t endOffset = 0;  // where the end line begins in the file
  std::int32_t textLines = 0;  // as many as were read (32768 at most)
  std::int16_t number = 0;     // the entry's number (0: what a number below 1 reads)
  Outcome outcome = Outcome::PastEnd;  // 40 bytes in all
};

inline constexpr std::size_t kFirstLinesKept = 20;

// The most entries that a declared count can reach.
inline constexpr long kMostDrawable = 32767;

struct Review {
  std::int32_t readError = 0;  // the file could not be opened or read: its error number
  int readSystemCode = 0;      // and the system's own code for it, when it gave one
  long lines = 0;
  ByteLayout layout;

  long startLine = 0;  // 0: no line begins with "$"
  long countLine = 0;  // 0: the start line is the file's last line
  std::uint64_t countLineOffset = 0;  // where it begins in the file
  std::string countLinePrefix;       // the count line's first bytes, for the messages
  std::int32_t declaredError = 0;    // 6 when the count does not fit 16 bits
  rt::Integer declared = 0;
  bool declaredIsNumber = false;     // the count line begins with a number

  long openingLines = 0;    // every line after the count line that begins with "*"
  long entriesFound = 0;    // the entries that have their text: the picker can show them
                            // once each has its end line
  bool lastLacksEndLine = false;  // the last of them ends with the file
  // Entries 1, 2, ... up to kMostDrawable, a byte each: how many text lines the picker
  // shows of the entry (93 at most), 0 when it shows none.
  std::vector<std::uint8_t> shownLines;
  // The whole records, by number, of the entries that the picker does not show and of the
  // few shown ones whose lines the messages and the commands name: entries 1 and 2, the
  // one after the declared count, and the last entry found. In blocks, so that growing
  // never holds two copies.
  std::deque<EntryRecord> records;
  EntryRecord entryZero;             // what an entry number below 1 shows

  std::int32_t counterError = 0;  // "&Contar": 62 nothing to count, 6 too many
  long counterErrorLine = 0;
  rt::Integer counted = 0;

  long utf8Lines = 0, cp1252Lines = 0;  // lines with bytes beyond ASCII, by encoding
  long firstUtf8Line = 0, firstCp1252Line = 0;
  // Lines of a kind that may come by the thousand: the first kFirstLinesKept of them, and
  // how many there are.
  struct LinesOfAKind {
    std::vector<long> first;
    long count = 0;
    void add(long line);
  };
  LinesOfAKind emptyFirstTextLines;
  LinesOfAKind longLines;  // shown lines that the list cuts

  // The entry numbers that a draw can give, from the entry-number rule.
  rt::Integer lowestDraw() const;
  rt::Integer highestDraw() const;
  // Entry n, or nothing when the file has no entry n (or n is beyond kMostDrawable). Of a
  // shown entry whose whole record is not kept, only its outcome and text lines: its line
  // numbers are 0.
  std::optional<EntryRecord> entry(long n) const;
  Outcome outcomeOf(long n) const;
  // Entry n's whole record, when it is kept.
  const EntryRecord* record(long n) const;
};

// What a reading looks at: the rules alone (the count, the entries, "&Contar"), or also how
// each line is encoded and which lines the list cuts.
enum class ReviewDepth { Rules, Everything };

Review reviewFile(const std::string& hostPath, ReviewDepth depth = ReviewDepth::Everything);

}  // namespace frases
