#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drive/ring/ring_data_intf.h"
#include "drive/ring/ring_entry.h"
#include "drive/ring/ring_service.h"
#include "drive/ring/ring_source.h"
#include "drive/ring/ring_source_list.h"

namespace tav {

class TErrorsService;
class TStrings;

// The data interface "Errors": the error list under "ErrArray".
class TErrorDataIntf final : public TRingDataIntf {
 public:
  explicit TErrorDataIntf(TErrorsService& service);

 protected:
  void Save(TSLDictionary& data) const override;
  void Load(const TSLDictionary& data) override;

 private:
  TErrorsService& service_;
};

// The device service "ErrorsService": the drive's error log, read from its error ring, newest
// first; the texts come from the "MessageSources" of the drive's modules. It also resolves
// single codes for the control panel and writes the HTML error reference. GUI thread only.
class TErrorsService final : public TRingService {
 public:
  TErrorsService(TDevice& device, TSLNamedCollection& config);
  ~TErrorsService() override;

  void ReadErrors() { ReadRing(); }
  void ClearErrors() { ClearRing(); }

  int32_t SourceCount() const { return sources_.Count(); }
  // A bad index raises "<class>.SourceAtIndex: Index out of bound.".
  const TErrorSource& SourceAtIndex(int32_t index) const;
  int32_t ErrCount() const { return static_cast<int32_t>(errors_.size()); }
  // A bad index raises "<class>.ErrAtIndex: Index out of bound.".
  TError& ErrAtIndex(int32_t index) const;

  // Fills the entry from the first source of that ID and its first enumeration record of that
  // code; without one the texts stay empty.
  void ResolveError(TError& error, int32_t code, uint32_t source_id,
                    const std::string& time) const;
  // The stored form of the list ("ErrArray"), and the list made from it.
  void SaveErrors(TSLDictionary& data) const;
  void LoadErrors(const TSLDictionary& data);
  // The HTML error reference of the layers of flags (2, 4, 8), headed by the parameters 1340,
  // 1380 and 1420. File errors and a heading parameter without a text raise.
  void WriteErrorHtml(const std::string& file_name, const TParameterService* parameters,
                      int32_t flags) const;

  void DecodeArray(const TSLArray& entries, int32_t skip) override;
  TDataInterface& DataInterface() override { return data_interface_; }

 protected:
  std::string MissingServiceText(TRingPeer missing) const override;
  void AddSources(const TSLArray& sources) override { sources_.Add(sources); }
  void ClearEntries() override { errors_.clear(); }

 private:
  void WriteErrorTable(TStrings& lines, int32_t from, int32_t to) const;
  // The first record of code, not classed other than "Error", of the sources from 4096 on.
  const TSLDictionary* FindLayerRecord(int32_t code) const;

  TRingSourceList<TErrorSource> sources_;
  std::vector<std::unique_ptr<TError>> errors_;
  TErrorDataIntf data_interface_{*this};
};

}  // namespace tav
