#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tav::test {

// The test tool slfmt: "slfmt [-e] FILE" decodes the script text file FILE (plain or
// enciphered) and writes the value back as script text to out, enciphered with -e. An error
// writes its message and a line end to err and gives 1; wrong arguments give 2.
int RunSlfmt(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace tav::test
