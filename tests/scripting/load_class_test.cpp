#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "script/paths/program_path.h"
#include "script/native/script_class.h"
#include "script/interpreter/sl_context.h"
#include "script/values/sl_string.h"
#include "script/storage/storage_manager.h"
#include "scripting/dynamic_library.h"
#include "scripting/sl_load_class_procedure.h"
#include "tests/script/script_runner.h"
#include "tests/script/script_test_support.h"
#include "tests/support/build_paths.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// The folder of the sample libraries as the program writes paths, ending with "\".
std::string SampleFolder() { return ProgramPath(test::kSampleLibraryFolder) + "\\"; }

// Runs the script with a cleared operand stack; the "Msg" of the exception it raised, or "" when
// it raised none.
std::string Failure(test::TScriptRunner& runner, const std::string& script) {
  runner.Context().OperandStack().Clear();
  runner.Run("[B [B " + script + " ] [B /Msg get ] tryexcept ]");
  TContextStackInterface& operands = runner.Context().OperandStack();
  return operands.GetCount() ? As<TSLString>(operands.Peek(0)).Value() : "";
}

// A class of the program's own, to stand for a built-in class.
class TBuiltInClass final : public TScriptClass {
 public:
  void* CreateObject(TContextInterfaceImplementation&) override { return nullptr; }
  void DestroyObject(void*) override {}
  void ExecuteMethod(void*, int32_t, TContextInterfaceImplementation&) override {}
  std::string GetMethodName(int32_t) override { return ""; }
};

// A storage manager whose program folder is "prog" in a temporary folder and whose search path
// holds the sample libraries' folder, and a script context with "loadclass" and its classes.
class LoadClassTest : public testing::Test {
 protected:
  LoadClassTest()
      : program_folder_(ProgramPath(temp_.Path("prog")) + "\\"),
        storage_(program_folder_),
        runner_(&storage_.ScriptClasses()) {
    fs::create_directories(temp_.Path("prog"));
    storage_.AddSearchPath(SampleFolder());
    runner_.System().AddObject("loadclass", MakeRef<TSLLoadClassProcedure>(storage_).Get());
    runner_.Define("g", "[D ]");
  }

  std::string Run(const std::string& script) { return runner_.Run("[B " + script + " ]"); }
  // Runs the script inside a "tryexcept" whose handler leaves the "Msg" of the exception.
  std::string Caught(const std::string& script) {
    return Run("[B " + script + " ] [B /Msg get ] tryexcept");
  }
  // The sample library's function for the tests, from a load of it of the test's own.
  template <class T>
  T SampleFunction(const char* name) {
    return sample_.Function<T>(name);
  }

  test::TTempFolder temp_;
  std::string program_folder_;
  TStorageManager storage_;
  test::TScriptRunner runner_;
  TDynamicLibrary sample_{SampleFolder() + "SampleClasses.so"};
};

TEST_F(LoadClassTest, AScriptLoadsALibraryAndRunsMethodsOfItsObjects) {
  EXPECT_EQ(Run("'SampleClasses.so' loadclass g /acc 5 Accumulator put 2 g.acc.Add 0.5 g.acc.Add "
                "g.acc.Total g.acc.Count 'sum' true g.acc.Describe 'sum' false g.acc.Describe "
                "g.acc.Positive 3 /dup g.acc.Call"),
            "7.5 2 'sum=7.5 (2)' 'sum' #1 3 3");
  EXPECT_EQ(Run("g /e Echo put 'hi' g.e.Echo"), "7.5 2 'sum=7.5 (2)' 'sum' #1 3 3 'hi'");
}

TEST_F(LoadClassTest, FailuresInALibraryReachTheScriptAsExceptions) {
  Run("'SampleClasses.so' loadclass g /acc 1 Accumulator put");
  const struct {
    const char* script;
    const char* result;
  } cases[] = {
      {"g.acc.Fail", "'accumulator refused'"},
      // A failed operation: the library goes on with 0, the script sees the failure.
      {"'x' g.acc.Add g.acc.Count", "'Invalid class typecast'"},
      {"1 g.acc.Describe", "'Invalid class typecast'"},
      {"g.acc.Count", "1"},  // the library went on after the failed operation
      {"Accumulator", "'TSLStack.ObjectAtIndex: no object to fetch at index -1'"},
  };
  for (const auto& c : cases) {
    runner_.Context().OperandStack().Clear();
    EXPECT_EQ(Caught(c.script), c.result) << c.script;
  }
  const auto live_objects = SampleFunction<int (*)()>("SampleLiveObjects");
  EXPECT_EQ(live_objects(), 1);  // the object whose making failed was destroyed
}

TEST_F(LoadClassTest, TheNativeObjectLivesAsLongAsTheScriptHoldsIt) {
  const auto live_objects = SampleFunction<int (*)()>("SampleLiveObjects");
  Run("'SampleClasses.so' loadclass g /a 1 Accumulator put g /b 2 Accumulator put "
      "g /c g.a put g /m g.b /Total get put");
  EXPECT_EQ(live_objects(), 2);
  Run("g /a del g /b del");
  EXPECT_EQ(live_objects(), 1);
  EXPECT_EQ(Caught("g.m"),
            "'TSLScrObjMethod.Execute: the native object of method 1 no longer exists'");
  Run("pop g /c del");
  EXPECT_EQ(live_objects(), 0);
}

TEST_F(LoadClassTest, AWaitingMethodGoesOnWhenTheLibraryContinuesIt) {
  Run("'SampleClasses.so' loadclass g /acc 5 Accumulator put");
  runner_.Start("[B g.acc.Later 'next' ]");
  EXPECT_EQ(runner_.RunToEnd(), "(stopped)");
  EXPECT_EQ(runner_.Context().GetState(), csWaiting);
  SampleFunction<void (*)(int64_t)>("SampleComplete")(4);
  EXPECT_EQ(runner_.RunToEnd(), "9.0 'next'");
}

TEST_F(LoadClassTest, ANameAnnouncedBeforeIsSkippedAndALoadAgainAnnouncesNothing) {
  storage_.AnnounceScriptClass("Device", MakeRef<TBuiltInClass>(), 1);
  EXPECT_EQ(Run("'SampleClasses.so' loadclass 'SampleClasses.so' loadclass"), "");
  std::vector<std::string> names;
  for (int32_t i = 0; i < storage_.ScriptClasses().GetCount(); ++i)
    names.push_back(storage_.ScriptClasses().NameAt(i));
  EXPECT_EQ(names, (std::vector<std::string>{"Device", "Accumulator", "Echo"}));
}

TEST_F(LoadClassTest, LibrariesThatCannotServeAreReported) {
  temp_.WriteFile("prog/NotALibrary.so", "text");
  const std::string samples = SampleFolder();
  const struct {
    const char* name;
    std::string message;
  } cases[] = {
      {"Missing.so", "LoadScriptClass: DLL with name 'Missing.so' not found"},
      {"NotALibrary.so", "LoadScriptClass: Unable to load DLL with name '" + program_folder_ +
                             "NotALibrary.so'"},
      {"SampleWithoutGetClassName.so",
       "LoadScriptClass: Unable to find function 'GetClassName' in DLL with name '" + samples +
           "SampleWithoutGetClassName.so'"},
      {"SampleWithoutDestroyObject.so",
       "TDLLScriptClass.Create: function with name 'DestroyObject' in DLL '" + samples +
           "SampleWithoutDestroyObject.so' not found"},
      {"SampleWithoutClasses.so", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Failure(runner_, std::string("'") + c.name + "' loadclass"), c.message) << c.name;
  }
  EXPECT_EQ(storage_.ScriptClasses().GetCount(), 0);
  EXPECT_EQ(Failure(runner_, "5 loadclass"), "Invalid class typecast");
}

// Libraries come from the program folder and the search path only: never from the current
// folder, and no name climbs out of a search folder.
TEST_F(LoadClassTest, ALibraryLoadsOnlyFromTheSearchPath) {
  const fs::path sample = fs::path(test::kSampleLibraryFolder) / "SampleClasses.so";
  for (const char* copy : {"prog/InProgram.so", "cwd/Current.so", "outside/Outside.so"}) {
    fs::create_directories(fs::path(temp_.Path(copy)).parent_path());
    fs::copy_file(sample, temp_.Path(copy));
  }
  const fs::path previous_folder = fs::current_path();
  fs::current_path(temp_.Path("cwd"));
  const struct {
    std::string name;
    bool loads;
  } cases[] = {
      {"InProgram.so", true},
      {"SampleClasses.so", true},
      {ProgramPath(temp_.Path("prog/InProgram.so")), true},
      {"Current.so", false},
      {ProgramPath(temp_.Path("cwd/Current.so")), false},
      {"..\\outside\\Outside.so", false},
      {"..\\prog\\InProgram.so", false},
  };
  for (const auto& c : cases) {
    TStorageManager storage(program_folder_);
    storage.AddSearchPath(SampleFolder());
    test::TScriptRunner runner(&storage.ScriptClasses());
    runner.System().AddObject("loadclass", MakeRef<TSLLoadClassProcedure>(storage).Get());
    EXPECT_EQ(Failure(runner, "'" + c.name + "' loadclass"),
              c.loads ? "" : "LoadScriptClass: DLL with name '" + c.name + "' not found")
        << c.name;
    EXPECT_EQ(storage.IsScriptClassAnnounced("Accumulator"), c.loads) << c.name;
  }
  fs::current_path(previous_folder);
}

}  // namespace
}  // namespace tav
