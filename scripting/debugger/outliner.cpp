/*
 * Turns a script collection into labelled tree nodes. Fill walks the collection and adds a node
 * for each element reported, and NodeText makes its label from the name or index, the text of
 * ValueText and the class name.
 */
#include "scripting/debugger/outliner.h"

#include <vector>

#include "script/composites/sl_collection.h"
#include "script/composites/sl_record.h"
#include "script/values/sl_boolean.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_number.h"
#include "script/values/sl_string.h"
#include "ui/lists/tree_view.h"

namespace tav {

namespace {
// Texts end in a space to set them off from the class that follows. Classes without a case here
// give an empty text, so their label shows just the class.
std::string ValueText(const TSLObject* value) {
  if (!value) return "-- nil -- ";
  if (Is<TSLNumber>(value)) return static_cast<const TSLNumber&>(*value).GetAsString() + " ";
  if (Is<TSLString>(value)) return "'" + static_cast<const TSLString&>(*value).Value() + "' ";
  if (Is<TSLIdent>(value)) {
    const auto& ident = static_cast<const TSLIdent&>(*value);
    return (ident.IsExecutable() ? "" : "/") + ident.Name() + " ";
  }
  if (Is<TSLBoolean>(value))
    return static_cast<const TSLBoolean&>(*value).Value() ? "true " : "false ";
  return "";
}
}  // namespace

std::string TOutliner::NodeText(const std::string& name, int index, const TSLObject* value) {
  std::string text = (name.empty() ? std::to_string(index) : name) + ": " + ValueText(value);
  if (value) {
    text += "[" + value->ClassName();
    if (Is<TSLRecord>(value)) text += ": " + static_cast<const TSLRecord&>(*value).GetTypeName();
    text += "]";
  }
  if (text.size() > kMaxText) text = text.substr(0, kMaxText - 3) + "...";
  return text;
}

void TOutliner::Fill(TTreeView& view, TSLCollection& collection) const {
  view.BeginUpdate();
  view.Clear();
  // The walk is depth first: an element's parent is the last node added one level up.
  std::vector<TTreeNode*> last_at_level;
  try {
    collection.ForEach(
        false,
        [&](const TForEachInfo& info, bool&) {
          const auto level = static_cast<size_t>(info.Level);
          TTreeNode* parent = level == 0 ? nullptr : last_at_level[level - 1];
          // Shrinking forgets the nodes of deeper levels from an earlier branch. The parent
          // look-up above needs an element of level n - 1 to be reported before one of level n.
          last_at_level.resize(level + 1);
          last_at_level[level] = view.AddChild(parent, NodeText(info.Name, info.Index, info.Obj));
        },
        TSLCollection::cyReportOnly);
  } catch (...) {
    // Every BeginUpdate needs its EndUpdate, also when the walk or a node fails; the exception
    // then travels on.
    view.EndUpdate();
    throw;
  }
  view.EndUpdate();
}

}  // namespace tav
