#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "scripting/native/script_class_of.h"
#include "tools/layout/context/pl_print_context.h"
#include "tools/layout/document/pl_document.h"

namespace tav {

class TPLTextBox;

// The native object of "PrintService": a layout document with header, body and footer that a
// script fills with text in fonts of its own and prints through a print context. Every method
// runs at once. Without a document (before "CreateDoc" or after "DestroyDoc"), "BeginPrint" and
// the methods that fill the document raise "PrintService.<method>: no document"; the others do
// nothing. An object freed while it holds a document aborts its running job.
class TPrintScriptObject {
 public:
  explicit TPrintScriptObject(const TScriptSystemSource& system);
  ~TPrintScriptObject();
  TPrintScriptObject(const TPrintScriptObject&) = delete;
  TPrintScriptObject& operator=(const TPrintScriptObject&) = delete;

  static std::span<const TScriptMethod<TPrintScriptObject>> Methods();

  void CreateDoc(TContextInterfaceImplementation& context);
  void DestroyDoc(TContextInterfaceImplementation& context);
  void BeginPrint(TContextInterfaceImplementation& context);
  void AbortPrint(TContextInterfaceImplementation& context);
  void FinishPrint(TContextInterfaceImplementation& context);
  void AddText(TContextInterfaceImplementation& context);
  void AddWord(TContextInterfaceImplementation& context);
  void AddBreak(TContextInterfaceImplementation& context);
  void SetFont(TContextInterfaceImplementation& context);
  void CreateFont(TContextInterfaceImplementation& context);
  void ClearFont(TContextInterfaceImplementation& context);
  void SetSection(TContextInterfaceImplementation& context);
  void SetHorzAlign(TContextInterfaceImplementation& context);
  void AddTabs(TContextInterfaceImplementation& context);

  const TPLDocument* Document() const { return document_.Get(); }

 private:
  TPLDocument& RequireDocument(const char* method) const;
  // The box of the current section: the header for 0, the footer for 2, else the body.
  TPLTextBox& SectionBox(const char* method) const;

  TRef<TPLDocument> document_;  // with context_, or neither
  std::unique_ptr<TPLPrintContext> context_;  // goes first: it prints document_
  uint8_t section_ = 0;
};

using TPrintScriptClass = TScriptClassOf<TPrintScriptObject>;

}  // namespace tav
