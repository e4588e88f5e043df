/*
 * Turns the drive's error ring into a list of entries with texts and renders the known errors as
 * an HTML page. DecodeArray builds the list from ring entries through ResolveError, which finds
 * the texts by code and source ID in sources_; LoadErrors rebuilds the same list from stored data
 * and finds the help by source and caption instead. The HTML path leaves that list alone and walks
 * fixed code ranges, asking the sources for one record per code. Sources have to be added before
 * entries are decoded, or the entries stay without texts.
 */
#include "drive/errors/errors_service.h"

#include <typeinfo>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/language/program_languages.h"
#include "drive/errors/errors_manager.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "runtime/text/html_text.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "ui/strings.h"

namespace tav {

namespace {
constexpr int32_t kImage = 107;
constexpr int32_t kFirstLayerSource = 4096;

const TRingServiceIdentity& Identity() {
  static const TRingServiceIdentity identity{rkErrors, "Error Service Actor", "ErrorService", 2,
                                                kImage};
  return identity;
}

// One section of the HTML reference: the flag bit that asks for it, the parameter whose text heads
// it, and its code range with both ends included.
struct TLayer {
  int32_t Flag;
  int32_t HeadingUPID;
  int32_t From;
  int32_t To;
};
// The flags combine: 6 writes the sections for codes 0..175 and 192..223. Codes 176..191 belong to
// no section.
constexpr TLayer kLayers[] = {{2, 1340, 0, 175}, {4, 1380, 192, 223}, {8, 1420, 224, 255}};
}  // namespace

TErrorDataIntf::TErrorDataIntf(TErrorsService& service)
    : TRingDataIntf(service, "Errors", "Errors List", kImage), service_(service) {}

void TErrorDataIntf::Save(TSLDictionary& data) const { service_.SaveErrors(data); }
void TErrorDataIntf::Load(const TSLDictionary& data) { service_.LoadErrors(data); }

// ErrorsManager has to be set before a service is built; otherwise the base class gets a null view
// factory.
TErrorsService::TErrorsService(TDevice& device, TSLNamedCollection& config)
    : TRingService(device, config, Identity(),
                   ErrorsManager ? &ErrorsManager->ViewFactory() : nullptr) {}

TErrorsService::~TErrorsService() = default;

std::string TErrorsService::MissingServiceText(TRingPeer missing) const {
  static const char* const kTexts[] = {
      "couldn't start errors service: parameter service does not exist",
      "couldn't start errors service: module service not found",
      "couldn't start errors service: unit service not found",
      "couldn't start Errors service: variable service does not exist",
      "couldn't start errors service: Vesk service not found"};
  // The peer's number indexes the texts directly, so their order has to follow TRingPeer.
  return kTexts[missing];
}

const TErrorSource& TErrorsService::SourceAtIndex(int32_t index) const {
  return sources_.At(index, ClassNameOf(typeid(*this)));
}

TError& TErrorsService::ErrAtIndex(int32_t index) const {
  if (index < 0 || index >= ErrCount()) {
    throw Exception(ClassNameOf(typeid(*this)) + ".ErrAtIndex: Index out of bound.");
  }
  return *errors_[static_cast<size_t>(index)];
}

void TErrorsService::DecodeArray(const TSLArray& entries, int32_t skip) {
  errors_.clear();
  // Walking from the end down to skip turns the order round: with 5 entries and a skip of 2 the
  // list holds entries 4, 3, 2. A skip at or beyond the count leaves the list empty.
  for (int32_t i = entries.GetCount() - 1; i >= skip; --i) {
    const auto& entry = As<TSLDictionary>(entries.GetObjAtIndex(i));
    auto error = std::make_unique<TError>();
    ResolveError(*error, static_cast<int32_t>(entry.GetInteger("MsgValue")),
                 static_cast<uint32_t>(entry.GetInteger("ID")),
                 FormatEventTime(EntryMilliseconds(entry)));
    errors_.push_back(std::move(error));
  }
}

void TErrorsService::ResolveError(TError& error, int32_t code, uint32_t source_id,
                                  const std::string& time) const {
  error.ErrorCode = code;
  error.SourceID = source_id;
  error.Time = time;
  // Cleared first because the caller may hand in an entry used before, and a failed lookup must
  // not leave its old texts behind.
  error.Caption.clear();
  error.Source.clear();
  error.Properties().ClearInfoTexts();
  if (const TErrorSource* source = sources_.FindByID(source_id)) {
    source->ForEachEnumRecord([&](const TSLDictionary& record) {
      // Returning true goes on to the next record; returning false ends the walk at the match.
      if (record.GetInteger("Value") != static_cast<int64_t>(code)) return true;
      error.Caption = record.GetString("Caption");
      error.Source = source->Caption;
      error.LoadHelpTexts(record);
      return false;
    });
  }
  // Has to follow LoadHelpTexts, as it works on the info texts loaded there.
  ExpandUpidRefs(error.Properties());
}

void TErrorsService::SaveErrors(TSLDictionary& data) const {
  const TRef<TSLArray> list = MakeRef<TSLArray>();
  for (const auto& error : errors_) {
    const TRef<TSLDictionary> stored = MakeRef<TSLDictionary>();
    error->Store(*stored);
    // LoadErrors reads the code and the source ID back under these same keys, so a renamed key has
    // to change in both places.
    stored->SetInteger("ErrorCode", error->ErrorCode);
    stored->SetInteger("SourceID", error->SourceID);
    list->InsObjAtIndex(list->GetCount(), stored.Get());
  }
  data.SetObjWithName("ErrArray", list.Get());
}

void TErrorsService::LoadErrors(const TSLDictionary& data) {
  ChangeEntries([&] {
    errors_.clear();
    const auto& list = As<TSLArray>(data.GetObjWithName("ErrArray"));
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const auto& stored = As<TSLDictionary>(list.GetObjAtIndex(i));
      auto error = std::make_unique<TError>();
      error->Restore(stored);
      error->SourceID = static_cast<uint32_t>(stored.GetInteger("SourceID"));
      error->ErrorCode = static_cast<int32_t>(stored.GetInteger("ErrorCode"));
      // Help is looked up in the current sources by Source and Caption, so Restore has to run
      // first. Without a matching record this step adds no help.
      if (const TSLDictionary* record = sources_.FindRecord(error->Source, error->Caption)) {
        error->LoadHelpTexts(*record);
      }
      ExpandUpidRefs(error->Properties());
      errors_.push_back(std::move(error));
    }
  });
}

void TErrorsService::WriteErrorHtml(const std::string& file_name,
                                    const TParameterService* parameters, int32_t flags) const {
  TStrings lines;
  for (const char* line :
       {"<html>", "<head>",
        "<meta HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">",
        "<title>Error Object Reference Documentation</title>", "</head>", "<body>", "", "",
        "<p><h1>Error Object Reference Documentation</h1></p>", ""}) {
    lines.Add(line);
  }
  for (const TLayer& layer : kLayers) {
    // With null parameters every section is skipped and the page holds only its title.
    if (!parameters || (flags & layer.Flag) == 0) continue;
    const TParameter* heading = parameters->GetParameter(layer.HeadingUPID);
    // The page is saved only at the end, so this exception leaves the file unwritten.
    if (!heading || !heading->IsValid()) {
      throw Exception(Format("%s.WriteErrorHtml: parameter %d has no valid text",
                             ClassNameOf(typeid(*this)), layer.HeadingUPID));
    }
    lines.Add("");
    lines.Add("<p><h2>Errors of " + HtmlEscaped(heading->GetStringValue()) + ":</h2></p>");
    lines.Add("");
    WriteErrorTable(lines, layer.From, layer.To);
  }
  lines.Add("</body>");
  lines.Add("</html>");
  lines.SaveToFile(LinuxPath(file_name));
}

void TErrorsService::WriteErrorTable(TStrings& lines, int32_t from, int32_t to) const {
  const auto header = [](const char* width, const char* caption) {
    return Format("<td WIDTH=\"%s\" VALIGN=\"TOP\" BGCOLOR=\"#000000\"><b><font "
                  "COLOR=\"#ffffff\">%s</font></b></td>",
                  width, caption);
  };
  lines.Add("");
  lines.Add("<table BORDER CELLSPACING=0 CELLPADDING=5 WIDTH=600>");
  lines.Add("<tr>");
  lines.Add(header("10%", "Error Code"));
  lines.Add(header("30%", "Error Message"));
  lines.Add(header("60%", "Description"));
  lines.Add("</tr>");
  lines.Add("");
  for (int32_t code = from; code <= to; ++code) {
    const TSLDictionary* record = FindLayerRecord(code);
    // A code without a record gets no row, so the table holds only codes that some source
    // describes.
    if (!record) continue;
    // A scratch entry borrows the help loading and reference expansion of the real ones; it never
    // enters errors_.
    TError help;
    help.LoadHelpTexts(*record);
    ExpandUpidRefs(help.Properties());
    lines.Add("<tr>");
    lines.Add("<td VALIGN=\"TOP\">" + ErrorCodeText(code) + "</td>");
    lines.Add("<td VALIGN=\"TOP\">" + HtmlEscaped(record->GetString("Caption")) + "</td>");
    lines.Add("<td VALIGN=\"TOP\">" +
              HtmlEscaped(help.Properties().GetInfoText(ProgramLanguages.Language)) + "</td>");
    lines.Add("</tr>");
  }
  lines.Add("");
  lines.Add("</table>");
  lines.Add("");
}

const TSLDictionary* TErrorsService::FindLayerRecord(int32_t code) const {
  for (const auto& source : sources_) {
    if (source->SourceID < kFirstLayerSource) continue;
    const TSLDictionary* found = nullptr;
    source->ForEachEnumRecord([&](const TSLDictionary& record) {
      // A record without a Classification counts as an error. The comparison ignores case, so
      // "error" passes, while a record of another class with the same code is skipped and the
      // search goes on.
      const bool other_class = record.Exists("Classification") &&
                               UpperCase(record.GetString("Classification")) != "ERROR";
      if (other_class || record.GetInteger("Value") != code) return true;
      found = &record;
      return false;
    });
    if (found) return found;
  }
  return nullptr;
}

}  // namespace tav
