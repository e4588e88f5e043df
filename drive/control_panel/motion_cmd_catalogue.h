#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drive/control_panel/header_layout.h"
#include "drive/control_panel/motion_cmd.h"

namespace tav {

class TStrings;
class TUnitService;

// A named group of motion commands that a window offers.
struct TMotionCmdCategory {
  std::string Name;
  std::vector<TMotionCmd*> Commands;  // owned by the catalogue
};

// The motion commands a drive knows, read from the motion-command list (the program's
// "MotionCmdList.csv" in "MCData" or a module's "MCDataFile"): every command, the categories
// the control panel and the command table offer (the latter ending with "Custom") and the
// header layout of the list's format version. Read-only once loaded; GUI thread only.
class TMotionCmdCatalogue {
 public:
  TMotionCmdCatalogue();
  ~TMotionCmdCatalogue();
  TMotionCmdCatalogue(const TMotionCmdCatalogue&) = delete;
  TMotionCmdCatalogue& operator=(const TMotionCmdCatalogue&) = delete;

  // Reads the list file: a missing file raises path + " does not exist!", a file that cannot be
  // opened the system's message; then as LoadFromText.
  void LoadFromFile(const std::string& path, const TUpidNamer& name_of);
  // Reads the list from its text and adds the Custom command. A bad first or second line raises
  // "Wrong File Format", a version other than 7 and 8 "Incompatible File Format Version", a
  // numeric field that is no integer the conversion's error; what was read before stays.
  void LoadFromText(const std::string& text, const TUpidNamer& name_of);

  const std::vector<std::unique_ptr<TMotionCmd>>& Commands() const { return commands_; }
  const std::vector<TDescriptionLanguage>& DescriptionLanguages() const { return languages_; }
  int32_t FormatVersion() const { return format_version_; }
  const THeaderLayout& HeaderLayout() const { return layout_; }
  const TMotionCmd* CustomCommand() const { return custom_command_; }

  int32_t GetCategoryCount() const { return static_cast<int32_t>(panel_categories_.size()); }
  int32_t GetCmdTabCategoryCount() const {
    return static_cast<int32_t>(cmd_tab_categories_.size());
  }
  // nullptr out of range.
  const std::vector<TMotionCmd*>* GetCategory(int32_t index) const;
  const std::vector<TMotionCmd*>* GetCmdTabCategory(int32_t index) const;
  // Empty out of range.
  std::string GetCategoryName(int32_t index) const;
  std::string GetCmdTabCategoryName(int32_t index) const;
  // The first command of both IDs; never the Custom command.
  const TMotionCmd* FindMotionCmd(int32_t master_id, int32_t sub_id) const;
  // The header pattern: "1A3xh" in format 7, "1A0300xxh" in format 8.
  std::string GetHeaderText(const TMotionCmd& command) const;
  // The page "Motion Command Object Reference Documentation" of every command, its texts
  // escaped; file errors raise.
  void WriteHtmlMotionCommandReference(const std::string& path, const TUnitService* units) const;

 private:
  void ReadHeaderLine(TMotionCmdFields& fields);
  void ReadCommandLine(const std::string& line, const TUpidNamer& name_of);
  void AddCustomCommand();
  void RemoveEmptyCategories();
  void WriteCommand(TStrings& lines, const TMotionCmd& command, const TUnitService* units) const;

  std::vector<std::unique_ptr<TMotionCmd>> commands_;
  std::unique_ptr<TMotionCmd> custom_;
  const TMotionCmd* custom_command_ = nullptr;
  std::vector<TDescriptionLanguage> languages_;
  std::vector<TMotionCmdCategory> panel_categories_;
  std::vector<TMotionCmdCategory> cmd_tab_categories_;
  int32_t category_count_ = 0;  // the category columns of the command lines
  int32_t format_version_ = 0;
  THeaderLayout layout_;
};

}  // namespace tav
