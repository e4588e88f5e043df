/*
 * Supplies what is particular to messages to the ring window it derives from: the texts, sizes and
 * columns go into the base constructor, and the overrides tell the base what to list and save. The
 * base calls EntryCount, EntryAt and RowTexts while it fills the list, and SavedLines once a file
 * is chosen. Entries come from the service through Messages, so the window must be active with a
 * service by then.
 */
#include "drive/forms/msg_view_form.h"

#include "drive/messages/messages_service.h"

namespace tav {

namespace {
constexpr int kReadMessagesImage = 95;
}  // namespace

TMsgViewForm::TMsgViewForm(TComponent* owner, TApplicationView& view)
    : TRingViewForm(owner, view,
                    {"MsgViewForm",
                     680,
                     540,
                     {{"Event Time", 120}, {"Message", 250}, {"Source", 250}},
                     "Messages",
                     "Read Messages",
                     kReadMessagesImage,
                     "Clear messages view",
                     "SaveMsgAct",
                     "Save Messages",
                     "Messages(*.txt)|*.txt"}) {
  ReadAct->SetName("ReadMsgAct");
  ClearAct->SetName("ClearMsgAct");
  SaveAct->SetName("SaveMsgAct");
  ReadButton->SetName("ToolButton1");
}

// Service() is dereferenced unchecked, so call this only while the base holds a service.
TMessagesService& TMsgViewForm::Messages() const {
  return static_cast<TMessagesService&>(*Service());
}

int TMsgViewForm::EntryCount() const { return Messages().MsgCount(); }

TRingEntry& TMsgViewForm::EntryAt(int index) const { return Messages().MsgAtIndex(index); }

// The time is missing here because the base puts it into column 0; these two fill columns 1 and 2.
std::vector<std::string> TMsgViewForm::RowTexts(const TRingEntry& entry) const {
  return {entry.Caption, entry.Source};
}

// Follows the service's order, whatever the list is sorted by, and puts the source before the
// text, unlike the columns.
std::vector<std::string> TMsgViewForm::SavedLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < EntryCount(); ++i) {
    const TMessage& message = Messages().MsgAtIndex(i);
    lines.push_back(message.Time + ", " + message.Source + ", " + message.Caption);
  }
  return lines;
}

bool TMsgViewForm::ReadEnabled() const { return Client().IsConnected(); }

}  // namespace tav
