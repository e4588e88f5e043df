#pragma once

#include <cstdint>
#include <functional>

#include "runtime/tasks/kx_clock.h"
#include "script/values/sl_object.h"

namespace tav {

class TFreeHold;
class TSLContext;
class TSLContextImplementation;
class TSLTokenizer;

// Makes contexts run, shared by all of them: one token per step, in slices of 10 ms, one step
// at a time, or one step at a time without descending into the procedures and blocks a step
// calls. It halts contexts in debug mode at breakpoints and reports their steps to a hook, and
// turns failures of native words into script exceptions that the script can handle.
class TSLInterpreter final : public TSLObject {
 public:
  // Called with the context being debugged and a token (nullptr for one without a position);
  // installed by the debugger side. Only contexts in debug mode are traced and halt at
  // breakpoints: the decoded elements that carry the flags may be shared with other runs.
  using TTraceHook = std::function<void(TSLContextImplementation& context, TSLObject* token)>;

  static constexpr int64_t kDefaultTimeSliceMs = 10;
  // The clock is read after this many steps, so that reading it costs next to nothing.
  static constexpr int32_t kStepsPerClockRead = 256;

  // Each returns true when the script has finished. A context that is idle, finished or
  // waiting is refused.
  bool Run(TSLContext& context);
  bool StepInto(TSLContext& context);
  bool StepOver(TSLContext& context);

  void SetTraceHook(TTraceHook hook) { trace_hook_ = std::move(hook); }
  // How long Run and StepOver keep running a script before they return; 0 ends each slice at
  // the first reading of the clock, after kStepsPerClockRead steps.
  int64_t TimeSliceMs() const { return time_slice_ms_; }
  void SetTimeSliceMs(int64_t milliseconds) { time_slice_ms_ = milliseconds; }
  // The milliseconds slices are measured by: the monotonic clock unless a test sets its own.
  using TClock = std::function<int64_t()>;
  void SetClock(TClock clock) { clock_ = std::move(clock); }

 private:
  enum TMode : uint8_t { mRun, mSingleStep, mStepOver };

  // Pins the token the script goes on with when the interpreter returns, as the tokens are
  // taken as plain pointers while it runs.
  class TPinOnReturn {
   public:
    explicit TPinOnReturn(TSLContextImplementation& context) : context_(context) {}
    ~TPinOnReturn();
    TPinOnReturn(const TPinOnReturn&) = delete;
    TPinOnReturn& operator=(const TPinOnReturn&) = delete;

   private:
    TSLContextImplementation& context_;
  };

  // Runs a slice of steps; a limit that a step exceeds outside a word is raised as a script
  // exception there, and the slice goes on.
  bool Interpret(TSLContextImplementation& context, TMode mode);
  // Runs steps, from start on the clock, which it reads first after steps_to_clock_read steps,
  // until the mode, the state or the slice says to return, and pins the token the script goes
  // on with. Kept apart from the failure handling of Interpret, so that the loop keeps its
  // values in registers.
  [[gnu::noinline]] bool RunSlice(TSLContextImplementation& context, TMode mode, int64_t start,
                                  int32_t steps_to_clock_read, TFreeHold& hold);
  // Whether a step may run the tokens it meets after its own before it returns: in a plain
  // run only; a watched one stops at every token.
  static constexpr bool kRunsOnTheWay = true;
  static constexpr bool kOneAtATime = false;
  // What RunOnTheWay did with a token.
  enum TOnTheWay : uint8_t { owNotRun, owPushed, owRanWord };

  // Runs the token that top, the top tokenizer, fetched in the previous step, then fetches the
  // next one; returns the tokenizer that holds it, nullptr at the end of the script. Step,
  // Fetch, RunOnTheWay and RunWord are inline, defined beside the run loop only: they run at
  // every token.
  template <bool kOnTheWay>
  inline TSLTokenizer* Step(TSLContextImplementation& context, TSLTokenizer* top,
                            TFreeHold& hold, int32_t& steps_to_clock_read);
  // Makes top deliver the next token, with an executable name resolved, dropping the
  // tokenizers that have none left; returns the tokenizer that delivered it, nullptr at the
  // end of the script. On the way, while more than one step is left before the clock is read,
  // it pushes the values and runs the words it meets that cannot fail before they run, each
  // counted as a step, and returns the first token it prepares instead.
  template <bool kOnTheWay>
  inline TSLTokenizer* Fetch(TSLContextImplementation& context, TSLTokenizer* top,
                             TFreeHold& hold, int32_t& steps_to_clock_read);
  // Pushes token, a value, or what a name stands for, or runs the word it stands for, where
  // that cannot fail before the word runs: a push that needs no growth, a name whose look-up
  // is kept. Anything else is left to be prepared.
  inline TOnTheWay RunOnTheWay(TSLContextImplementation& context, TSLTokenizer& tokenizer,
                               TSLObject* token, TFreeHold& hold);
  // Looks up the name, an executable TSLIdent that the tokenizer just delivered, in the
  // dictionaries; the tokenizer takes it as its current token first, so that a name not found
  // raises at the name. Out of line: their kept look-ups serve most names.
  [[gnu::noinline]] static TSLObject* LookupAfresh(TSLContextImplementation& context,
                                                   TSLTokenizer& tokenizer, TSLObject* name);
  // Runs the word the tokenizer delivered, anew or continued; its failure becomes a script
  // exception.
  [[gnu::always_inline]] inline void RunWord(TSLContextImplementation& context,
                                             TSLTokenizer& tokenizer, TFreeHold& hold);
  // Runs a continued word again when it asks for that.
  void ContinueSuspended(TSLContextImplementation& context, TFreeHold& hold);
  // Turns the failure of a native word, now being handled, into a script exception raised at
  // the word: an exceeded limit at once, any other through "raisese".
  static void RaiseFailure(TSLContextImplementation& context, TSLObject* source_token);
  // For the failure now being handled that left a step outside a word: an exceeded limit while
  // no error is in progress becomes a script exception raised at once; anything else ends the
  // run as an Exception. Unless an exception is already on its way to its handler, either is
  // marked as arisen at the token being taken.
  static void RaiseStepFailure(TSLContextImplementation& context);
  // Calls the hook, which must be installed, when the next token carries a breakpoint.
  bool AtBreakpoint(TSLContextImplementation& context);
  void Trace(TSLContextImplementation& context);

  TTraceHook trace_hook_;
  int64_t time_slice_ms_ = kDefaultTimeSliceMs;
  TClock clock_ = KxGetMilliseconds;
};

}  // namespace tav
