/*
 * Checks what RegisterSystemProcedures puts into an empty dictionary: which words, at which index,
 * and of what kind. The list below is compared by position, so adding, removing or moving a word
 * in the registration needs the same change here. The order is close to alphabetical but not
 * quite, so sorting the list would break the test. The values true and false follow the words and
 * are checked apart from them.
 */
#include "script/words/register_system_procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"
#include "script/interpreter/sl_internal_procedure.h"

namespace tav {
namespace {

// Every word of the System dictionary, in its fixed order.
const std::vector<std::string> kWords = {
    "abort",
    "abs",
    "add",
    "and",
    "assign",
    "atan",
    "begin",
    "beep",
    "carr",
    "case",
    "ceil",
    "cdict",
    "chdir",
    "chfileext",
    "chki",
    "chkr",
    "cnamespace",
    "chr",
    "cos",
    "count",
    "createdir",
    "crec",
    "currentdict",
    "cvi",
    "cvn",
    "cvr",
    "cvri",
    "cvrli",
    "cvrls",
    "cvrs",
    "cvs",
    "date",
    "datetime",
    "def",
    "del",
    "deletefile",
    "dict",
    "directoryexists",
    "div",
    "dup",
    "end",
    "eq",
    "exch",
    "exec",
    "exitblock",
    "exitloop",
    "exitproc",
    "exp",
    "extfileext",
    "extfilename",
    "extfilepath",
    "fileexist",
    "filegetattr",
    "filesearch",
    "floor",
    "for",
    "forall",
    "forcedirectories",
    "ge",
    "get",
    "getcurrentdir",
    "getdir",
    "getdircontents",
    "getident",
    "getrectype",
    "getsubarr",
    "getsubstr",
    "gknown",
    "gt",
    "idiv",
    "if",
    "ifelse",
    "import",
    "index",
    "ins",
    "inttoobj",
    "known",
    "loadobj",
    "loadstoobj",
    "le",
    "length",
    "ln",
    "log2",
    "log10",
    "logx",
    "loop",
    "lt",
    "mod",
    "msgdlg",
    "mul",
    "ne",
    "neg",
    "nknown",
    "not",
    "objtoint",
    "or",
    "ord",
    "pad",
    "padr",
    "pop",
    "power",
    "put",
    "puts",
    "putsubarr",
    "putsubstr",
    "raise",
    "raisese",
    "removedir",
    "renamefile",
    "repeat",
    "round",
    "saveobj",
    "search",
    "setcurrentdir",
    "shl",
    "shr",
    "sin",
    "sqrt",
    "sub",
    "test",
    "time",
    "trunc",
    "tryexcept",
    "tryfinally",
    "undef",
    "uppercase",
    "wait",
    "xor",
};

// Position matters as well as presence: index 6 has to be "begin" and index 7 "beep", though the
// alphabet would swap them.
TEST(RegisterSystemProceduresTest, WordsKeepTheirFixedOrderAndTrueAndFalseComeLast) {
  const auto system = MakeRef<TSLDictionary>();
  RegisterSystemProcedures(*system);
  const int32_t count = system->GetCount();
  // The 2 stands for true and false, which kWords leaves out. The check has to stop the test on
  // failure, because the loop below uses count to index kWords and would run past its end if the
  // dictionary held more words.
  ASSERT_EQ(count, static_cast<int32_t>(kWords.size()) + 2);
  for (int32_t i = 0; i < count - 2; ++i) {
    EXPECT_EQ(system->NameAt(i), kWords[static_cast<size_t>(i)]);
    // The name is streamed because the loop would otherwise not tell which word has the wrong
    // kind.
    EXPECT_TRUE(Is<TSLInternalProcedure>(system->GetObjAtIndex(i))) << system->NameAt(i);
    EXPECT_TRUE(system->GetObjAtIndex(i)->IsExecutable()) << system->NameAt(i);
  }
  EXPECT_EQ(system->NameAt(count - 2), "true");
  // These two are plain boolean values and not procedures, so they are read by name with
  // GetBoolean, while NameAt pins their place at the end.
  EXPECT_TRUE(system->GetBoolean("true"));
  EXPECT_EQ(system->NameAt(count - 1), "false");
  EXPECT_FALSE(system->GetBoolean("false"));
}

// A built-in word refuses to be copied and throws, using "add" as the sample.
TEST(RegisterSystemProceduresTest, BuiltInsAreNotCopied) {
  const auto system = MakeRef<TSLDictionary>();
  RegisterSystemProcedures(*system);
  EXPECT_THROW(system->GetObjWithName("add")->CopyObject(), Exception);
}

}  // namespace
}  // namespace tav
