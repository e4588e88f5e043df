#pragma once

#include <cstdint>
#include <string>

#include "data/parameters/types/choice_member.h"
#include "data/parameters/types/generic_bool_parameter.h"

namespace tav {

// What every enumeration and radio child is to its directory, whatever the child's base: one
// value, of its member's class.
class TChoiceChild {
 public:
  virtual ~TChoiceChild() = default;

  const TChoiceChildMember& Member() const { return member_; }
  int64_t ChildValue() const { return child_value_; }

 protected:
  TChoiceChild(const TChoiceChildMember& member, int64_t child_value)
      : member_(member), child_value_(child_value) {}

 private:
  const TChoiceChildMember& member_;
  int64_t child_value_;
};

// An enumeration or radio child, on any base: its record's "ChildValue" (required, in the
// member's width) is one value of the directory above it, which it names by its caption. It has
// no value of its own: it is valid while its directory is.
template <class TBase>
class TChoiceChildParameter : public TBase, public TChoiceChild {
 public:
  TChoiceChildParameter(TParameterService& service, const TSLNamedCollection& definition,
                        const TChoiceChildMember& member);

  // "HEX" at least the member's digits and "h", "DEC" decimal, any other mode the caption.
  std::string GetChildValueText(const std::string& mode) const override;
  void SetDefault(TUnitSystem) override {}
  // Online, a child that sets visibility flags marks its directory so too.
  void TreeLoaded(bool online) override;
  bool IsValid() const override;
  const TChoiceChild* AsChoiceChild() const override { return this; }
  int64_t GetChildValue() const override { return ChildValue(); }

 protected:
  TParameter& ValueNode() override { return *this->Parent(); }
};

extern template class TChoiceChildParameter<TParameter>;
extern template class TChoiceChildParameter<TGenericBoolParameter>;

}  // namespace tav
