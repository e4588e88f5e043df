/*
 * Sorts the exception in progress into a message and flags by throwing it again. Outside a catch
 * block that rethrow would end the program.
 */
#include "script/interpreter/current_failure.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "script/interpreter/raise_exception.h"
#include "script/values/script_limits.h"

namespace tav {

TFailure CurrentFailure() {
  try {
    throw;
  } catch (const EScriptRefusal& failure) {
    return {failure.Message(), false, true};
  } catch (const TLimitExceeded& failure) {
    // This and the memory cases must precede std::exception, which would catch bad_alloc and
    // length_error without marking a limit.
    return {failure.Message(), true};
  } catch (const std::bad_alloc&) {
    return {"out of memory", true};
  } catch (const std::length_error&) {  // a string or vector asked for more than it can hold
    return {"out of memory", true};
  } catch (const std::exception& failure) {
    return {failure.what(), false};
  } catch (...) {
    return {"unknown failure", false};
  }
}

}  // namespace tav
