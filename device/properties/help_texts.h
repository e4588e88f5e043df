#pragma once

namespace tav {

class TPropertyList;
class TSLNamedCollection;

// Adds the information texts of description's "HelpTextDict" (language → text), when it has one,
// to list; empty texts are skipped. A "HelpTextDict" that is no dictionary of texts raises the
// dictionary access's error.
void AddHelpTexts(TPropertyList& list, const TSLNamedCollection& description);

}  // namespace tav
