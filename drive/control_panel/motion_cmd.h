#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/properties/property_list.h"
#include "device/properties/property_object.h"
#include "drive/control_panel/motion_cmd_par.h"

namespace tav {

// The name that a "<UPID>" reference of the motion-command list stands for: the UPID text and
// the caption of the parameter or variable of that number; nothing when the drive has neither.
using TUpidNamer = std::function<std::optional<std::string>(int32_t)>;

// One description column of the motion-command list.
struct TDescriptionLanguage {
  std::string Language;
  int32_t Column = 0;  // zero-based field index
};

// The fields of one line of the motion-command list, taken one by one: each is the text up to
// the next ";" (the rest of the line when there is none, then empty fields), with "\c" read as
// "," and "<UPID>" references replaced by their names.
class TMotionCmdFields {
 public:
  TMotionCmdFields(const std::string& line, const TUpidNamer& name_of);

  std::string Next();
  void Skip(int32_t count);
  // The field at the zero-based index of the whole line.
  std::string At(int32_t index) const;

 private:
  std::string Resolved(const std::string& raw) const;

  std::vector<std::string> raw_;
  size_t next_ = 0;
  const TUpidNamer& name_of_;
};

// One motion command: its IDs, name, parameter layout and, as the property list's info texts,
// its descriptions.
class TMotionCmd final : public TPropertyObject {
 public:
  static constexpr int32_t kMaxParameters = 6;

  TMotionCmd();
  TMotionCmd(const TMotionCmd&) = delete;
  TMotionCmd& operator=(const TMotionCmd&) = delete;

  // Fills the command from a command line whose first category_count + 2 fields are the marks.
  // A numeric field that is no integer raises the conversion's error.
  void Parse(const std::string& line, const std::vector<TDescriptionLanguage>& languages,
             const TUpidNamer& name_of, int32_t category_count);
  void AddParameter(std::unique_ptr<TMotionCmdPar> parameter);

  // The parameter names joined by ", "; "---" without parameters.
  std::string GetParameterNames() const;
  // 1 the name, 2 the master ID ("%.2Xh"), 3 the sub ID ("%Xh"), 4 the parameter names.
  std::string GetPropertyText(int32_t index) const;
  // The bytes the command takes, its header included.
  int32_t GetSize() const;

  int32_t ParameterCount() const { return static_cast<int32_t>(parameters_.size()); }
  const TMotionCmdPar& Parameter(int32_t index) const { return *parameters_.at(index); }
  TPropertyList& Properties() { return properties_; }
  const TPropertyList& Properties() const { return properties_; }

  int32_t MasterID = 0;
  int32_t SubID = 0;
  std::string Name;
  bool NoSequence = false;

 private:
  // Reads one parameter group; false at a group whose name is empty.
  bool ParseParameter(TMotionCmdFields& fields);

  std::vector<std::unique_ptr<TMotionCmdPar>> parameters_;
  TPropertyList properties_;
};

}  // namespace tav
