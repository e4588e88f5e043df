// Fuzz target: any bytes as a language table. The load keeps what it read before a failure;
// every text of every key and language is then looked up and formatted as a pattern with a text,
// an integer and a real, which either gives a text or refuses with the key named.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/language/language_manager.h"
#include "runtime/exception.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLanguageManager manager;
  manager.LoadFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  const std::vector<TFormatArgument> arguments{"text", int64_t{-12}, 2.5};
  for (int i = 0; i < manager.GetCount(); ++i) {
    const TLanguageObj& object = manager.GetObject(i);
    Check(manager.Find(object.Key()) != nullptr);
    for (int j = 0; j < object.Count(); ++j) {
      const std::string& language = object.Item(j).Language;
      manager.GetText(object.Key(), language);
      try {
        manager.GetFormattedText(object.Key(), arguments, language);
      } catch (const Exception& e) {
        Check(e.Message().find("'" + object.Key() + "'") != std::string::npos);
      }
    }
  }
  return 0;
}
