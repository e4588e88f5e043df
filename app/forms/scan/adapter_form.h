#pragma once

#include <functional>
#include <string>
#include <vector>

#include "comm/eth/adapter_info.h"
#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_button.h"
#include "ui/controls/spin_edit.h"
#include "ui/form.h"

namespace tav {

class TProgramRegistry;
class TSLDictionary;
struct TLoginValues;

// "Choose the Interface": the network interface an Ethernet scan broadcasts on, and whether it
// asks all drive groups or one. Its first use chooses what the view settings' "LoginConfig"
// holds; "Continue" stores the choice there.
class TAdapterForm : public TForm {
 public:
  using TAdapterSource = std::function<void(std::string& error, std::vector<TAdapterInfo>&)>;

  explicit TAdapterForm(TComponent* owner);

  TLabel* Label1;
  TComboBox* AdapterCbo;
  TLabel* Label2;
  TRadioButton* AllGroupsRadio;
  TRadioButton* OnlyOneRadio;
  TSpinEdit* GroupNumberSpin;
  TButton* Button1;  // "Continue"
  TButton* Button2;  // "Cancel"

  // The network interfaces of the machine unless replaced.
  TAdapterSource GetAdapters = GetAdapterList;

  // The stored choice, which stands until "Continue" (missing keys give the defaults), and the
  // settings copy that "Continue" writes to.
  void LoadSettings(const TSLDictionary* login_config, TProgramRegistry& settings);
  // Refills the interfaces and chooses one.
  void Prepare();
  int GetInterfaceCount() const { return AdapterCbo->Items().Count(); }
  // The chosen interface; nullptr when there is none.
  const TAdapterInfo* ChosenAdapter() const;
  // The group the scan asks for: one, or all (0xFFFF).
  uint16_t ScanGroup() const;
  // The choice as it is stored at close.
  void GetValues(TLoginValues& values) const;

 private:
  void Button1Click();
  void ChooseText(const std::string& text);

  std::vector<TAdapterInfo> adapters_;
  bool first_use_ = true;
  std::string interface_name_;
  int group_sel_enabled_ = 0;
  int group_number_ = 0;
  TProgramRegistry* settings_ = nullptr;
};

}  // namespace tav
