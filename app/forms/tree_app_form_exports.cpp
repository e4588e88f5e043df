// The exports of a drive's parameter tree from the device tree window: the parameter values and
// the UPID list as files for other tools, and the printout; the raw data adds the chosen curves
// and the command table.
#include <exception>
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "curves/data/curve_image.h"
#include "curves/service/curve_service.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "drive/command_table/command_table_service.h"
#include "runtime/replace_text_file.h"
#include "script/paths/program_path.h"
#include "tools/export/parameter_tree_print.h"
#include "tools/export/raw_data_check_form.h"
#include "ui/application.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/printing/printer.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

// The key that UpidListAvailable passes to GetParameter.
constexpr int32_t kUpidListSwitch = 1377;

// The file the user chooses to save, as a Linux path; empty on Cancel.
std::string ChooseFile(const char* filter, const char* extension) {
  // ExportConfiguration uses this dialog too. InitialDir is not set here, so it keeps the folder
  // from the last command that set it.
  TSaveDialog& dialog = *MainForm->SaveDialog;
  dialog.SetFileName("");
  dialog.Filter = filter;
  dialog.DefaultExt = extension;
  dialog.OverwritePrompt = true;
  return dialog.Execute() ? LinuxPath(dialog.FileName()) : "";
}

void ShowError(const std::exception& error) { MessageDlg(error.what(), mtError, mbOK); }

// The text blocks of the chosen curves: the help curves, then the download curves, each list in
// its order.
std::string ChosenCurves(const TCurveService& curves, const TRawDataCheckForm& selection) {
  // Form and service are asked with the same index, so the curve lists must not change between the
  // form's Init and these loops.
  std::string blocks;
  for (int32_t i = 0; i < curves.GetHelpCurveCount(); ++i) {
    if (selection.IsHelpCurveSelected(i)) blocks += CurveTextBlock(*curves.GetHelpCurve(i));
  }
  for (int32_t i = 0; i < curves.GetDownloadCurveCount(); ++i) {
    if (selection.IsDownloadCurveSelected(i)) {
      blocks += CurveTextBlock(*curves.GetDownloadCurve(i));
    }
  }
  return blocks;
}

}  // namespace

// The pointer cast turns a service of another type into null, so callers test one result for both
// cases.
TParameterService* TTreeAppForm::ParameterService() const {
  return dynamic_cast<TParameterService*>(Service("ParameterService"));
}

uint8_t TTreeAppForm::ParameterReadMask() const {
  const TDevice* device = CurrentDevice();
  if (!device) return 0;
  // The mask of the user level wins unless it is 0; then the user's name decides, compared in
  // capitals. "Service" becomes "SERVICE" and gives 0x0C, while an unknown name gives 0x01.
  if (const uint8_t mask = ParameterUserMask(device->GetUserLevel())) return mask;
  const std::string user = UpperCase(device->GetDeviceVar("UserName"));
  return user == "DEVELOPER" ? 0x30 : user == "SERVICE" ? 0x0C : user == "USER" ? 0x03 : 0x01;
}

// The print object belongs to the main form and serves several commands, so the common fields are
// set afresh for each of them. FileName and ReadMask are left to the caller.
TParameterTreePrint& TTreeAppForm::PrepareTreePrint(const TParameterService& parameters) const {
  TParameterTreePrint& print = MainForm->ParameterTreePrint();
  print.DeviceName = parameters.Device().Name();
  print.IncludeRoot = false;
  return print;
}

bool TTreeAppForm::UpidListAvailable() const {
  const TParameterService* parameters = ParameterService();
  const TParameter* upid_list = parameters ? parameters->GetParameter(kUpidListSwitch) : nullptr;
  // The raw value of a parameter that is not valid says nothing, so validity is tested before the
  // value is used. Guests are refused whatever the value.
  if (!upid_list || !upid_list->IsValid() || UserLevel() == kGuestLevel) return false;
  // The low byte alone decides: a raw value of 0x0111 gives 17 and passes, 0x0112 gives 18 and is
  // refused.
  const int64_t mode = upid_list->GetRawValue() & 0xFF;
  return mode == 16 || mode == 17;
}

void TTreeAppForm::SaveParameterValues(bool all) {
  TParameterService* parameters = ParameterService();
  if (!parameters) return;
  const std::string file = ChooseFile("Parameters (*.pvl)|*.pvl", "pvl");
  if (file.empty()) return;
  try {
    TParameterTreePrint& print = PrepareTreePrint(*parameters);
    print.FileName = file;
    print.Start(all ? TParameterTreePrint::pmExportAll : TParameterTreePrint::pmExportChanged);
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void TTreeAppForm::ExportRawData() {
  TParameterService* parameters = ParameterService();
  const auto* curves = dynamic_cast<const TCurveService*>(Service("CurveService"));
  const auto* command_table =
      dynamic_cast<const TCommandTableService*>(Service("CommandTableService"));
  TRawDataCheckForm& selection = *ProgramForms.RawDataCheckForm;
  // Each of the three pointers may be null, which is why the parts below test the pointer as well
  // as the user's choice.
  selection.Init(parameters, curves, command_table);
  if (selection.ShowModal() != mrOk || !selection.IsExportSelected()) return;
  const std::string file = ChooseFile("Raw Data File (*.pvl)|*.pvl", "pvl");
  if (file.empty()) return;
  try {
    // The text is put together in memory first. If collecting the values or curves throws, the
    // chosen file has not been touched yet.
    std::string text = TParameterTreePrint::ValuesFileHead();
    if (parameters && selection.IsParametersSelected()) {
      PrepareTreePrint(*parameters)
          .ExportParameterValues(*parameters,
                                 selection.IsAllParametersSelected()
                                     ? TParameterTreePrint::emAll
                                     : TParameterTreePrint::emChanged,
                                 text);
    }
    if (curves && selection.IsCurvesSelected()) text += ChosenCurves(*curves, selection);
    ReplaceTextFile(file, text);
    // The command table gets the name of the file and not the text, so its export has to wait
    // until ReplaceTextFile has put the file in place.
    if (command_table && selection.IsCommandTableSelected()) command_table->ExportText(file);
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void TTreeAppForm::CreateUpidListFile() {
  TParameterService* parameters = ParameterService();
  if (!parameters) return;
  const std::string file = ChooseFile("UPID List (*.csv)|*.csv", "csv");
  if (file.empty()) return;
  try {
    // As with the raw data, the whole list is built before the file is replaced, so an exception
    // on the way leaves an existing file as it was.
    std::string text = TParameterTreePrint::UpidListHead();
    PrepareTreePrint(*parameters).ExportUpidList(*parameters, text);
    ReplaceTextFile(file, text);
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void TTreeAppForm::PrintParameters() {
  TParameterService* parameters = ParameterService();
  const TDevice* device = CurrentDevice();
  if (!parameters || !device) return;
  TPrintDialog& dialog = *MainForm->PrintDialog;
  dialog.AllowPrintToFile = true;
  if (!dialog.Execute()) return;
  try {
    // A device captioned "Axis 1" prints under the title "Axis 1/Parameters".
    RequireApplication().Printer().Title = device->Caption() + "/Parameters";
    TParameterTreePrint& print = PrepareTreePrint(*parameters);
    // The mask must be set before Start, which takes just the mode. The file exports in this
    // window do not set it.
    print.ReadMask = ParameterReadMask();
    print.Start(TParameterTreePrint::pmPrint);
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

}  // namespace tav
