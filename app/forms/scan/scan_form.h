#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

// "Scanning ...": what the CAN and Ethernet scans found and what went wrong, line by line.
class TScanForm : public TForm {
 public:
  explicit TScanForm(TComponent* owner);

  TMemo* Memo1;
  TPanel* Panel1;
  TButton* Button1;  // "Close"

  void AddLine(const std::string& line) { Memo1->Lines().Add(line); }
};

}  // namespace tav
