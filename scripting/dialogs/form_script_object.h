#pragma once

#include <memory>
#include <span>
#include <string>

#include "scripting/native/script_class_of.h"
#include "scripting/native/script_wait.h"

namespace tav {

class TScriptForm;

// The native object of "Form": a dialog window of the script's own (caption, width and height
// from the constructor), built by the script control by control and freed with the object.
class TFormScriptObject {
 public:
  TFormScriptObject(const TScriptSystemSource& system, TContextInterfaceImplementation& context);
  ~TFormScriptObject();
  TFormScriptObject(const TFormScriptObject&) = delete;
  TFormScriptObject& operator=(const TFormScriptObject&) = delete;

  static std::span<const TScriptMethod<TFormScriptObject>> Methods();

  void Execute(TContextInterfaceImplementation& context);  // modal: its modal result
  void Show(TContextInterfaceImplementation& context);
  void Hide(TContextInterfaceImplementation& context);
  void AddLabel(TContextInterfaceImplementation& context);
  void AddEdit(TContextInterfaceImplementation& context);
  void AddButton(TContextInterfaceImplementation& context);
  // Waits until a button is clicked or the window closed; "LastButton" then tells which.
  void WaitButton(TContextInterfaceImplementation& context);
  void GetStrVal(TContextInterfaceImplementation& context);
  void SetStrVal(TContextInterfaceImplementation& context);
  void GetIntVal(TContextInterfaceImplementation& context);
  void SetIntVal(TContextInterfaceImplementation& context);
  void AddGroup(TContextInterfaceImplementation& context);
  void AddCheck(TContextInterfaceImplementation& context);
  void AddRadio(TContextInterfaceImplementation& context);
  void Enable(TContextInterfaceImplementation& context);
  void SetEditSize(TContextInterfaceImplementation& context);
  void SetButtonSize(TContextInterfaceImplementation& context);
  void SetCheckSize(TContextInterfaceImplementation& context);
  void SetRadioSize(TContextInterfaceImplementation& context);
  void AddCombo(TContextInterfaceImplementation& context);
  void SetComboSize(TContextInterfaceImplementation& context);
  void AddString(TContextInterfaceImplementation& context);
  void SetOnFormEvent(TContextInterfaceImplementation& context);
  void SetBorderStyle(TContextInterfaceImplementation& context);
  void GetSize(TContextInterfaceImplementation& context);  // height, then width
  void SetSize(TContextInterfaceImplementation& context);
  void GetPosition(TContextInterfaceImplementation& context);  // top, then left
  void SetPosition(TContextInterfaceImplementation& context);
  void Visible(TContextInterfaceImplementation& context);
  void AddLabelWithSize(TContextInterfaceImplementation& context);
  void AddIP4AddressEdit(TContextInterfaceImplementation& context);

  TScriptForm& Form() const { return *form_; }

 private:
  // The name and parent of a control to add, popped after its other arguments; raises
  // "Form.<method>: ..." for a name a new control cannot take.
  struct TNewControl {
    std::string name;
    std::string parent;
  };
  TNewControl PopNewControl(TContextInterfaceImplementation& context, const char* method) const;

  std::unique_ptr<TScriptForm> form_;
  TScriptWait wait_;
};

using TFormScriptClass = TScriptClassOf<TFormScriptObject>;

}  // namespace tav
