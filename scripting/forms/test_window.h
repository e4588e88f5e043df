#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "comm/blocks/block_reader.h"
#include "comm/blocks/block_writer.h"
#include "comm/client/pooled_actor.h"
#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_task.h"
#include "scripting/devtools/device_actor.h"
#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/page_control.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

class TBasicVeskService;
class TDeviceManager;

// "Test Window": a developer's window that sends single requests to online drives and shows the
// raw answers: basic commands and words through the device actor, blocks through the block
// reader and writer, a bit-masked write through an actor of its own, and a free-form telegram
// straight to the Vesk server. Numbers are typed in hexadecimal without prefix. Each request
// finds its drive by name, so that a drive logged out since the lists were filled raises the
// device manager's look-up error. Closing only hides it.
class TTestWindow : public TForm {
 public:
  TTestWindow(TComponent* owner, TDeviceManager& devices);

  TPageControl* PageControl;
  TTabSheet* BasicSheet;
  TComboBox* BasDevCbo;
  TEdit* EdAddress;
  TEdit* EdData;
  TEdit* EdMask;
  TEdit* EdResult;
  TButton* StartBtn;
  TButton* StopBtn;
  TButton* ResetBtn;
  TButton* EraseBtn;
  TButton* ReadBtn;
  TButton* WriteBtn;
  TButton* ModifyBtn;
  TButton* FlashBtn;
  TTabSheet* BlockSheet;
  TComboBox* BlkDevCbo;
  TEdit* EdBlockAddress;
  TEdit* EdBlockSize;
  TEdit* EdBlockResult;
  TEdit* EdBlockData;
  TButton* BlockReadBtn;
  TButton* BlockFlashBtn;
  TButton* BlockWriteBtn;
  TTabSheet* CustomSheet;
  TComboBox* CustDevCbo;
  TEdit* EdRequestId;
  TEdit* EdRequest;
  TButton* SendBtn;
  TMemo* LogMemo;
  TPanel* BottomPanel;
  TButton* ClearBtn;

  // The largest block a read takes: 1 MiB, some five minutes at 38,400 baud.
  static constexpr uint32_t kMaxBlockSize = 0x100000;

 private:
  void FormActivate(TComponent& sender);
  void BasicCommandClick(TButton& button);
  void ReadBtnClick(TComponent& sender);
  void WriteBtnClick(TComponent& sender);
  void FlashBtnClick(TComponent& sender);
  void ModifyBtnClick(TComponent& sender);
  void BlockReadBtnClick(TComponent& sender);
  void BlockWriteClick(bool flash);
  void SendBtnClick(TComponent& sender);

  // The answers.
  void BasicDone(TButton& button, uint8_t result);
  void ReadDone(uint8_t result, uint32_t word);
  void WriteDone(uint8_t result);
  void ModifyDone();
  void BlockReadDone();
  void BlockWriteDone();
  void AnswerStep(TKxTask& task);

  // The connection of the device chosen in the list.
  TBasicVeskService& Connection(const TComboBox& list) const;
  void Log(const std::string& line);

  TLabel* MakeLabel(TWinControl& parent, const std::string& caption, int left, int top);
  TEdit* MakeEdit(TWinControl& parent, const std::string& text, int left, int top, int width);
  TComboBox* MakeDeviceList(TWinControl& parent);
  TButton* MakeButton(TWinControl& parent, const std::string& caption, int left, int top);
  TTabSheet* MakeSheet(const std::string& caption);

  TDeviceManager& devices_;
  std::vector<std::string> device_names_;  // of the lists' entries, in their order
  TPooledActor modify_actor_{"Test Window Actor"};
  TBlockReader block_reader_;
  TBlockWriter block_writer_;
  TDeviceActor device_actor_{100};
  TMessageWriter writer_;
  TMessageReader reader_;
  TKxQueue answers_;
  TKxTask answer_task_{"TestWindow"};
};

}  // namespace tav
