// The program's texts are Windows-1252: a text literal of its sources or a text file it ships that
// holds UTF-8 bytes shows as two or three wrong characters ("Â°" for "°").
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the bytes hold a character of two to four bytes as UTF-8 writes it; npos for none.
size_t Utf8Sequence(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || i + length > bytes.size()) continue;
    bool continued = true;
    for (size_t k = 1; k < length; ++k) {
      continued = continued && (static_cast<uint8_t>(bytes[i + k]) & 0xC0) == 0x80;
    }
    if (continued) return i;
  }
  return std::string::npos;
}

// A string or character literal of a C++ source: its line, its text as written and the bytes it
// stands for.
struct TLiteral {
  int line;
  std::string written;
  std::string bytes;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a literal's text between its quotes: escapes decoded, other bytes as they are.
std::string LiteralBytes(const std::string& written) {
  std::string bytes;
  for (size_t i = 0; i < written.size(); ++i) {
    if (written[i] != '\\' || i + 1 == written.size()) {
      bytes += written[i];
      continue;
    }
    const char kind = written[++i];
    if (kind == 'x') {
      int value = 0;
      while (i + 1 < written.size() && HexDigit(written[i + 1]) >= 0) {
        value = value * 16 + HexDigit(written[++i]);
      }
      bytes += static_cast<char>(value & 0xFF);
    } else if (kind >= '0' && kind <= '7') {
      int value = kind - '0';
      for (int digits = 1; digits < 3 && i + 1 < written.size() && written[i + 1] >= '0' &&
                           written[i + 1] <= '7';
           ++digits) {
        value = value * 8 + (written[++i] - '0');
      }
      bytes += static_cast<char>(value & 0xFF);
    } else {
      bytes += kind == 'n' ? '\n' : kind == 'r' ? '\r' : kind == 't' ? '\t' : kind;
    }
  }
  return bytes;
}

// Whether the R at the index begins a raw string: alone or after an encoding prefix.
bool RawStringPrefix(const std::string& source, size_t at) {
  size_t start = at;
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(source[start - 1])) ||
                       source[start - 1] == '_')) {
    --start;
  }
  const std::string prefix = source.substr(start, at - start);
  return prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
}

// The literals of a C++ source, comments skipped; raw strings as written.
std::vector<TLiteral> Literals(const std::string& source) {
  std::vector<TLiteral> literals;
  int line = 1;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\n') {
      ++line;
    } else if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i) - 1;
    } else if (source.compare(i, 2, "/*") == 0) {
      const size_t end = source.find("*/", i + 2);
      for (size_t k = i; k < end; ++k) line += source[k] == '\n';
      i = end + 1;
    } else if (c == 'R' && source.compare(i + 1, 1, "\"") == 0 && RawStringPrefix(source, i)) {
      const size_t open = source.find('(', i + 2);
      const std::string end = ")" + source.substr(i + 2, open - i - 2) + "\"";
      const size_t close = source.find(end, open);
      const std::string written = source.substr(open + 1, close - open - 1);
      literals.push_back({line, written, written});
      for (char k : written) line += k == '\n';
      i = close + end.size() - 1;
    } else if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(
                                                       source[i - 1]))))) {
      size_t end = i + 1;
      while (end < source.size() && source[end] != c) end += source[end] == '\\' ? 2 : 1;
      const std::string written = source.substr(i + 1, end - i - 1);
      literals.push_back({line, written, LiteralBytes(written)});
      i = end;
    }
  }
  return literals;
}

TEST(Windows1252TextsTest, TheLiteralReaderDecodesEscapesAndSkipsComments) {
  const std::vector<TLiteral> found = Literals(
      "// \"not a literal\"\n/* 'nor\n this' */ f(\"a\\xB0.\", '\\''); int n = 1'000;\n"
      "g(R\"x(raw \\xC2)x\", \"\\302\\260\");");
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].bytes, "a\xB0.");
  EXPECT_EQ(found[0].line, 3);
  EXPECT_EQ(found[1].bytes, "'");
  EXPECT_EQ(found[2].bytes, "raw \\xC2");
  EXPECT_EQ(found[3].line, 4);
  EXPECT_EQ(Utf8Sequence(found[3].bytes), 0u);
  EXPECT_EQ(Utf8Sequence(found[0].bytes), std::string::npos);
}

// The libraries of the program; tests and benchmarks compare with UTF-8 where Qt or a parser
// gives it.
TEST(Windows1252TextsTest, NoLiteralOfTheProgramHoldsUtf8) {
  std::vector<std::string> found;
  for (const char* library : {"app", "comm", "curves", "data", "device", "drive", "edition",
                              "runtime", "scope", "script", "scripting", "tools", "ui"}) {
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(fs::path(test::kSourceFolder) / library)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      for (const TLiteral& literal : Literals(ReadBytes(entry.path()))) {
        if (Utf8Sequence(literal.bytes) == std::string::npos) continue;
        found.push_back(fs::relative(entry.path(), test::kSourceFolder).string() + ":" +
                        std::to_string(literal.line) + ": " + literal.written);
      }
    }
  }
  EXPECT_EQ(found, std::vector<std::string>{});
}

// Every text file of the program folder: scripts, descriptions, settings, tables, images of
// firmware; not the pictures and manuals.
TEST(Windows1252TextsTest, NoShippedTextHoldsUtf8) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(test::kShippedFilesFolder)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = ReadBytes(entry.path());
    if (bytes.starts_with("\x89PNG") || bytes.starts_with("%PDF")) continue;
    const size_t at = Utf8Sequence(bytes);
    if (at == std::string::npos) continue;
    const size_t line = 1 + static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
    found.push_back(fs::relative(entry.path(), test::kShippedFilesFolder).string() + ":" +
                    std::to_string(line));
  }
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
}  // namespace tav
