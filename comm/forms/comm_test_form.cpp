/*
 * Runs a serial terminal whose state hangs on driver_: it exists from a successful open until the
 * port is closed, and the handlers for opening, closing and sending test it first. Sending turns
 * the typed hexadecimal into bytes, adds the chosen checksum and logs a "Tx:" line. Receiving
 * works one byte at a time: ReceiveDone takes the byte on the port thread, arms the next reception
 * and posts the byte to LogReceived, which alone touches the memo. The flag sent_ links the two
 * directions, so that bytes arriving after a send begin a new "Rx:" line.
 */
#include "comm/forms/comm_test_form.h"

#include <algorithm>
#include <exception>

#include "comm/serial/comm_driver.h"
#include "comm/serial/comm_port_manager.h"
#include "comm/serial/line_checksum.h"
#include "comm/server/protocol_values.h"
#include "runtime/debug/debug_history.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "ui/application.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

namespace {
constexpr int kRightWidth = 213;
constexpr int kListLeft = 86;
// LogReceived both writes this prefix and looks for it to find a line it may extend.
const char kRxPrefix[] = "Rx: ";
}  // namespace

TCommTestForm::TCommTestForm(TComponent* owner, TCommPortManager& ports)
    : TForm(owner), ports_(ports) {
  SetName("CommTestForm");
  SetCaption("TavRS Test Tool");
  SetClientSize(747, 553);

  RightPanel = new TPanel(this);
  RightPanel->SetWidth(kRightWidth);
  RightPanel->SetAlign(alRight);
  RightPanel->SetParent(this);
  SendBtn = new TButton(this);
  SendBtn->SetCaption("Send Data");
  SendBtn->SetBounds(8, 8, 196, 29);
  // Enabled by OpenBtnClick once a port is open, and disabled again on closing.
  SendBtn->SetEnabled(false);
  SendBtn->SetParent(RightPanel);
  SendBtn->OnClick = [this](TComponent& sender) { SendBtnClick(sender); };

  PortGroup = new TGroupBox(this);
  PortGroup->SetCaption("Port Settings");
  PortGroup->SetBounds(8, 48, 196, 232);
  PortGroup->SetParent(RightPanel);
  MakeLabel(*PortGroup, "Port Name:", 26);
  PortNameCbo = MakeList(*PortGroup, 22, {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
                                          "COM8", "COM9", "COM10"}, 0);
  MakeLabel(*PortGroup, "Baud Rate:", 60);
  // Index 4 preselects 57600.
  BaudRateCbo =
      MakeList(*PortGroup, 56, {"4800", "9600", "19200", "38400", "57600", "115200"}, 4);
  MakeLabel(*PortGroup, "Data Bits:", 94);
  DataBitsCbo = MakeList(*PortGroup, 90, {"8"}, 0);
  // With 8 as the sole entry there is nothing to choose; OpenPort passes a fixed 8 and does not
  // read this list.
  DataBitsCbo->SetEnabled(false);
  MakeLabel(*PortGroup, "Stop Bits:", 128);
  StopBitsCbo = MakeList(*PortGroup, 124, {"1", "2"}, 0);
  MakeLabel(*PortGroup, "Parity:", 162);
  // OpenPort compares these texts exactly, including the blank at the end of "Even ". A change on
  // one side only would make that choice fall through to 0, the value for "None".
  ParityCbo = MakeList(*PortGroup, 158, {"None", "Even ", "Odd"}, 0);
  OpenBtn = new TButton(this);
  OpenBtn->SetCaption("Open Port");
  OpenBtn->SetBounds(8, 194, 86, 27);
  OpenBtn->SetParent(PortGroup);
  OpenBtn->OnClick = [this](TComponent& sender) { OpenBtnClick(sender); };
  CloseBtn = new TButton(this);
  CloseBtn->SetCaption("Close Port");
  CloseBtn->SetBounds(100, 194, 86, 27);
  CloseBtn->SetEnabled(false);
  CloseBtn->SetParent(PortGroup);
  CloseBtn->OnClick = [this](TComponent& sender) { CloseBtnClick(sender); };

  // The checksum names are long: each list goes under its label, across the group.
  ChecksumGroup = new TGroupBox(this);
  ChecksumGroup->SetCaption("Check Sum");
  ChecksumGroup->SetBounds(8, 290, 196, 128);
  ChecksumGroup->SetParent(RightPanel);
  MakeLabel(*ChecksumGroup, "Type:", 24);
  // SendBtnClick casts the item index to TLineChecksum, so the entries must stay in the order of
  // that enum.
  ChecksumTypeCbo =
      MakeList(*ChecksumGroup, 42, {"None", "Add", "CRC-CCITT (OLD)", "CRC-CCITT "}, 0);
  MakeLabel(*ChecksumGroup, "Start Value:", 72);
  StartValueCbo = MakeList(*ChecksumGroup, 90, {"0x0", "0x1D0F", "0xFFFF"}, 0);
  for (TComboBox* list : {ChecksumTypeCbo, StartValueCbo}) {
    list->SetBounds(8, list->Top(), 178, list->Height());
  }

  const TFont courier{"Courier New", 0, clDefault, 0};
  TopPanel = new TPanel(this);
  TopPanel->SetHeight(31);
  TopPanel->SetAlign(alTop);
  TopPanel->SetParent(this);
  Edit1 = new TEdit(this);
  Edit1->SetFont(courier);
  Edit1->SetBounds(1, 3, 532, 25);
  Edit1->SetParent(TopPanel);
  // Enter works even while the button is disabled, but SendBtnClick returns at once when no port
  // is open.
  Edit1->OnKeyPress = [this](TComponent& sender, char& key) {
    if (key == VK_RETURN) SendBtnClick(sender);
  };

  BottomPanel = new TPanel(this);
  BottomPanel->SetHeight(41);
  BottomPanel->SetAlign(alBottom);
  BottomPanel->SetParent(this);
  ClearBtn = new TButton(this);
  ClearBtn->SetCaption("Clear");
  ClearBtn->SetBounds(180, 8, 86, 27);
  ClearBtn->SetParent(BottomPanel);
  ClearBtn->OnClick = [this](TComponent&) { Memo1->Lines().Clear(); };
  SaveBtn = new TButton(this);
  SaveBtn->SetCaption("Save");
  SaveBtn->SetBounds(270, 8, 86, 27);
  SaveBtn->SetParent(BottomPanel);
  SaveBtn->OnClick = [this](TComponent& sender) { SaveBtnClick(sender); };

  Memo1 = new TMemo(this);
  Memo1->SetFont(courier);
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->WordWrap = false;
  Memo1->ScrollBars = ssVertical;
  Memo1->SetParent(this);
  Memo1->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) { Memo1KeyDown(key); };

  SaveDialog = new TSaveDialog(this);
  SaveDialog->OverwritePrompt = true;
  SaveDialog->Filter = "TavRS Debug(*.txt)|*.txt";
  SaveDialog->DefaultExt = "txt";

  OnResize = [this](TComponent& sender) { FormResize(sender); };
  // Lays the controls out once without waiting for a resize; Edit1 and both bottom buttons must
  // exist by now.
  FormResize(*this);
}

TCommTestForm::~TCommTestForm() {
  *self_ = nullptr;
  // Members are destroyed in reverse order, self_ before driver_. ReceiveDone reads self_ on the
  // port thread, so the port is closed while self_ still exists.
  if (driver_) driver_->Close();
}

TLabel* TCommTestForm::MakeLabel(TWinControl& parent, const std::string& caption, int top) {
  auto* label = new TLabel(this);
  label->SetCaption(caption);
  label->SetBounds(8, top, 76, 17);
  label->SetParent(&parent);
  return label;
}

TComboBox* TCommTestForm::MakeList(TWinControl& parent, int top,
                                   std::initializer_list<const char*> items, int selected) {
  auto* list = new TComboBox(this);
  for (const char* item : items) list->Items().Add(item);
  list->SetItemIndex(selected);
  list->SetBounds(kListLeft, top, 100, 25);
  list->SetParent(&parent);
  return list;
}

// The left part is what the right panel leaves.
void TCommTestForm::FormResize(TComponent&) {
  // With the initial client width of 747, the left part is 534 wide and its centre is 267. Edit1
  // becomes 532 wide, Clear (86 wide) starts at 179 and Save at 269, which leaves 4 pixels between
  // the buttons.
  const int left_width = ClientWidth() - kRightWidth;
  Edit1->SetWidth(left_width - 2);
  const int centre = left_width / 2;
  ClearBtn->SetBounds(centre - 2 - ClearBtn->Width(), ClearBtn->Top(), ClearBtn->Width(),
                      ClearBtn->Height());
  SaveBtn->SetBounds(centre + 2, SaveBtn->Top(), SaveBtn->Width(), SaveBtn->Height());
}

void TCommTestForm::Log(const std::string& line) { Memo1->Lines().Add(line); }

void TCommTestForm::OpenBtnClick(TComponent&) {
  if (driver_) return;
  try {
    OpenPort();
  } catch (const std::exception& e) {
    // OpenPort may have created the driver before it threw. Left in place, it would count as an
    // open port and make the next click on Open return at once.
    driver_.reset();
    ShowMessage(e.what());
    return;
  }
  Log("Port " + driver_->GetPortName() + " opened.");
  OpenBtn->SetEnabled(false);
  CloseBtn->SetEnabled(true);
  SendBtn->SetEnabled(true);
}

// The reception handler is set before Open, and the first one-byte reception is armed after it. An
// exception from any step goes to OpenBtnClick, which discards the driver.
void TCommTestForm::OpenPort() {
  driver_ = ports_.CreateCommDriver();
  driver_->SetPortName(PortNameCbo->Text());
  driver_->SetBaudRate(StrToInt(BaudRateCbo->Text()));
  driver_->SetDataBits(8);
  // The driver gets a code, not the number of stop bits: "1" becomes 0 and "2" stays 2.
  driver_->SetStopBits(StopBitsCbo->Text() == "2" ? 2 : 0);
  const std::string& parity = ParityCbo->Text();
  driver_->SetParity(parity == "Even " ? 1 : parity == "Odd" ? 2 : 0);
  driver_->OnReceiveDone = [this](TCommDriver& driver) { ReceiveDone(driver); };
  driver_->Open();
  driver_->WaitForCount(1);
}

void TCommTestForm::CloseBtnClick(TComponent&) {
  if (!driver_) return;
  // Copied because the driver is gone by the time the log line is written.
  const std::string name = driver_->GetPortName();
  driver_->Close();
  driver_.reset();
  Log("Port " + name + " closed.");
  CloseBtn->SetEnabled(false);
  SendBtn->SetEnabled(false);
  OpenBtn->SetEnabled(true);
}

void TCommTestForm::ReceiveDone(TCommDriver& driver) {
  // The bytes are copied before the next reception is armed, and the posted function keeps its own
  // copy.
  const std::string bytes = driver.Received();
  driver.WaitForCount(1);
  RequireApplication().Post([self = std::weak_ptr<TCommTestForm*>(self_), bytes] {
    if (const auto form = self.lock(); form && *form) (*form)->LogReceived(bytes);
  });
}

// Extends the last line only if nothing was sent since and that line starts with the prefix. After
// Clear, or below a "Port ... opened." line, a new line begins. The count is tested before the
// last line is read, as an empty log has none.
void TCommTestForm::LogReceived(const std::string& bytes) {
  const std::string text = ShortStringToHex(bytes);
  TStrings& lines = Memo1->Lines();
  const bool continues =
      !sent_ && lines.Count() > 0 && lines[lines.Count() - 1].rfind(kRxPrefix, 0) == 0;
  if (continues) {
    lines.SetString(lines.Count() - 1, lines[lines.Count() - 1] + text);
  } else {
    Log(kRxPrefix + text);
    sent_ = false;
  }
}

void TCommTestForm::SendBtnClick(TComponent&) {
  if (!driver_) return;
  const std::string bytes = HexTextToBytes(Edit1->Text());
  if (bytes.empty()) return;
  // A negative index, with no entry selected, counts as the first entry.
  const auto type = static_cast<TLineChecksum>(std::max(ChecksumTypeCbo->ItemIndex(), 0));
  const auto start = static_cast<uint16_t>(StrToInt(StartValueCbo->Text()));
  uint16_t checksum = 0;
  const std::string frame = FrameWithChecksum(type, start, bytes, checksum);
  driver_->Send(frame);
  std::string text = Edit1->Text();
  // The precision is a minimum number of digits: a checksum of 0xA5 shows as 0x00A5 for lcCcitt
  // and as 0xA5 for the other types, while longer values are not cut.
  if (type != lcNone) text += Format(type == lcCcitt ? " CRC: 0x%.4X" : " CRC: 0x%.2X", checksum);
  // Logs the text as typed, not the frame, so the checksum shows only in the suffix.
  Log("Tx: " + text);
  sent_ = true;
}

// An empty log opens no dialog, and a cancelled dialog writes nothing.
void TCommTestForm::SaveBtnClick(TComponent&) {
  if (Memo1->Lines().Count() == 0) return;
  SaveDialog->SetFileName("");
  if (SaveDialog->Execute()) Memo1->Lines().SaveToFile(SaveDialog->FileName());
}

// Insert switches the log between read-only and editable, so notes can be typed into it. Since
// LogReceived goes by the last line's text, editing that line can decide where the next byte
// lands.
void TCommTestForm::Memo1KeyDown(uint16_t key) {
  if (key == VK_INSERT) Memo1->SetReadOnly(!Memo1->ReadOnly());
}

}  // namespace tav
