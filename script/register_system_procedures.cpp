/*
 * Fills a dictionary with the built-in procedures of the script language and its two boolean
 * constants. Each procedure is a class from one of the included headers, and the string beside it
 * is the name it gets in the dictionary. A new built-in needs its class, its header and one line
 * here, placed with care because the order is visible to scripts.
 */
#include "script/register_system_procedures.h"

#include "script/sl_arithmetic_procedures.h"
#include "script/sl_boolean.h"
#include "script/sl_collection_procedures.h"
#include "script/sl_compare.h"
#include "script/sl_control_procedures.h"
#include "script/sl_conversion_procedures.h"
#include "script/sl_dictionary.h"
#include "script/sl_exception_procedures.h"
#include "script/sl_logic_procedures.h"
#include "script/sl_object_handles.h"
#include "script/sl_real_procedures.h"
#include "script/sl_stack_procedures.h"

namespace tav {

namespace {
template <class TProcedure>
void Register(TSLDictionary& dictionary, const char* name) {
  // MakeRef passes no arguments, so a procedure class must be constructible without any. The
  // temporary reference lives until AddObject has returned; after that the dictionary keeps the
  // object alive.
  dictionary.AddObject(name, MakeRef<TProcedure>().Get());
}
}  // namespace

// A repeated name raises AddObject's error, so the dictionary must not hold any of these names
// beforehand, and no name may be listed twice.
void RegisterSystemProcedures(TSLDictionary& dictionary) {
  // In their fixed order, which "forall" over the dictionary shows.
  Register<TSLAbortProcedure>(dictionary, "abort");
  Register<TSLAbsProcedure>(dictionary, "abs");
  Register<TSLAddProcedure>(dictionary, "add");
  Register<TSLAndProcedure>(dictionary, "and");
  Register<TSLAssignProcedure>(dictionary, "assign");
  Register<TSLAtanProcedure>(dictionary, "atan");
  Register<TSLCaseProcedure>(dictionary, "case");
  Register<TSLCeilProcedure>(dictionary, "ceil");
  Register<TSLChkiProcedure>(dictionary, "chki");
  Register<TSLChkrProcedure>(dictionary, "chkr");
  Register<TSLChrProcedure>(dictionary, "chr");
  Register<TSLCosProcedure>(dictionary, "cos");
  Register<TSLCountProcedure>(dictionary, "count");
  Register<TSLCviProcedure>(dictionary, "cvi");
  Register<TSLCvnProcedure>(dictionary, "cvn");
  // Five names begin with "cvr" and differ only in their endings. The compiler does not check a
  // string against its class, so a swapped pair would build and bind the wrong procedure.
  Register<TSLCvrProcedure>(dictionary, "cvr");
  Register<TSLCvriProcedure>(dictionary, "cvri");
  Register<TSLCvrliProcedure>(dictionary, "cvrli");
  Register<TSLCvrlsProcedure>(dictionary, "cvrls");
  Register<TSLCvrsProcedure>(dictionary, "cvrs");
  Register<TSLCvsProcedure>(dictionary, "cvs");
  Register<TSLDelProcedure>(dictionary, "del");
  Register<TSLDivProcedure>(dictionary, "div");
  Register<TSLDupProcedure>(dictionary, "dup");
  Register<TSLEqProcedure>(dictionary, "eq");
  Register<TSLExchProcedure>(dictionary, "exch");
  Register<TSLExecProcedure>(dictionary, "exec");
  Register<TSLExitBlockProcedure>(dictionary, "exitblock");
  Register<TSLExitLoopProcedure>(dictionary, "exitloop");
  Register<TSLExitProcProcedure>(dictionary, "exitproc");
  Register<TSLExpProcedure>(dictionary, "exp");
  Register<TSLFloorProcedure>(dictionary, "floor");
  Register<TSLForProcedure>(dictionary, "for");
  Register<TSLForallProcedure>(dictionary, "forall");
  Register<TSLGeProcedure>(dictionary, "ge");
  Register<TSLGetProcedure>(dictionary, "get");
  // The string need not follow the class name: it is shortened here, and only the string goes into
  // the dictionary.
  Register<TSLGetRecordTypeProcedure>(dictionary, "getrectype");
  Register<TSLGtProcedure>(dictionary, "gt");
  Register<TSLIdivProcedure>(dictionary, "idiv");
  Register<TSLIfProcedure>(dictionary, "if");
  Register<TSLIfElseProcedure>(dictionary, "ifelse");
  Register<TSLIndexProcedure>(dictionary, "index");
  Register<TSLIntToObjProcedure>(dictionary, "inttoobj");
  Register<TSLLeProcedure>(dictionary, "le");
  Register<TSLLnProcedure>(dictionary, "ln");
  // "log2" stands before "log10", in numeric order. Sorting the list as text would swap them and
  // change what "forall" shows.
  Register<TSLLog2Procedure>(dictionary, "log2");
  Register<TSLLog10Procedure>(dictionary, "log10");
  Register<TSLLogxProcedure>(dictionary, "logx");
  Register<TSLLoopProcedure>(dictionary, "loop");
  Register<TSLLtProcedure>(dictionary, "lt");
  Register<TSLModProcedure>(dictionary, "mod");
  Register<TSLMulProcedure>(dictionary, "mul");
  Register<TSLNeProcedure>(dictionary, "ne");
  Register<TSLNegProcedure>(dictionary, "neg");
  Register<TSLNotProcedure>(dictionary, "not");
  Register<TSLObjToIntProcedure>(dictionary, "objtoint");
  Register<TSLOrProcedure>(dictionary, "or");
  Register<TSLOrdProcedure>(dictionary, "ord");
  Register<TSLPopProcedure>(dictionary, "pop");
  Register<TSLPowerProcedure>(dictionary, "power");
  Register<TSLPutProcedure>(dictionary, "put");
  Register<TSLRaiseProcedure>(dictionary, "raise");
  // The names are all in lower case, even where the class name has capitals, as here.
  Register<TSLRaiseSEProcedure>(dictionary, "raisese");
  Register<TSLRepeatProcedure>(dictionary, "repeat");
  Register<TSLRoundProcedure>(dictionary, "round");
  Register<TSLShlProcedure>(dictionary, "shl");
  Register<TSLShrProcedure>(dictionary, "shr");
  Register<TSLSinProcedure>(dictionary, "sin");
  Register<TSLSqrtProcedure>(dictionary, "sqrt");
  Register<TSLSubProcedure>(dictionary, "sub");
  Register<TSLTestProcedure>(dictionary, "test");
  Register<TSLTruncProcedure>(dictionary, "trunc");
  Register<TSLTryExceptProcedure>(dictionary, "tryexcept");
  Register<TSLTryFinallyProcedure>(dictionary, "tryfinally");
  Register<TSLWaitProcedure>(dictionary, "wait");
  Register<TSLXorProcedure>(dictionary, "xor");
  // The constants are value objects, not procedures. Their constructor takes the value, which
  // Register cannot pass, so they are added directly. They come after "xor", outside the
  // alphabetical run, and "forall" therefore shows them behind the procedures.
  dictionary.AddObject("true", MakeRef<TSLBoolean>(true).Get());
  dictionary.AddObject("false", MakeRef<TSLBoolean>(false).Get());
}

}  // namespace tav
