#include "tests/slfmt/break_cycles.h"

#include "script/composites/reachable_composites.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav::test {

void BreakCycles(TSLObject* value) {
  std::vector<TRef<TSLComposite>> composites;
  for (TSLComposite* composite : ReachableComposites(value)) composites.emplace_back(composite);
  for (const TRef<TSLComposite>& composite : composites) {
    if (Is<TSLArray>(composite.Get())) static_cast<TSLArray*>(composite.Get())->Clear();
    if (Is<TSLDictionary>(composite.Get())) static_cast<TSLDictionary*>(composite.Get())->Clear();
  }
}

}  // namespace tav::test
