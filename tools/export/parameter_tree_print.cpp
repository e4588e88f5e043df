/*
 * Runs one job at a time on a device's parameters: printing, a values file or the HTML reference.
 * Start stores the job in state_ and asks the service's client for a turn; ClientTurn then runs it
 * through RunJob, sets state_ back to 0 and releases the client. The job reads the service
 * pointers taken by Start and the public fields as they are when the turn comes. Printing fills a
 * layout document line by line and hands it to the print context at the end.
 */
#include "tools/export/parameter_tree_print.h"

#include <memory>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/choice_member.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/units/unit_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device_manager.h"
#include "runtime/replace_text_file.h"
#include "tools/export/parameter_kind.h"
#include "tools/layout/context/pl_print_context.h"
#include "tools/layout/document/pl_document.h"
#include "ui/dialogs/shell_links.h"
#include "ui/graphics.h"

namespace tav {

namespace {

// Indexes into the document's fonts: PrintParameters has to add the plain font first and the bold
// one second.
constexpr int32_t kPlainFont = 0;
constexpr int32_t kBoldFont = 1;

// Sets the job's state back to idle however the job ends.
class TIdleOnExit {
 public:
  explicit TIdleOnExit(uint8_t& state) : state_(state) {}
  // Runs during the unwinding of an exception too, so a failed job does not make later calls of
  // Start return false.
  ~TIdleOnExit() { state_ = 0; }
  TIdleOnExit(const TIdleOnExit&) = delete;
  TIdleOnExit& operator=(const TIdleOnExit&) = delete;

 private:
  uint8_t& state_;
};

}  // namespace

TParameterTreePrint::TParameterTreePrint(TDeviceManager& devices, TPrinter* printer)
    : devices_(devices), printer_(printer) {
  client_.OnRequest = [this](TServiceClient&) { ClientTurn(); };
  client_.OnNotify = [this](TDeviceService*, TServiceClient&) { ClientNotify(); };
}

TParameterTreePrint::~TParameterTreePrint() = default;

bool TParameterTreePrint::Start(uint8_t mode) {
  mode_ = mode;
  if (state_ != 0) return false;
  auto* parameters = dynamic_cast<TParameterService*>(
      &devices_.GetDeviceService(DeviceName, "ParameterService"));
  if (!parameters) return false;
  parameters_ = parameters;
  // An earlier connection may belong to another device's service, so it ends before the new one
  // starts.
  client_.Disconnect();
  client_.Connect(parameters->Provider());
  variables_ = devices_.HasDeviceService(DeviceName, "VariableService")
                   ? dynamic_cast<TVariableService*>(
                         &devices_.GetDeviceService(DeviceName, "VariableService"))
                   : nullptr;
  switch (mode) {
    case pmPrint:
      // Printing is the one mode whose state differs from its number: pmPrint is 1, its state 2. A
      // mode unknown to the switch leaves 0, and the turn then only releases the client.
      state_ = 2;
      break;
    case pmExportChanged:
    case pmExportAll:
    case pmHtmlReference:
      state_ = mode;
      break;
    default:
      break;
  }
  client_.Request();
  return true;
}

void TParameterTreePrint::ClientTurn() {
  if (state_ != 0) {
    // The guard's scope ends before the release, so the state is already idle when the client is
    // released.
    TIdleOnExit idle(state_);
    RunJob();
  }
  client_.Release();
}

void TParameterTreePrint::RunJob() {
  switch (state_) {
    case 2:
      PrintParameters();
      break;
    case pmExportChanged:
    case pmExportAll: {
      // The text is complete before the file is touched, so a value that raises during the export
      // leaves the earlier file as it was.
      std::string text = ValuesFileHead();
      ExportParameterValues(*parameters_, state_ == pmExportAll ? emAll : emChanged, text);
      ReplaceTextFile(FileName, text);
      break;
    }
    case pmHtmlReference:
      ReplaceTextFile(FileName, HtmlReference(parameters_, variables_));
      ShowWrittenFile(FileName);
      break;
    default:
      break;
  }
}

void TParameterTreePrint::ClientNotify() {
  if (state_ == 2 || state_ == 3) client_.Continue();
}

bool TParameterTreePrint::Passes(const TParameter& node) const {
  return node.IsRelevant() && node.CanRead(ReadMask);
}

void TParameterTreePrint::PrintParameters() {
  auto context = printer_ ? std::make_unique<TPLPrintContext>(*printer_)
                          : std::make_unique<TPLPrintContext>();
  context->SetupPrinter(100);
  context->BeginPrint();
  const TRef<TPLDocument> document = MakeRef<TPLDocument>();
  document->PageWidth = context->PageWidth();
  document->PageHeight = context->PageHeight();
  document->LeftMargin = 2000;
  document->RightMargin = 1000;
  document->TopMargin = 1500;
  document->BottomMargin = 1500;
  document->HeaderGap = 500;
  document->FooterGap = 500;
  document->TabWidth = 400;
  document->AddFont("Arial", 300, 0);
  document->AddFont("Arial", 300, fsBold);
  document->AddPen(0);
  document->AddPen(25);
  TPLTextBox& header = document->Header();
  header.FontIndex = kPlainFont;
  header.AddText("Parameter Configuration");
  header.GetBorder().BottomSpace = 50;
  header.GetBorder().BottomPen = 1;
  TPLBorder& footer = document->Footer().GetBorder();
  footer.TopSpace = 50;
  footer.TopPen = 1;
  parameters_->Root().Iterate(IncludeRoot, [&](TParameter& node, bool&) {
    PrintParameterLine(node, *document);
  });
  // The context aborts the job it leaves open when the layout or a page fails.
  context->SetDocument(document.Get());
  context->FinishPrint();
}

void TParameterTreePrint::PrintParameterLine(const TParameter& node,
                                             TPLDocument& document) const {
  if (!Passes(node)) return;
  if (node.AsChoiceChild()) return;  // its directory shows the selection
  const TParameterKind kind = KindOf(node);
  TPLFlowBox& body = document.GetBody();
  body.AddTabs(node.Level());
  const bool choice = kind == pkEnumDir || kind == pkRadioDir || kind == pkBitRadioDir;
  // A directory that is no choice shows its bold caption alone.
  if (choice || node.AsDirectory()) {
    body.FontIndex = kBoldFont;
    body.AddWord(node.Caption());
    if (choice) {
      // The bit radio directory keeps "not valid" bold; the 8-bit enumeration all its words.
      const bool enum8 = kind == pkEnumDir && TChoiceView(node).Member().width == 1;
      const bool plain = !enum8 && (kind != pkBitRadioDir || node.IsValid());
      if (plain) body.FontIndex = kPlainFont;
      // Validity comes first because Selected raises for a value that is not valid; a valid value
      // that no child holds gives "not assigned".
      if (!node.IsValid()) {
        body.AddWord("not valid");
      } else if (const TParameter* selected = TChoiceView(node).Selected()) {
        body.AddWord(selected->GetChildValueText(node.GetDisplayMode()));
      } else {
        body.AddWord("not assigned");
      }
    }
  } else {
    body.FontIndex = kPlainFont;
    // The cut counts the colon: a caption of 64 characters or more loses it.
    body.AddWord((node.Caption() + ":").substr(0, 64));
    if (node.IsValid()) {
      const TParameterValueText value = node.GetValueText(CurrentUnitSystem(), node.GetDisplayMode());
      body.AddWord(value.Value);
      body.AddWord(value.Unit);
    } else {
      body.AddWord("not valid");
    }
  }
  body.AddBreak();
}

}  // namespace tav
