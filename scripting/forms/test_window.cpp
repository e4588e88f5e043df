/*
 * Builds a dialog with Basic, Block and Custom pages above a shared log and runs the requests sent
 * from them. A click on the first two pages looks up the drive by its place in the page's list,
 * parses the hexadecimal fields, starts an asynchronous operation and disables the button; the
 * operation's callback shows the result byte and enables the button again. The Custom page instead
 * posts a message through the queue answers_, and a task logs what arrives there. Activating the
 * window fills the device lists and device_names_ together, because the list index is the only
 * link between them.
 */
#include "scripting/forms/test_window.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "comm/client/vesk_server_domain.h"
#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/memory/set_bit_pattern.h"
#include "comm/server/protocol_values.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/debug/debug_history.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_message.h"
#include "runtime/text/format.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {

namespace {

// Column positions in pixels. Labels are 76 wide, so one at 8 ends at 84, before the first fields
// at 96; a field 100 wide ends at 196, before the second labels at 216, which end at 292, before
// the fields at 296.
constexpr int kFieldLeft = 96;
constexpr int kSecondLabelLeft = 216;
constexpr int kSecondFieldLeft = 296;
// Buttons in a row stand 90 apart (8, 98, 188, 278), which leaves gaps of 8; a wider button needs
// new positions in the constructor.
constexpr int kButtonWidth = 82;

// A field's hexadecimal number without prefix; anything else raises the conversion error.
uint32_t HexField(const TEdit& edit) {
  // Checked by hand because std::stoul alone accepts leading blanks, a sign or "0x" and stops at
  // the first wrong character, so that "12G" would pass as 0x12. Eight digits are the most that
  // fit: "FFFFFFFF" is the largest uint32_t. The test for an empty text is needed since all_of is
  // true for an empty range.
  const std::string& text = edit.Text();
  const bool hex = !text.empty() && text.size() <= 8 &&
                   std::all_of(text.begin(), text.end(),
                               [](unsigned char c) { return std::isxdigit(c) != 0; });
  // Handlers call this before they disable their button, so a typing error leaves the button
  // usable.
  if (!hex) throw Exception(Format("'%s' is not a valid integer value", text));
  return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

// At least two digits, so that 10 shows as "0A".
std::string HexByte(uint8_t value) { return Format("%.2X", value); }

void Beep() { RequireApplication().Desktop().Beep(); }

}  // namespace

TTestWindow::TTestWindow(TComponent* owner, TDeviceManager& devices)
    : TForm(owner), devices_(devices) {
  SetName("TestWindow");
  SetCaption("Test Window");
  SetBorderStyle(bsDialog);
  SetClientSize(540, 463);

  // The page control must exist before the first MakeSheet, which attaches the new page to it. The
  // controls get the form as their owner, and the members only point to them.
  PageControl = new TPageControl(this);
  PageControl->SetHeight(240);
  PageControl->SetAlign(alTop);
  PageControl->SetParent(this);

  BasicSheet = MakeSheet("Basic");
  BasDevCbo = MakeDeviceList(*BasicSheet);
  MakeLabel(*BasicSheet, "Address:", 8, 44);
  EdAddress = MakeEdit(*BasicSheet, "1000", kFieldLeft, 40, 100);
  MakeLabel(*BasicSheet, "Data:", kSecondLabelLeft, 44);
  EdData = MakeEdit(*BasicSheet, "1234", kSecondFieldLeft, 40, 100);
  MakeLabel(*BasicSheet, "Mask:", 8, 76);
  EdMask = MakeEdit(*BasicSheet, "1234", kFieldLeft, 72, 100);
  MakeLabel(*BasicSheet, "Result:", kSecondLabelLeft, 76);
  EdResult = MakeEdit(*BasicSheet, "1234", kSecondFieldLeft, 72, 100);
  StartBtn = MakeButton(*BasicSheet, "Start", 8, 112);
  StopBtn = MakeButton(*BasicSheet, "Stop", 98, 112);
  ResetBtn = MakeButton(*BasicSheet, "Reset", 188, 112);
  EraseBtn = MakeButton(*BasicSheet, "Erase", 278, 112);
  ReadBtn = MakeButton(*BasicSheet, "Read", 8, 146);
  WriteBtn = MakeButton(*BasicSheet, "Write", 98, 146);
  ModifyBtn = MakeButton(*BasicSheet, "Modify", 188, 146);
  FlashBtn = MakeButton(*BasicSheet, "Flash", 278, 146);
  // These four share one handler that tells them apart by pointer. The lambda copies the loop's
  // pointer; a reference to the loop variable would dangle once the loop is over.
  for (TButton* button : {StartBtn, StopBtn, ResetBtn, EraseBtn}) {
    button->OnClick = [this, button](TComponent&) { BasicCommandClick(*button); };
  }
  ReadBtn->OnClick = [this](TComponent& sender) { ReadBtnClick(sender); };
  WriteBtn->OnClick = [this](TComponent& sender) { WriteBtnClick(sender); };
  ModifyBtn->OnClick = [this](TComponent& sender) { ModifyBtnClick(sender); };
  FlashBtn->OnClick = [this](TComponent& sender) { FlashBtnClick(sender); };

  BlockSheet = MakeSheet("Block");
  BlkDevCbo = MakeDeviceList(*BlockSheet);
  MakeLabel(*BlockSheet, "Address:", 8, 44);
  EdBlockAddress = MakeEdit(*BlockSheet, "", kFieldLeft, 40, 100);
  MakeLabel(*BlockSheet, "Size:", kSecondLabelLeft, 44);
  EdBlockSize = MakeEdit(*BlockSheet, "", kSecondFieldLeft, 40, 100);
  MakeLabel(*BlockSheet, "Result:", 8, 76);
  EdBlockResult = MakeEdit(*BlockSheet, "", kFieldLeft, 72, 100);
  MakeLabel(*BlockSheet, "Block Data:", 8, 108);
  EdBlockData = MakeEdit(*BlockSheet, "", kFieldLeft, 104, 380);
  BlockReadBtn = MakeButton(*BlockSheet, "Read", 8, 146);
  BlockFlashBtn = MakeButton(*BlockSheet, "Flash", 98, 146);
  BlockWriteBtn = MakeButton(*BlockSheet, "Write", 188, 146);
  BlockReadBtn->OnClick = [this](TComponent& sender) { BlockReadBtnClick(sender); };
  // Write and Flash differ only in the flag passed on, and both work through block_writer_.
  BlockWriteBtn->OnClick = [this](TComponent&) { BlockWriteClick(false); };
  BlockFlashBtn->OnClick = [this](TComponent&) { BlockWriteClick(true); };

  CustomSheet = MakeSheet("Custom");
  CustDevCbo = MakeDeviceList(*CustomSheet);
  MakeLabel(*CustomSheet, "Vesk-ID:", 8, 44);
  EdRequestId = MakeEdit(*CustomSheet, "80", kFieldLeft, 40, 40);
  EdRequest = MakeEdit(*CustomSheet, "", 144, 40, 340);
  SendBtn = MakeButton(*CustomSheet, "&Send", 8, 80);
  SendBtn->Default = true;
  SendBtn->OnClick = [this](TComponent& sender) { SendBtnClick(sender); };
  PageControl->SetActivePage(BasicSheet);

  BottomPanel = new TPanel(this);
  BottomPanel->SetHeight(41);
  BottomPanel->SetAlign(alBottom);
  BottomPanel->SetParent(this);
  ClearBtn = MakeButton(*BottomPanel, "Clear", 8, 8);
  ClearBtn->OnClick = [this](TComponent&) { LogMemo->Lines().Clear(); };

  // Takes what the other two leave of the client height: 463 - 240 - 41 = 182.
  LogMemo = new TMemo(this);
  LogMemo->SetAlign(alClient);
  LogMemo->SetReadOnly(true);
  LogMemo->WordWrap = false;
  LogMemo->ScrollBars = ssBoth;
  LogMemo->SetParent(this);

  OnActivate = [this](TComponent& sender) { FormActivate(sender); };
  block_reader_.OnDone = [this](TBlockReader&) { BlockReadDone(); };
  block_writer_.OnDone = [this](TBlockWriter&) { BlockWriteDone(); };
  modify_actor_->OnDone = [this](TVeskActor&) { ModifyDone(); };
  // The task starts last: AnswerStep reads answers_ and writes to LogMemo, so the queue must be
  // logged on, the memo built and the handler set before its first step.
  answers_.LogOn(0);
  answer_task_.OnExecute = [this](TKxTask& task) { AnswerStep(task); };
  answer_task_.Start();
}

TTabSheet* TTestWindow::MakeSheet(const std::string& caption) {
  auto* sheet = new TTabSheet(this);
  sheet->SetCaption(caption);
  sheet->SetPageControl(PageControl);
  // Placed here since each page starts with a device list, which MakeDeviceList puts beside this
  // label.
  MakeLabel(*sheet, "Device:", 8, 12);
  return sheet;
}

TLabel* TTestWindow::MakeLabel(TWinControl& parent, const std::string& caption, int left,
                               int top) {
  auto* label = new TLabel(this);
  label->SetCaption(caption);
  label->SetBounds(left, top, 76, 17);
  label->SetParent(&parent);
  return label;
}

TEdit* TTestWindow::MakeEdit(TWinControl& parent, const std::string& text, int left, int top,
                             int width) {
  auto* edit = new TEdit(this);
  edit->SetText(text);
  edit->SetBounds(left, top, width, 25);
  edit->SetParent(&parent);
  return edit;
}

TComboBox* TTestWindow::MakeDeviceList(TWinControl& parent) {
  auto* list = new TComboBox(this);
  list->SetBounds(kFieldLeft, 8, 280, 25);
  list->SetParent(&parent);
  return list;
}

TButton* TTestWindow::MakeButton(TWinControl& parent, const std::string& caption, int left,
                                 int top) {
  auto* button = new TButton(this);
  button->SetCaption(caption);
  button->SetBounds(left, top, kButtonWidth, 27);
  button->SetParent(&parent);
  return button;
}

// Rebuilds the lists on each activation, so drives that came or went while another window was
// active are taken into account. Only devices of type dtOnline are listed.
void TTestWindow::FormActivate(TComponent&) {
  device_names_.clear();
  std::vector<std::string> entries;
  for (int32_t i = 0; i < devices_.GetDeviceCount(); ++i) {
    const TDevice& device = devices_.GetDeviceAtIndex(i);
    if (device.DeviceType() != dtOnline) continue;
    // Name and entry are added in pairs: the entry also holds the port, so the bare name for a
    // look-up comes from the same index in device_names_.
    device_names_.push_back(device.Name());
    entries.push_back(device.Name() + " on " + device.GetDeviceVar("PortName"));
  }
  for (TComboBox* list : {BasDevCbo, BlkDevCbo, CustDevCbo}) {
    // The text must be read before the list is cleared, as it is the key for finding the selection
    // again.
    const std::string former = list->Text();
    list->Items().Clear();
    for (const std::string& entry : entries) list->Items().Add(entry);
    // Keeps the former choice even if its index has moved. The whole entry is compared, so a drive
    // now on another port counts as gone; then the first entry is chosen, or -1 with no entries.
    const int index = list->Items().IndexOf(former);
    list->SetItemIndex(index >= 0 ? index : (entries.empty() ? -1 : 0));
  }
}

// Turns the list's selection into the drive's connection, looked up afresh for each request rather
// than kept. With nothing selected (-1) the name looked up is empty.
TBasicVeskService& TTestWindow::Connection(const TComboBox& list) const {
  const int index = list.ItemIndex();
  const std::string name =
      index >= 0 && index < static_cast<int>(device_names_.size()) ? device_names_[index] : "";
  // The pointer form of dynamic_cast gives nullptr for a service of another class, which becomes
  // the exception below instead of std::bad_cast.
  auto* connection =
      dynamic_cast<TBasicVeskService*>(&devices_.GetDeviceService(name, "VeskService"));
  if (!connection) throw Exception("Invalid class typecast");
  return *connection;
}

void TTestWindow::Log(const std::string& line) { LogMemo->Lines().Add(line); }

// Common start of the four commands without a data word; only Erase reads the address field, so a
// wrong address does not stop the others. The callback carries the button along so that BasicDone
// can enable the right one.
void TTestWindow::BasicCommandClick(TButton& button) {
  TBasicVeskService& connection = Connection(*BasDevCbo);
  auto done = [this, &button](uint8_t result, int32_t) { BasicDone(button, result); };
  if (&button == StartBtn) {
    device_actor_.StartProgram(connection, 0, done);
  } else if (&button == StopBtn) {
    device_actor_.StopProgram(connection, 0, done);
  } else if (&button == ResetBtn) {
    device_actor_.ResetDevice(connection, 0, done);
  } else {
    device_actor_.EraseFlash(connection, HexField(*EdAddress), 0, done);
  }
  EdResult->SetText("");
  button.SetEnabled(false);
}

void TTestWindow::ReadBtnClick(TComponent&) {
  TBasicVeskService& connection = Connection(*BasDevCbo);
  // The address is converted before ReadWord is entered, so a wrong text raises with no request
  // made and the old data and result still shown.
  device_actor_.ReadWord(connection, HexField(*EdAddress), 0,
                         [this](uint8_t result, uint32_t word, int32_t) { ReadDone(result, word); });
  EdData->SetText("");
  EdResult->SetText("");
  ReadBtn->SetEnabled(false);
  Log("(read)->" + EdAddress->Text());
}

void TTestWindow::WriteBtnClick(TComponent&) {
  TBasicVeskService& connection = Connection(*BasDevCbo);
  device_actor_.WriteWord(connection, HexField(*EdAddress), HexField(*EdData), 0,
                          [this](uint8_t result, int32_t) { WriteDone(result); });
  EdResult->SetText("");
  WriteBtn->SetEnabled(false);
  Log("(write)->" + EdAddress->Text() + ", " + EdData->Text());
}

void TTestWindow::FlashBtnClick(TComponent&) {
  TBasicVeskService& connection = Connection(*BasDevCbo);
  device_actor_.WriteFlashWord(
      connection, HexField(*EdAddress), HexField(*EdData), 0,
      [this](uint8_t result, int32_t) { BasicDone(*FlashBtn, result); });
  EdResult->SetText("");
  FlashBtn->SetEnabled(false);
}

// Sets chosen bits of a word through modify_actor_, which is cleared, loaded with one pattern and
// then executed, in that order.
void TTestWindow::ModifyBtnClick(TComponent&) {
  if (modify_actor_->IsBusy()) return;
  TBasicVeskService& connection = Connection(*BasDevCbo);
  // All three fields are parsed before the actor is touched, so a typing error leaves it as it
  // was.
  const uint32_t address = HexField(*EdAddress);
  const uint32_t mask = HexField(*EdMask);
  const uint32_t data = HexField(*EdData);
  modify_actor_->Clear();
  // The pattern comes from the chosen connection's own set. Data goes before mask here, unlike the
  // order in which the fields are read.
  connection.Patterns().Get<TSetBitPattern>(0x13).Put(*modify_actor_, address, data, mask);
  modify_actor_->Execute();
  EdResult->SetText("");
  ModifyBtn->SetEnabled(false);
}

// Common end of the Basic page's requests: 0 is success, any other result is shown and also beeps.
// The button is enabled in both cases, so that a failed request can be repeated.
void TTestWindow::BasicDone(TButton& button, uint8_t result) {
  EdResult->SetText(HexByte(result));
  if (result != 0) Beep();
  button.SetEnabled(true);
}

void TTestWindow::ReadDone(uint8_t result, uint32_t word) {
  BasicDone(*ReadBtn, result);
  if (result == 0) {
    // At least four digits: 0x1F appears as "001F". On an error the data field stays empty, as
    // ReadBtnClick left it.
    EdData->SetText(Format("%.4X", word));
    Log(Format("(read)<-OK, %.4X", word));
  } else {
    Log("(read)<-ERROR:" + HexByte(result));
  }
}

void TTestWindow::WriteDone(uint8_t result) {
  BasicDone(*WriteBtn, result);
  Log(result == 0 ? std::string("(write)<-OK") : "(write)<-ERROR:" + HexByte(result));
}

// The actor's OnDone passes no result, so it is fetched from the actor, which ModifyBtnClick
// clears only at the next click.
void TTestWindow::ModifyDone() { BasicDone(*ModifyBtn, modify_actor_->GetResult()); }

void TTestWindow::BlockReadBtnClick(TComponent&) {
  if (block_reader_.IsBusy()) return;
  TBasicVeskService& connection = Connection(*BlkDevCbo);
  const uint32_t address = HexField(*EdBlockAddress);
  const uint32_t size = HexField(*EdBlockSize);
  // A typo of a digit too many must not queue records until memory runs out.
  if (size < 1 || size > kMaxBlockSize) {
    throw Exception(Format("Block size %X is out of range: 1 to %X", size, kMaxBlockSize));
  }
  block_reader_.Clear();
  block_reader_.Put(connection, address, size);
  block_reader_.Execute();
  EdBlockData->SetText("");
  EdBlockResult->SetText("");
  BlockReadBtn->SetEnabled(false);
}

void TTestWindow::BlockReadDone() {
  const uint8_t result = block_reader_.Result();
  EdBlockResult->SetText(HexByte(result));
  if (result == 0) {
    const std::string data =
        block_reader_.ReadString(static_cast<int32_t>(block_reader_.Size()));
    // One log line for every 16 bytes; substr shortens the last, so 40 bytes give lines of 16, 16
    // and 8. The data goes to the log only, and the Block Data field stays empty after a read.
    for (size_t line = 0; line < data.size(); line += 16) {
      Log(" " + ShortStringToHex(data.substr(line, 16)));
    }
  }
  BlockReadBtn->SetEnabled(true);
}

// Sends the bytes of the Block Data field to RAM or flash as the flag tells; the Size field plays
// no part, as the text sets the length.
void TTestWindow::BlockWriteClick(bool flash) {
  if (block_writer_.IsBusy()) return;
  TBasicVeskService& connection = Connection(*BlkDevCbo);
  const uint32_t address = HexField(*EdBlockAddress);
  block_writer_.Clear();
  block_writer_.Put(connection, address, flash);
  block_writer_.PutString(HexTextToBytes(EdBlockData->Text()));
  block_writer_.Execute();
  EdBlockResult->SetText("");
  // Both buttons are locked, since they share the one writer and a second block must not clear it
  // while it runs. BlockWriteDone enables both again.
  BlockWriteBtn->SetEnabled(false);
  BlockFlashBtn->SetEnabled(false);
}

void TTestWindow::BlockWriteDone() {
  EdBlockResult->SetText(HexByte(block_writer_.Result()));
  BlockWriteBtn->SetEnabled(true);
  BlockFlashBtn->SetEnabled(true);
}

// Sends a telegram typed by hand. The ID serves twice: as the message type and as the first part
// of the telegram text, so "80" with request "01 02" becomes "80 01 02".
void TTestWindow::SendBtnClick(TComponent&) {
  const TBasicVeskService& connection = Connection(*CustDevCbo);
  const auto type = static_cast<uint8_t>(HexField(*EdRequestId));
  const std::string telegram = HexTextToBytes(EdRequestId->Text() + " " + EdRequest->Text());
  // The message is built in a fixed order: receiver and type, command, device handle, telegram
  // bytes. It is sent through answers_, the queue that AnswerStep reads.
  writer_.NewMessage().SetReceiver(kVeskRequestNode, VeskServerDomain, type);
  writer_.PutCommand("FF");
  writer_.PutHexParameter(connection.GetDeviceHandle());
  writer_.PutHexBytes(telegram);
  answers_.SendMessage(writer_.TakeMessage());
  Log(">>" + EdRequestId->Text() + " " + EdRequest->Text());
}

// One step of the answer task: takes at most one message from the queue and logs it.
void TTestWindow::AnswerStep(TKxTask& task) {
  TKxMessage* answer = answers_.GetMessage();
  // Stands before the early return so that the wait on the queue is renewed whether or not there
  // was a message.
  task.WaitFor(answers_, KxInfinite);
  if (!answer) return;
  const uint8_t type = answer->Type();
  reader_.SetMessage(answer);
  try {
    // The parts are read in the order in which they stand: command, result, then data. The command
    // is read only to get past it.
    reader_.GetCommand();
    const uint32_t result = reader_.GetHexParameter();
    // A failed request is logged with message type and result and without data, a successful one
    // with its bytes alone.
    if (result != 0) {
      Log("<<" + HexByte(type) + " " + HexByte(static_cast<uint8_t>(result)));
    } else {
      Log("<<" + ShortStringToHex(reader_.GetHexBytes()));
    }
  } catch (const std::exception& e) {
    // Caught here so that an answer that cannot be parsed costs only a warning and the message is
    // still released below.
    DebugWarning(std::string("TestWindow: ") + e.what());
  }
  reader_.ReleaseMessage();
}

}  // namespace tav
