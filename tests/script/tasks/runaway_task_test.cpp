#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "script/interpreter/sl_internal_procedure.h"
#include "script/tasks/script_task.h"
#include "script/values/sl_longint.h"
#include "tests/script/scoped_script_limits.h"
#include "tests/script/script_task_fixture.h"

namespace tav {
namespace {

class TExhaustingWord final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext&) override { throw std::bad_alloc(); }
};

class RunawayTaskTest : public test::ScriptTaskFixture {
 protected:
  std::unique_ptr<TScriptTask> Loaded(const std::string& name, const std::string& text) {
    AddScript(name, text);
    return LoadedTask(name);
  }
  std::unique_ptr<TScriptTask> Started(const std::string& name, const std::string& text) {
    auto task = Loaded(name, text);
    task->Start();
    return task;
  }
  bool Logged(const std::string& line) {
    const std::vector<std::string> lines = debug_.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Before the tasks, whose contexts take their stack maxima when they are made.
  test::TScopedScriptLimits limits_{test::kSmallScriptLimits};
};

TEST_F(RunawayTaskTest, OneTaskRunsAwayWhileAnotherOnTheSameSchedulerFinishesNormally) {
  auto runaway = Started("Runaway.sct", "[B\n /g [B g ] def\n g\n]");
  auto normal = Started("Sum.sct", "[B 0 1 1 20000 [B add ] for ]");
  ASSERT_TRUE(PumpUntil([&] { return !runaway->IsActive() && !normal->IsActive(); }));
  EXPECT_TRUE(runaway->Failed());
  EXPECT_EQ(runaway->GetErrorText(), "[Runaway.sct, 2] Runtime error: execution stack overflow");
  EXPECT_TRUE(Logged("[0002] ***ERROR: [Runaway.sct, 2] Runtime error: execution stack overflow"));
  EXPECT_FALSE(normal->Failed());
  EXPECT_EQ(As<TSLLongint>(normal->PopResult().Get()).Value(), 200010000);
}

TEST_F(RunawayTaskTest, AFailedRunLeavesTheContextAsTheScriptFoundItReadyToRunAgain) {
  auto task = Loaded("Values.sct", "[B [B 1 ] loop ]");
  task->PushParameter(MakeRef<TSLLongint>(5).Get());
  for (int run = 0; run < 2; ++run) {
    task->Start();
    ASSERT_TRUE(RunUntilIdle(*task));
    EXPECT_EQ(task->GetErrorText(), "[Values.sct, 1] Runtime error: operand stack overflow");
    TSLContext& context = *task->GetContext();
    EXPECT_EQ(context.GetState(), csFinished);
    EXPECT_EQ(context.ExecutionStack().GetCount(), 0);
    EXPECT_EQ(context.DictionaryStack().GetCount(), 3);
    ASSERT_EQ(context.OperandStack().GetCount(), 1);
    EXPECT_EQ(As<TSLLongint>(context.OperandStack().Peek(0)).Value(), 5);
  }
}

TEST_F(RunawayTaskTest, MemoryThatRunsOutEndsTheScriptAndTheProgramGoesOn) {
  storage_.SystemWords().AddObject("exhaust", MakeRef<TExhaustingWord>().Get());
  auto failing = Started("Oom.sct", "[B 'x' exhaust ]");
  ASSERT_TRUE(RunUntilIdle(*failing));
  EXPECT_EQ(failing->GetErrorText(), "[Oom.sct, 1] Runtime error: out of memory");
  auto next = Started("Next.sct", "[B 1 2 add ]");
  ASSERT_TRUE(RunUntilIdle(*next));
  EXPECT_FALSE(next->Failed());
}

TEST_F(RunawayTaskTest, AnExceptionFromTheOwnersHandlerStaysInTheTask) {
  auto task = Started("Add.sct", "[B 1 2 add ]");
  task->OnFinished = [](TScriptTaskInterface&) { throw 42; };
  ASSERT_TRUE(RunUntilIdle(*task));
  EXPECT_FALSE(task->Failed());
  EXPECT_TRUE(Logged("[0002] ***ERROR: unknown failure - TScriptTask.OnFinished"));
}

}  // namespace
}  // namespace tav
