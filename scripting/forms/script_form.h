#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/form.h"

namespace tav {

class TButton;
class TSLDictionary;

// A dialog that a script builds at run time ("Form"): labels, edits, buttons, group boxes, check
// boxes, radio buttons, drop-down lists and IPv4 address edits, each found by its component
// name, with values read and written as texts or integers by the control's kind. A button click
// or the window's closing ends the script's wait; with an event ID above 0 the window reports its
// events to the script event dispatcher. Closing only hides the window.
class TScriptForm : public TForm {
 public:
  struct TSize {
    int Width;
    int Height;
  };

  TScriptForm(TComponent* owner, const std::string& caption, int width, int height);

  // The sizes of the controls added next.
  TSize EditSize{121, 21};
  TSize ButtonSize{75, 25};
  TSize CheckSize{97, 17};
  TSize RadioSize{113, 17};
  TSize ComboSize{145, 21};

  // Empty, or the reason a new control cannot take the name: not a valid component name (a
  // letter or "_", then letters, digits and "_"), or one that a control of the window has.
  std::string NameProblem(const std::string& name) const;

  // A control added goes into the windowed control named parent, else onto the window. Font size
  // 0 leaves the desktop's.
  void AddLabel(const std::string& name, const std::string& parent, const std::string& caption,
                int left, int top, int font_size = 0, bool bold = false);
  void AddEdit(const std::string& name, const std::string& parent, const std::string& text,
               int left, int top);
  // Modal result 1 makes it the default button, 2 the cancel button.
  void AddButton(const std::string& name, const std::string& parent, const std::string& caption,
                 int modal_result, int left, int top);
  void AddGroup(const std::string& name, const std::string& parent, const std::string& caption,
                int left, int top, int width, int height);
  void AddCheck(const std::string& name, const std::string& parent, const std::string& caption,
                bool checked, int left, int top);
  void AddRadio(const std::string& name, const std::string& parent, const std::string& caption,
                bool checked, int left, int top);
  void AddCombo(const std::string& name, const std::string& parent, int left, int top);
  void AddIP4AddressEdit(const std::string& name, const std::string& parent, int height,
                         int width, int left, int top);

  // Nothing for a name that no control (of the kind) has.
  void AddString(const std::string& combo, const std::string& item);
  void EnableControl(const std::string& name, bool enabled);
  void ShowControl(const std::string& name, bool visible);

  // Values by control kind; "LastButton" names the last button clicked, "Caption" in SetStrVal
  // the window's caption. Reading a name that no control has gives "" or -1; GetIntVal raises
  // for a text that is no integer.
  std::string GetStrVal(const std::string& name) const;
  void SetStrVal(const std::string& name, const std::string& text);
  int64_t GetIntVal(const std::string& name) const;
  void SetIntVal(const std::string& name, int64_t value);

  TButton* LastButton() const { return last_button_; }
  // Above 0: the events go to the dispatcher under this ID.
  int EventID = 0;
  // A button was clicked or the window closed.
  std::function<void()> OnAnswer;

  // The control of that name on the window, or nullptr; never one for an empty name.
  TControl* Control(const std::string& name) const;

 private:
  template <class TKind>
  TKind* Add(const std::string& name, const std::string& parent, int left, int top, TSize size);
  void ButtonClick(TButton& button);
  void Answered();
  // Reports the event, with the keys given, under the window's event ID; an ID without an entry
  // is shown as an error.
  void Report(const std::string& event, const std::function<void(TSLDictionary&)>& keys);

  TButton* last_button_ = nullptr;
};

}  // namespace tav
