// Fuzz target: any bytes as a number typed by the user. Each reader either refuses the text with
// a program exception or gives a value whose own text reads back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/exception.h"
#include "runtime/text/number_text.h"

namespace {

using namespace tav;

template <class TRead, class TCheck>
void ReadThenCheck(TRead read, TCheck check) {
  try {
    check(read());
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadThenCheck([&] { return StrToInt(text); },
                [](int32_t value) {
                  if (StrToInt(std::to_string(value)) != value) std::abort();
                });
  ReadThenCheck([&] { return StrToInt64(text); },
                [](int64_t value) {
                  if (StrToInt64(std::to_string(value)) != value) std::abort();
                });
  ReadThenCheck([&] { return StrToFloat(text); },
                [](double value) {
                  const std::string written = FloatToStr(value);
                  if (FloatToStr(StrToFloat(written)) != written) std::abort();
                });
  return 0;
}
