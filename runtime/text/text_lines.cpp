/*
 * Splits a text at its line ends in one forward scan; joining builds on that split, so a final
 * line end leaves no blank.
 */
#include "runtime/text/text_lines.h"

namespace tav {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // "a\r\n\r\nb" gives "a", "" and "b".
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string OneLine(const std::string& text) {
  const std::vector<std::string> parts = SplitLines(text);
  std::string line;
  for (size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? " " : "") + parts[i];
  return line;
}

}  // namespace tav
