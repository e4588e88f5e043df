/*
 * Runs short scripts against a LogFile object and checks both the operands they leave, printed as
 * text, and the bytes they write. Run puts a fresh "f.txt" in place and wraps the case's body in a
 * script that defines the object and the file name. The reading cases are judged by the operands
 * alone. The writing cases close the file in the script, and File then fetches its content.
 */
#include "scripting/logs/log_file_script_object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

using namespace std::string_literals;

// The file "f.txt" of a temporary folder starts as a copy of a fixture; each script has a
// LogFile at "l" and the file's name at "n".
class LogFileScriptObjectTest : public test::ScriptClassFixture {
 protected:
  std::string Run(const std::string& fixture, const std::string& body) {
    // copy_file fails when its target exists, so the file of the case before has to go first. With
    // an empty fixture name the script starts without a file; removing one that does not exist is
    // no error.
    std::filesystem::remove(folder_.Path("f.txt"));
    if (!fixture.empty())
      std::filesystem::copy_file(std::string(test::kTestDataFolder) + "/scripting/logfile/" + fixture,
                                 folder_.Path("f.txt"));
    return test::RunScriptTask("[B /l LogFile def /n " + test::ScriptString(folder_.Path("f.txt")) +
                               " def " + body + " ]");
  }
  std::string File() const { return folder_.ReadFile("f.txt"); }

  test::TTempFolder folder_;
};

// In the results '@n' is a carriage return and '@l' a line feed. With crlf.txt, "3 l.ReadChars"
// takes 'alp', ReadLine gives the rest 'ha' and drops the carriage return with the line feed, and
// "100 l.ReadChars" returns just what is left. With ';' as the line end, line feeds are ordinary
// text: the first line is 'alpha@l@lbeta'.
TEST_F(LogFileScriptObjectTest, ReadsLinesUpToTheLineEndByte) {
  const struct {
    const char* fixture;
    const char* body;
    // A std::string, as the default delimiter is a zero byte: a plain C string would end there and
    // the comparison would miss the rest.
    std::string result;
  } cases[] = {
      {"lf.txt", "n 0 l.Open l.ReadLine l.ReadLine l.ReadLine l.Eof", "'alpha' '' 'beta;gamma' #1"},
      {"crlf.txt", "n 0 l.Open l.ReadLine l.ReadLine l.ReadLine l.Eof", "'alpha' '' 'beta;gamma' #1"},
      {"lf.txt", "';' l.SetLineEnd n 0 l.Open l.ReadLine l.ReadLine l.Eof",
       "'alpha@l@lbeta' 'gamma@l' #1"},
      {"crlf.txt", "n 0 l.Open 3 l.ReadChars l.ReadLine 100 l.ReadChars l.Eof",
       "'alp' 'ha' '@n@lbeta;gamma@n@l' #1"},
      {"lf.txt", "n 0 l.Open l.GetLineEnd l.GetDelimiter 0 l.ReadChars", "'@l' '\0' ''"s},
      // Reading at the end, writing a real that is an integer, a wrong mode.
      {"lf.txt", "n 0 l.Open 100 l.ReadChars pop [B l.ReadLine ] [B /Msg get ] tryexcept",
       "'Try to read past the end of the file'"},
      {"lf.txt", "n 1 l.Open [B 5 l.WriteReal ] [B /Msg get ] tryexcept",
       "'Invalid class typecast'"},
      {"lf.txt", "[B n 3 l.Open ] [B /Msg get ] tryexcept",
       "'TLogFileScriptObject.Open: wrong mode 3'"},
      {"", "[B n 0 l.Open ] [B /Msg get ] tryexcept pop 1", "1"},
      // An empty text sets nothing.
      {"lf.txt", "[B '' l.SetDelimiter ] [B /Msg get ] tryexcept l.GetDelimiter",
       "'LogFile.SetDelimiter: empty text' '\0'"s},
      {"lf.txt", "[B '' l.SetLineEnd ] [B /Msg get ] tryexcept l.GetLineEnd",
       "'LogFile.SetLineEnd: empty text' '@l'"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.fixture, c.body), c.result) << c.body;
}

// Mode 1 starts the file anew, or creates it, while mode 2 appends to what is there. WriteLine
// writes CR LF while the line end is the default line feed, but a bare ';' once that is set. The
// first expected text needs its length of 7, since it holds a zero byte from the default
// delimiter.
TEST_F(LogFileScriptObjectTest, WritesTextsNumbersDelimitersAndLineEnds) {
  const struct {
    const char* fixture;
    const char* body;
    std::string file;
  } cases[] = {
      {"lf.txt", "n 1 l.Open 'a' l.WriteString l.WriteDelimiter ',' l.SetDelimiter "
                 "l.WriteDelimiter 42 l.WriteInt l.WriteLine l.Close",
       std::string("a\0,42\r\n", 7)},
      {"", "n 1 l.Open 0.5 l.WriteReal ' ' l.WriteString 1E20 l.WriteReal ' ' l.WriteString "
           "1E-6 l.WriteReal ';' l.SetLineEnd l.WriteLine l.Close",
       "0.5 1E20 1E-6;"},
      {"lf.txt", "n 2 l.Open 'delta' l.WriteString l.WriteLine l.Close",
       "alpha\n\nbeta;gamma\ndelta\r\n"},
  };
  for (const auto& c : cases) {
    // An empty result shows that the script raised nothing and that the writing methods took their
    // arguments off the stack.
    EXPECT_EQ(Run(c.fixture, c.body), "") << c.body;
    EXPECT_EQ(File(), c.file) << c.body;
  }
}

}  // namespace
}  // namespace tav
