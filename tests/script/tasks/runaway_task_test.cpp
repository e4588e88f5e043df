/*
 * Lets scripts overflow a stack or run out of memory, and an owner's handler throw, and checks
 * that the damage stays within the one task. Scripts are started on the fixture's scheduler and
 * pumped until they are idle. Then the tests look at the error text, the log and the context, and
 * at whether another script still runs well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "script/interpreter/sl_internal_procedure.h"
#include "script/tasks/script_task.h"
#include "script/values/sl_longint.h"
#include "tests/script/scoped_script_limits.h"
#include "tests/script/script_task_fixture.h"

namespace tav {
namespace {

class TExhaustingWord final : public TSLInternalProcedure {
 public:
  // Throws what a failed allocation throws, so the test gets that error without using up memory.
  void Execute(TSLContext&) override { throw std::bad_alloc(); }
};

class RunawayTaskTest : public test::ScriptTaskFixture {
 protected:
  // Before the tasks, whose contexts take their stack maxima when they are made.
  test::TScopedScriptLimits limits_{test::kSmallScriptLimits};
};

TEST_F(RunawayTaskTest, OneTaskRunsAwayWhileAnotherOnTheSameSchedulerFinishesNormally) {
  auto runaway = Started("Runaway.sct", "[B\n /g [B g ] def\n g\n]");
  // Adds up 1 to 20000, which is 20000 * 20001 / 2 = 200010000. A slice lost or repeated because
  // of the other task would change the sum.
  auto normal = Started("Sum.sct", "[B 0 1 1 20000 [B add ] for ]");
  ASSERT_TRUE(PumpUntil([&] { return !runaway->IsActive() && !normal->IsActive(); }));
  EXPECT_TRUE(runaway->Failed());
  EXPECT_EQ(runaway->GetErrorText(), "[Runaway.sct, 2] Runtime error: execution stack overflow");
  EXPECT_TRUE(Logged("[0002] ***ERROR: [Runaway.sct, 2] Runtime error: execution stack overflow"));
  EXPECT_FALSE(normal->Failed());
  EXPECT_EQ(As<TSLLongint>(normal->PopResult().Get()).Value(), 200010000);
}

TEST_F(RunawayTaskTest, AFailedRunLeavesTheContextAsTheScriptFoundItReadyToRunAgain) {
  AddScript("Values.sct", "[B [B 1 ] loop ]");
  auto task = LoadedTask("Values.sct");
  // Pushed once, before the first run. The second run can find the 5 only if the failed first one
  // put the operand stack back as it was.
  task->PushParameter(MakeRef<TSLLongint>(5).Get());
  for (int run = 0; run < 2; ++run) {
    task->Start();
    ASSERT_TRUE(RunUntilIdle(*task));
    EXPECT_EQ(task->GetErrorText(), "[Values.sct, 1] Runtime error: operand stack overflow");
    TSLContext& context = *task->GetContext();
    EXPECT_EQ(context.GetState(), csFinished);
    EXPECT_EQ(context.ExecutionStack().GetCount(), 0);
    // The three dictionaries a new context starts with.
    EXPECT_EQ(context.DictionaryStack().GetCount(), 3);
    ASSERT_EQ(context.OperandStack().GetCount(), 1);
    EXPECT_EQ(As<TSLLongint>(context.OperandStack().Peek(0)).Value(), 5);
  }
}

TEST_F(RunawayTaskTest, MemoryThatRunsOutEndsTheScriptAndTheProgramGoesOn) {
  // Added before the script is started, because the script refers to the word by name.
  storage_.SystemWords().AddObject("exhaust", MakeRef<TExhaustingWord>().Get());
  auto failing = Started("Oom.sct", "[B 'x' exhaust ]");
  ASSERT_TRUE(RunUntilIdle(*failing));
  EXPECT_EQ(failing->GetErrorText(), "[Oom.sct, 1] Runtime error: out of memory");
  // A second script on the same scheduler shows that the failure did not stop it.
  auto next = Started("Next.sct", "[B 1 2 add ]");
  ASSERT_TRUE(RunUntilIdle(*next));
  EXPECT_FALSE(next->Failed());
}

TEST_F(RunawayTaskTest, AnExceptionFromTheOwnersHandlerStaysInTheTask) {
  auto task = Started("Add.sct", "[B 1 2 add ]");
  // An int is no std::exception and carries no text, so the log can only speak of an unknown
  // failure. The script itself had ended well and does not count as failed.
  task->OnFinished = [](TScriptTaskInterface&) { throw 42; };
  ASSERT_TRUE(RunUntilIdle(*task));
  EXPECT_FALSE(task->Failed());
  EXPECT_TRUE(Logged("[0002] ***ERROR: unknown failure - TScriptTask.OnFinished"));
}

}  // namespace
}  // namespace tav
