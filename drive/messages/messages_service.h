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

class TMessagesService;

// The data interface "Messages": the message list under "MsgArray".
class TMessageDataIntf final : public TRingDataIntf {
 public:
  explicit TMessageDataIntf(TMessagesService& service);

 protected:
  void Save(TSLDictionary& data) const override;
  void Load(const TSLDictionary& data) override;

 private:
  TMessagesService& service_;
};

// The device service "MessagesService": the drive's messages, read from its message ring into a
// list that grows from read to read (an entry read again is not added twice). A message's text
// joins the captions of every record of its code, with the values the drive attached to the
// entry ("ExtArray") put into their placeholders. GUI thread only.
class TMessagesService final : public TRingService {
 public:
  TMessagesService(TDevice& device, TSLNamedCollection& config);
  ~TMessagesService() override;

  void ReadMessages() { ReadRing(); }
  void ClearMessages() { ClearRing(); }

  int32_t SourceCount() const { return sources_.Count(); }
  // A bad index raises "<class>.SourceAtIndex: Index out of bound.".
  const TMessageSource& SourceAtIndex(int32_t index) const;
  int32_t MsgCount() const { return static_cast<int32_t>(messages_.size()); }
  // A bad index raises "<class>.MsgAtIndex: Index out of bound.".
  TMessage& MsgAtIndex(int32_t index) const;

  // The stored form of the list ("MsgArray"), and the list made from it.
  void SaveMessages(TSLDictionary& data) const;
  void LoadMessages(const TSLDictionary& data);

  void DecodeArray(const TSLArray& entries, int32_t skip) override;
  TDataInterface& DataInterface() override { return data_interface_; }

 protected:
  std::string MissingServiceText(TRingPeer missing) const override;
  void AddSources(const TSLArray& sources) override { sources_.Add(sources); }
  void ClearEntries() override { messages_.clear(); }

 private:
  // The entry of one ring element, nullptr when no source has its ID.
  std::unique_ptr<TMessage> DecodeMessage(const TSLDictionary& element) const;
  bool FindDuplicate(const TMessage& message) const;
  // A value in the device unit of the UUID, "%0.2f", a blank and the unit's caption; empty
  // without such a unit.
  std::string ScaledText(int32_t uuid, int64_t value) const;

  TRingSourceList<TMessageSource> sources_;
  std::vector<std::unique_ptr<TMessage>> messages_;
  TMessageDataIntf data_interface_{*this};
};

}  // namespace tav
