#pragma once

#include <cstdint>
#include <span>

#include "scripting/native/script_class_of.h"

namespace tav {

class TScrLogForm;
class TSLContext;

// The native object of "LogMemo": a log window of the script's own. After "Close" the window is
// gone and the methods do nothing, most of them without even popping their arguments. Freeing
// the object frees its window, unless the script asked it to remain: a shown window then stays
// until the user closes it.
class TLogMemoScriptObject {
 public:
  explicit TLogMemoScriptObject(const TScriptSystemSource& system);
  ~TLogMemoScriptObject();
  TLogMemoScriptObject(const TLogMemoScriptObject&) = delete;
  TLogMemoScriptObject& operator=(const TLogMemoScriptObject&) = delete;

  static std::span<const TScriptMethod<TLogMemoScriptObject>> Methods();

  void Log(TContextInterfaceImplementation& context);
  void Clear(TContextInterfaceImplementation& context);
  void Show(TContextInterfaceImplementation& context);
  void Hide(TContextInterfaceImplementation& context);
  void SetCaption(TContextInterfaceImplementation& context);
  void GetCaption(TContextInterfaceImplementation& context);
  void SetFontName(TContextInterfaceImplementation& context);
  void GetFontName(TContextInterfaceImplementation& context);
  void SetFontSize(TContextInterfaceImplementation& context);
  void GetFontSize(TContextInterfaceImplementation& context);
  // "B", "I", "U", "S" in the text, in any case, switch those styles on, the others off.
  void SetFontStyle(TContextInterfaceImplementation& context);
  void GetFontStyle(TContextInterfaceImplementation& context);
  void SetSize(TContextInterfaceImplementation& context);
  void GetSize(TContextInterfaceImplementation& context);  // width, then height
  void SetPosition(TContextInterfaceImplementation& context);
  void GetPosition(TContextInterfaceImplementation& context);  // left, then top
  void Remain(TContextInterfaceImplementation& context);
  void Close(TContextInterfaceImplementation& context);
  void ShowStatusBar(TContextInterfaceImplementation& context);
  void SetStatusMsg(TContextInterfaceImplementation& context);
  void ShowProgressPanel(TContextInterfaceImplementation& context);
  void SetActionText(TContextInterfaceImplementation& context);
  void SetProgress(TContextInterfaceImplementation& context);
  void AbortScriptOnWindowClose(TContextInterfaceImplementation& context);
  void AddToLine(TContextInterfaceImplementation& context);
  void SetUseRichEdit(TContextInterfaceImplementation& context);
  void SetFontColor(TContextInterfaceImplementation& context);
  void GetFontColor(TContextInterfaceImplementation& context);

  TScrLogForm* Window() const { return window_; }
  // The user closes the window of a script that asked for its abort then: the task that runs
  // the script's context ends; nothing when none runs it any more.
  void AbortScript();

 private:
  TScrLogForm* window_;  // nullptr after "Close"
  bool remain_ = false;
  // The task of the script that asked for the abort, by its ID (never used again), and the
  // context it ran then, only compared.
  uint32_t abort_task_id_ = 0;
  const TSLContext* abort_context_ = nullptr;
};

using TLogMemoScriptClass = TScriptClassOf<TLogMemoScriptObject>;

}  // namespace tav
