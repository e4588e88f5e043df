#pragma once

#include <cstdint>
#include <string>

#include "device/services/service_client.h"

namespace tav {

class TDeviceManager;
class TParameter;
class TParameterService;
class TPLDocument;
class TPLPrintContext;
class TPrinter;
class TVariableService;
class TVarItem;

// Prints a device's parameter tree and writes the files that describe it to other tools: the
// parameter values (".pvl"), the UPID list and the HTML reference document. Callers set the
// fields, then start a job, which runs in the parameter service's next turn for this object's
// client, or call a direct export. Exported files are written whole under a temporary name and
// renamed into place, so that a failure keeps an earlier file. GUI thread only.
class TParameterTreePrint {
 public:
  // Job modes of Start; the State of a pending job.
  enum TMode : uint8_t {
    pmPrint = 1,
    pmExportChanged = 3,
    pmExportAll = 4,
    pmHtmlReference = 5,
  };
  // Export modes: only values that differ from the description's default, or every value.
  enum TExportMode : uint8_t { emChanged = 1, emAll = 2 };
  // The parts of the HTML reference (TreeFlags), by UPID range.
  static constexpr uint32_t kOSLayer = 1;
  static constexpr uint32_t kMCLayer = 2;
  static constexpr uint32_t kInterfaceLayer = 4;
  static constexpr uint32_t kApplicationLayer = 8;

  // Prints on the printer given, else on the application's.
  explicit TParameterTreePrint(TDeviceManager& devices, TPrinter* printer = nullptr);
  ~TParameterTreePrint();
  TParameterTreePrint(const TParameterTreePrint&) = delete;
  TParameterTreePrint& operator=(const TParameterTreePrint&) = delete;

  // False while a job is pending. Takes the device's "ParameterService" (the device manager's
  // errors for a missing device or service reach the caller) and, where the device has one, its
  // "VariableService", and asks for the turn. The job's errors reach the provider, which shows
  // them; State is 0 after it either way.
  bool Start(uint8_t mode);

  // Appends the parameter objects of the service's trees to text, each line ended by CR LF: a
  // tree without rows leaves nothing. "Parameter not valid" of a value ends the export.
  void ExportParameterValues(TParameterService& service, uint8_t export_mode, std::string& text);
  // Appends the parameter objects and the variable object of the UPID list; the device's
  // "VariableService" is required.
  void ExportUpidList(TParameterService& service, std::string& text);
  // The HTML reference document of the services' parameters and variables (either may be
  // absent) as a whole text, each line ended by CR LF.
  std::string HtmlReference(TParameterService* parameters, TVariableService* variables);

  // The first lines of the files, each ended by CR LF.
  static std::string ValuesFileHead();
  static std::string UpidListHead();

  std::string DeviceName;
  std::string FileName;  // a Linux path
  bool IncludeRoot = false;
  uint8_t ReadMask = 0;
  uint32_t TreeFlags = 0;
  uint8_t State() const { return state_; }
  uint8_t Mode() const { return mode_; }

 private:
  // The job of State, in the client's turn; a turn without job ends the connection.
  void ClientTurn();
  void RunJob();
  void ClientNotify();

  // Walks every top directory's descendants, giving each its rows through row.
  using TRowWriter = void (TParameterTreePrint::*)(const TParameter& node, std::string& rows);
  void WriteParameterObjects(std::string& text, const char* columns, TRowWriter row);
  void WriteObjectHead(const TParameter& top, const char* columns, std::string& text) const;
  void WriteValueRows(const TParameter& node, std::string& rows);
  void WriteUpidRows(const TParameter& node, std::string& rows);
  void WriteVariableObject(std::string& text) const;
  // Whether the node's value differs from its description's default.
  static bool Changed(const TParameter& node);
  // The stringlet UPIDs of the value rows are one lower while parameter 1377 holds 16 or 17.
  int32_t StringletShift() const;

  bool Passes(const TParameter& node) const;
  void WriteHtmlParameterSection(const TParameter& node, std::string& html) const;
  void WriteHtmlVariableSection(const TVarItem& variable, std::string& html) const;
  void WriteHtmlIntegerPart(const TParameter& node, std::string& html) const;
  void WriteHtmlStringPart(const TParameter& node, std::string& html) const;
  void WriteHtmlBooleanPart(const TParameter& node, std::string& html) const;
  void WriteHtmlChoicePart(const TParameter& node, std::string& html) const;
  // The heading of a part: its title parameter's text, else the part's menu name.
  std::string PartTitle(int32_t title_upid, const char* name) const;

  void PrintParameters();
  void PrintParameterLine(const TParameter& node, TPLDocument& document) const;

  TDeviceManager& devices_;
  TPrinter* printer_;
  TServiceClient client_;
  TParameterService* parameters_ = nullptr;
  TVariableService* variables_ = nullptr;
  uint8_t mode_ = 0;
  uint8_t state_ = 0;
  uint8_t export_mode_ = emAll;
  bool header_written_ = false;
  int32_t stringlet_shift_ = 0;
};

}  // namespace tav
