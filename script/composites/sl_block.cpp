/*
 * Makes empty blocks and runs a block by handing it to the context.
 */
#include "script/composites/sl_block.h"

#include "script/interpreter/sl_context.h"

namespace tav {

TRef<TSLComposite> TSLBlock::CreateInstance() const { return MakeRef<TSLBlock>(); }

void TSLBlock::Execute(TSLContext& context) { context.CallBlock(this); }

}  // namespace tav
