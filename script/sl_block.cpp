/*
 * Lets code that holds only a composite make a new block.
 */
#include "script/sl_block.h"

namespace tav {

TRef<TSLComposite> TSLBlock::CreateInstance() const { return MakeRef<TSLBlock>(); }

}  // namespace tav
