/*
 * Turns script calls into a laid-out document and its print job. CreateDoc shows the print dialog
 * and, once it is confirmed, builds the print context and the document that the other methods rely
 * on. Text, breaks, tabs, font choice and alignment go through SectionBox to the header, body or
 * footer that section_ selects, while RequireDocument raises for calls that need a document and
 * find none. BeginPrint and then FinishPrint or AbortPrint drive the job on the context, and
 * DestroyDoc drops both objects.
 */
#include "scripting/printing/print_script_object.h"

#include <array>
#include <limits>
#include <string>

#include "runtime/exception.h"
#include "script/native/context_interface_implementation.h"
#include "script/values/script_limits.h"
#include "scripting/native/script_arguments.h"
#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/graphics.h"

namespace tav {

namespace {

using TObject = TPrintScriptObject;

// The size is written out: a further entry without raising it does not compile, while a number too
// high leaves empty entries at the end.
constexpr std::array<TScriptMethod<TObject>, 14> kMethods = {{
    {"CreateDoc", &TObject::CreateDoc},
    {"DestroyDoc", &TObject::DestroyDoc},
    {"BeginPrint", &TObject::BeginPrint},
    {"AbortPrint", &TObject::AbortPrint},
    {"FinishPrint", &TObject::FinishPrint},
    {"AddText", &TObject::AddText},
    {"AddWord", &TObject::AddWord},
    {"AddBreak", &TObject::AddBreak},
    {"SetFont", &TObject::SetFont},
    {"CreateFont", &TObject::CreateFont},
    {"ClearFont", &TObject::ClearFont},
    {"SetSection", &TObject::SetSection},
    {"SetHorzAlign", &TObject::SetHorzAlign},
    {"AddTabs", &TObject::AddTabs},
}};

// The printer is set up with this many units to the millimetre, and the lengths below count in
// them: the margin of 1000 is 10 mm, the gap 5 mm and a tab 4 mm.
constexpr int32_t kUnitsPerMillimetre = 100;
constexpr int32_t kMargin = 1000;
constexpr int32_t kSectionGap = 500;
constexpr int32_t kTabWidth = 400;

// Integers come as 64-bit script values and are kept in 32 bits: one that a cut would turn into
// another is refused.
int32_t PopInt32Checked(TContextInterfaceImplementation& context, const char* method) {
  return static_cast<int32_t>(PopInRange(context, (std::string("PrintService.") + method).c_str(),
                                         std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max()));
}

}  // namespace

TPrintScriptObject::TPrintScriptObject(const TScriptSystemSource&) {}

// A job still open goes with its context, which aborts it.
TPrintScriptObject::~TPrintScriptObject() = default;

std::span<const TScriptMethod<TObject>> TPrintScriptObject::Methods() { return kMethods; }

TPLDocument& TPrintScriptObject::RequireDocument(const char* method) const {
  if (!document_) throw Exception(std::string("PrintService.") + method + ": no document");
  return *document_;
}

TPLTextBox& TPrintScriptObject::SectionBox(const char* method) const {
  TPLDocument& document = RequireDocument(method);
  if (section_ == 0) return document.Header();
  if (section_ == 2) return document.Footer();
  return document.GetBody();
}

// A second call while a document exists pushes true, as the document is ready.
void TPrintScriptObject::CreateDoc(TContextInterfaceImplementation& context) {
  if (document_) {
    context.PushBoolean(true);
    return;
  }
  TPrintDialog dialog(nullptr);
  if (!dialog.Execute()) {
    // Where no one can answer, nobody cancelled: the script must not go on as if they had.
    if (!RequireApplication().Dialogs().Answerable()) {
      throw Exception(std::string(kPrintDialogNotShown) + ": nothing is printed");
    }
    context.PushBoolean(false);
    return;
  }
  // Both objects are built in locals and stored only at the end, so an exception from the printer
  // set-up or the layout leaves this object without a document, and CreateDoc can be called again.
  auto print_context = std::make_unique<TPLPrintContext>();
  print_context->SetupPrinter(kUnitsPerMillimetre);
  auto document = MakeRef<TPLDocument>();
  print_context->SetDocument(document.Get());
  document->PageWidth = print_context->PageWidth();
  document->PageHeight = print_context->PageHeight();
  print_context->Layout();
  document->LeftMargin = document->RightMargin = kMargin;
  document->TopMargin = document->BottomMargin = kMargin;
  document->HeaderGap = document->FooterGap = kSectionGap;
  document->TabWidth = kTabWidth;
  context_ = std::move(print_context);
  document_ = document;
  // A new document starts in its body, whatever section was set for the one before.
  section_ = 1;
  context.PushBoolean(true);
}

void TPrintScriptObject::DestroyDoc(TContextInterfaceImplementation&) {
  context_.reset();
  document_ = nullptr;
  section_ = 0;
}

void TPrintScriptObject::BeginPrint(TContextInterfaceImplementation&) {
  RequireDocument("BeginPrint");
  // context_ needs no check of its own, as it exists whenever document_ does.
  context_->BeginPrint();
}

void TPrintScriptObject::AbortPrint(TContextInterfaceImplementation&) {
  if (context_) context_->AbortPrint();
}

// A failure has aborted the job before it reaches the script, so that a later "BeginPrint" works.
void TPrintScriptObject::FinishPrint(TContextInterfaceImplementation&) {
  if (context_) context_->FinishPrint();
}

void TPrintScriptObject::AddText(TContextInterfaceImplementation& context) {
  const std::string text = context.PopString();
  SectionBox("AddText").AddText(text);
}

void TPrintScriptObject::AddWord(TContextInterfaceImplementation& context) {
  const std::string text = context.PopString();
  SectionBox("AddWord").AddWord(text);
}

void TPrintScriptObject::AddBreak(TContextInterfaceImplementation&) {
  SectionBox("AddBreak").AddBreak();
}

void TPrintScriptObject::SetFont(TContextInterfaceImplementation& context) {
  const int32_t index = PopInt32Checked(context, "SetFont");
  SectionBox("SetFont").FontIndex = index;
}

void TPrintScriptObject::CreateFont(TContextInterfaceImplementation& context) {
  // Arguments come off in reverse, flags first, then size and name; another order would read the
  // wrong values.
  const int32_t flags = PopInt32Checked(context, "CreateFont");
  const int32_t size = PopInt32Checked(context, "CreateFont");
  const std::string name = context.PopString();
  uint8_t style = 0;
  // Each style has a hex digit of its own: 0x101 (257) gives bold and underline, 0x010 (16) italic
  // alone.
  if ((flags & 0x001) != 0) style |= fsBold;
  if ((flags & 0x010) != 0) style |= fsItalic;
  if ((flags & 0x100) != 0) style |= fsUnderline;
  context.PushInteger(RequireDocument("CreateFont").AddFont(name, size, style));
}

void TPrintScriptObject::ClearFont(TContextInterfaceImplementation&) {
  TPLDocument& document = RequireDocument("ClearFont");
  // One call removes one font, the first; clearing several takes as many calls.
  if (document.FontCount() > 0) document.DeleteFirstFont();
}

void TPrintScriptObject::SetSection(TContextInterfaceImplementation& context) {
  const int32_t section = PopInt32Checked(context, "SetSection");
  RequireDocument("SetSection");
  // Compared before the cut to 8 bits: 256 selects the body, where a plain cast would make it 0,
  // the header.
  section_ = section == 0 || section == 2 ? static_cast<uint8_t>(section) : 1;
}

void TPrintScriptObject::SetHorzAlign(TContextInterfaceImplementation& context) {
  const int32_t alignment = PopInt32Checked(context, "SetHorzAlign");
  SectionBox("SetHorzAlign").Alignment =
      alignment == 1 || alignment == 2 ? static_cast<uint8_t>(alignment) : 0;
}

// A box grows by the count, so it is held to the size of the script's own collections.
void TPrintScriptObject::AddTabs(TContextInterfaceImplementation& context) {
  const int32_t count = PopInt32Checked(context, "AddTabs");
  TPLTextBox& box = SectionBox("AddTabs");
  // Subtracting keeps a large count from overflowing a sum: with a limit of 1000 and 990 elements,
  // 10 tabs pass and 11 raise before the box changes.
  if (count > ScriptLimits().collection_count - box.Elements().Count()) RaiseOutOfMemory();
  box.AddTabs(count);
}

}  // namespace tav
