/*
 * Builds a ready decoder for script text from a new TSLStreamDecoder and new instances of the
 * scanners and composite classes, so two calls share none of these objects. The number, name,
 * composite, boolean, reference and comment scanners have start characters that do not overlap, so
 * among them the first character of a token settles which one takes it.
 */
#include "script/text/script_text_decoder.h"

#include "script/composites/sl_array.h"
#include "script/composites/sl_block.h"
#include "script/text/sl_boolean_scanner.h"
#include "script/text/sl_comment_scanner.h"
#include "script/text/sl_composite_scanner.h"
#include "script/composites/sl_dictionary.h"
#include "script/text/sl_ident_scanner.h"
#include "script/text/sl_number_scanner.h"
#include "script/text/sl_pointer_scanner.h"
#include "script/composites/sl_procedure.h"
#include "script/composites/sl_record.h"
#include "script/composites/sl_stack.h"
#include "script/text/sl_string_scanner.h"
#include "script/text/sl_whitespace_scanner.h"

namespace tav {

TRef<TSLStreamDecoder> CreateScriptTextDecoder() {
  auto decoder = MakeRef<TSLStreamDecoder>();
  // The TRef made in each of these calls is a temporary that ends with its statement, so the
  // decoder must hold a reference of its own by then.
  decoder->AddScanner(MakeRef<TSLWhitespaceScanner>().Get());
  decoder->AddScanner(MakeRef<TSLNumberScanner>().Get());
  decoder->AddScanner(MakeRef<TSLStringScanner>().Get());
  decoder->AddScanner(MakeRef<TSLIdentScanner>().Get());
  decoder->AddScanner(MakeRef<TSLCompositeScanner>().Get());
  decoder->AddScanner(MakeRef<TSLBooleanScanner>().Get());
  decoder->AddScanner(MakeRef<TSLPointerScanner>().Get());
  decoder->AddScanner(MakeRef<TSLCommentScanner>().Get());
  decoder->RegisterComposite(MakeRef<TSLArray>().Get());
  decoder->RegisterComposite(MakeRef<TSLBlock>().Get());
  decoder->RegisterComposite(MakeRef<TSLProcedure>().Get());
  decoder->RegisterComposite(MakeRef<TSLDictionary>().Get());
  decoder->RegisterComposite(MakeRef<TSLStack>().Get());
  decoder->RegisterComposite(MakeRef<TSLRecord>().Get());
  return decoder;
}

}  // namespace tav
