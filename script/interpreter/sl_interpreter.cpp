#include "script/interpreter/sl_interpreter.h"

#include <utility>

#include "runtime/exception.h"
#include "script/interpreter/current_failure.h"
#include "script/interpreter/raise_exception.h"
#include "script/interpreter/raise_script_error.h"
#include "script/text/dbg_info.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/values/sl_ident.h"
#include "script/interpreter/sl_internal_procedure.h"
#include "script/values/sl_number.h"
#include "script/values/sl_string.h"
#include "script/interpreter/sl_tokenizer.h"

namespace tav {

bool TSLInterpreter::Run(TSLContext& context) {
  return Interpret(As<TSLContextImplementation>(&context), mRun);
}

bool TSLInterpreter::StepInto(TSLContext& context) {
  return Interpret(As<TSLContextImplementation>(&context), mSingleStep);
}

bool TSLInterpreter::StepOver(TSLContext& context) {
  return Interpret(As<TSLContextImplementation>(&context), mStepOver);
}

bool TSLInterpreter::Interpret(TSLContextImplementation& context, TMode mode) {
  if (context.state_ == csIdle) throw Exception("interpreter called in idle state");
  if (context.state_ == csFinished) throw Exception("interpreter called in finished state");
  context.SetWaitTime(TSLContext::kNoTimeOut);
  // A step over that goes on after a time slice keeps the depth it began at.
  if (mode == mStepOver && context.state_ == csRunning)
    context.step_over_depth_ = context.ExecutionStack().GetCount();
  if (context.state_ == csTimeSliceOver) context.state_ = csRunning;
  // What a word lets go is freed before the next word runs, and what a failing step let go
  // only after its failure has been raised. The slice counts from here, however many
  // failures the steps raise.
  TFreeHold hold;
  const int64_t start = clock_();
  int32_t steps_to_clock_read = kStepsPerClockRead;
  for (;;) {
    try {
      return RunSlice(context, mode, start, steps_to_clock_read, hold);
    } catch (...) {
      RaiseStepFailure(context);
    }
    // The clock is read at the first step after a failure, so that a script that fails over
    // and over within fewer steps still ends its slice.
    steps_to_clock_read = 1;
  }
}

bool TSLInterpreter::RunSlice(TSLContextImplementation& context, TMode mode, int64_t start,
                              int32_t steps_to_clock_read, TFreeHold& hold) {
  // The token the script goes on with is pinned before the hold ends.
  const TPinOnReturn pin(context);
  TContextStackInterface& tokenizers = context.ExecutionStack();
  const auto slice_over = [&] {
    if (--steps_to_clock_read != 0) return false;
    steps_to_clock_read = kStepsPerClockRead;
    return clock_() - start >= time_slice_ms_;
  };
  // Run without a debugger: between steps only the state and the clock matter.
  const bool debugged = trace_hook_ && context.DebugMode();
  const bool watched = mode != mRun || debugged;
  for (;;) {
    switch (context.state_) {
      case csRunning:
        if (!watched) {
          TSLTokenizer* top = context.TopTokenizer();
          do {
            top = Step<kRunsOnTheWay>(context, top, hold, steps_to_clock_read);
            if (context.state_ != csRunning) break;
          } while (!slice_over());
          if (context.state_ == csRunning) {
            context.state_ = csTimeSliceOver;
            return false;
          }
          if (context.state_ == csFinished) return true;
          break;
        }
        Step<kOneAtATime>(context, context.TopTokenizer(), hold, steps_to_clock_read);
        if (mode == mSingleStep) {
          Trace(context);
        } else if (context.state_ == csFinished) {
          return true;
        } else if (debugged && context.state_ == csRunning && AtBreakpoint(context)) {
          context.state_ = csBreakpoint;
          return false;
        }
        break;
      case csWaiting:
        throw Exception("interpreter called in wait state");
      case csContinuing:
        ContinueSuspended(context, hold);
        break;
      default:  // at a breakpoint: nothing runs until it is resumed
        return false;
    }
    if (mode == mSingleStep) return context.state_ == csFinished;
    if (context.state_ == csWaiting) return false;
    if (mode == mStepOver && tokenizers.GetCount() <= context.step_over_depth_) {
      Trace(context);
      return context.state_ == csFinished;
    }
    if (slice_over()) {
      context.state_ = csTimeSliceOver;
      return false;
    }
  }
}

namespace {

// A block or a built-in word: what a name found bound to it runs.
bool IsCode(const TSLObject* found) {
  constexpr uint32_t kCodeKinds =
      1u << skBlock | 1u << skProcedure | 1u << skInternalProcedure;
  return (kCodeKinds >> found->Kind()) & 1u;
}

}  // namespace

template <bool kOnTheWay>
TSLTokenizer* TSLInterpreter::Step(TSLContextImplementation& context, TSLTokenizer* top,
                                   TFreeHold& hold, int32_t& steps_to_clock_read) {
  if (top) {
    if (TSLObject* current = top->CurrentObject()) {
      if (top->ExecuteCurrent()) {
        RunWord(context, *top, hold);
        top = context.TopTokenizer();  // the word may have changed the execution stack
        if (context.state_ != csRunning) return top;
      } else {
        context.OperandStack().Push(current);
      }
    }
  }
  top = Fetch<kOnTheWay>(context, top, hold, steps_to_clock_read);
  // A word run on the way may have ended the run or made it wait.
  if (!top && context.state_ == csRunning) context.state_ = csFinished;
  return top;
}

template <bool kOnTheWay>
TSLTokenizer* TSLInterpreter::Fetch(TSLContextImplementation& context, TSLTokenizer* top,
                                    TFreeHold& hold, int32_t& steps_to_clock_read) {
  while (top) {
    if (top->CallState() != 0) {
      if (top->CurrentObject()) return top;
      context.DropTokenizer();
      top = context.TopTokenizer();
      continue;
    }
    TSLObject* token = top->NextWalkedElement();
    if (!token && !top->OnlyWalks()) token = top->GetNextToken(context);
    if (!token) {
      top->ClearToken();
      context.DropTokenizer();
      top = context.TopTokenizer();
      continue;
    }
    if constexpr (kOnTheWay) {
      // Each token run on the way counts as a step; the last step before the clock is read
      // is always prepared, so that the slice can end with the token pinned.
      if (steps_to_clock_read > 1) {
        const TOnTheWay done = RunOnTheWay(context, *top, token, hold);
        if (done != owNotRun) {
          --steps_to_clock_read;
          // A push leaves the tokenizers as they are; a word may have changed them.
          if (done == owPushed) continue;
          if (context.state_ != csRunning) return context.TopTokenizer();
          top = context.TopTokenizer();
          continue;
        }
      }
    }
    context.fetched_by_ = top;
    if (token->IsExecutable() && Is<TSLIdent>(token)) {
      // A name bound to a value pushes the value; one bound to code runs it, whatever the
      // executable flag of a block.
      const auto& name = *static_cast<TSLIdent*>(token);
      TSLObject* found = context.KeptLookup(name);
      if (!found) found = LookupAfresh(context, *top, token);
      if (IsCode(found)) {
        top->SetCurrentWord(token, found);
      } else {
        top->SetCurrentToken(token);
        top->SetFoundObject(found, false);
      }
    } else {
      top->SetCurrentToken(token);
    }
    return top;
  }
  return nullptr;
}

TSLInterpreter::TOnTheWay TSLInterpreter::RunOnTheWay(TSLContextImplementation& context,
                                                      TSLTokenizer& tokenizer, TSLObject* token,
                                                      TFreeHold& hold) {
  TPlainStackInterface& operands = context.OperandStack();
  if (!token->IsExecutable()) return operands.Stack().PushIfRoom(token) ? owPushed : owNotRun;
  if (!Is<TSLIdent>(token)) return owNotRun;
  // Only a name whose look-up is kept: a fresh one may fail, and must fail at a prepared token.
  TSLObject* found = context.KeptLookup(*static_cast<TSLIdent*>(token));
  if (!found) return owNotRun;
  if (!IsCode(found)) return operands.Stack().PushIfRoom(found) ? owPushed : owNotRun;
  tokenizer.SetCurrentWord(token, found);
  context.fetched_by_ = &tokenizer;
  RunWord(context, tokenizer, hold);
  return owRanWord;
}

TSLObject* TSLInterpreter::LookupAfresh(TSLContextImplementation& context,
                                        TSLTokenizer& tokenizer, TSLObject* name) {
  // Taken first: a name not found is reported at its own line, not at the token before it.
  tokenizer.SetCurrentToken(name);
  return context.LookupNameAfresh(*static_cast<TSLIdent*>(name));
}

void TSLInterpreter::RunWord(TSLContextImplementation& context, TSLTokenizer& tokenizer,
                             TFreeHold& hold) {
  // What the words before let go goes now: the word's token and what it stands for are held by
  // their block and dictionary. What this word lets go, its tokenizer too, stays till the next.
  hold.FreeHeld();
  TSLObject* word = tokenizer.CurrentObject();
  // A plain block only goes onto the execution stack, as its Execute does: no failure to catch.
  if (word->Kind() == skBlock) {
    context.CallBlock(static_cast<TSLBlock*>(word));
    return;
  }
  TSLObject* source_token = tokenizer.SourceToken();
  const bool continued = context.state_ == csContinuing;
  context.word_token_ = source_token;
  try {
    word->Execute(context);
  } catch (...) {
    context.word_token_ = nullptr;
    // A failure while an exception travels to its handler ends the run, as does one of a
    // continued word that has left the continuing state.
    if (context.ErrorFlag() || (continued && context.state_ != csContinuing)) throw;
    RaiseFailure(context, source_token);
  }
  context.word_token_ = nullptr;
}

void TSLInterpreter::ContinueSuspended(TSLContextImplementation& context, TFreeHold& hold) {
  const TRef<TSLTokenizer> top = context.TopTokenizer();
  if (top && top->CallState() != 0) {
    RunWord(context, *top, hold);
    if (context.state_ != csContinuing) return;
    context.state_ = csRunning;
    // A word that asks to run once more without waiting runs at the next step.
    if (top.Get() == context.TopTokenizer() && top->CallState() != 0) return;
  }
  context.state_ = csRunning;
  context.ClearCurrentToken();
}

void TSLInterpreter::RaiseFailure(TSLContextImplementation& context, TSLObject* source_token) {
  const TFailure failure = CurrentFailure();
  context.SetErrorFlag();
  context.SetErrorToken(source_token);
  if (failure.exceeds_limit) {
    RaiseMessageNow(context, failure.message);
  } else {
    RaiseScriptError(context, failure.message);
  }
}

void TSLInterpreter::RaiseStepFailure(TSLContextImplementation& context) {
  TFailure failure = CurrentFailure();
  // An exception on its way to its handler already knows where it arose.
  if (context.ErrorFlag()) {
    if (failure.refusal) throw EScriptRefusal(std::move(failure.message));
    throw Exception(std::move(failure.message));
  }
  // Anything else arose at the token being taken, or, while a procedure binds its parameters or
  // returns its results, at the call: the tokens taken on the way are all run by words, whose
  // failures are raised in RunWord.
  context.SetErrorFlag();
  context.SetErrorToken(context.LatestSourceToken());
  if (!failure.exceeds_limit) throw Exception(std::move(failure.message));
  RaiseMessageNow(context, failure.message);
}

TSLInterpreter::TPinOnReturn::~TPinOnReturn() {
  TSLTokenizer* top = context_.TopTokenizer();
  if (!top || !top->CurrentObject()) return;
  // Only the token fetched last is known to be alive; one that a tokenizer below kept from
  // before its calls is never run again, and goes.
  if (top == context_.fetched_by_) {
    top->Pin();
  } else if (top->CallState() == 0) {
    top->ClearToken();
  }
}

bool TSLInterpreter::AtBreakpoint(TSLContextImplementation& context) {
  TSLObject* token = context.CurrentSourceToken();
  if (!Is<TSLIdent>(token)) return false;
  const TDbgInfo* info = token->DebugInfo();
  if (!info || !info->GetBreakpoint()) return false;
  trace_hook_(context, token);
  return true;
}

void TSLInterpreter::Trace(TSLContextImplementation& context) {
  if (!trace_hook_ || !context.DebugMode()) return;
  TSLObject* token = context.CurrentSourceToken();
  if (!token) return;
  const bool traced = Is<TSLIdent>(token) || Is<TSLString>(token) || Is<TSLNumber>(token);
  trace_hook_(context, traced ? token : nullptr);
}

}  // namespace tav
