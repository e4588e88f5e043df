#pragma once

#include <cstdint>
#include <string>

#include "data/variables/types/int_var_item.h"

namespace tav {

// An integer variable of kBytes bytes, two's complement when kSigned.
template <int32_t kBytes, bool kSigned>
class TIntegerVarItem : public TIntVarItem {
 public:
  static constexpr int64_t kMinRaw = kSigned ? -(int64_t{1} << (8 * kBytes - 1)) : 0;
  static constexpr int64_t kMaxRaw =
      kSigned ? (int64_t{1} << (8 * kBytes - 1)) - 1 : (int64_t{1} << 8 * kBytes) - 1;

  // Data is kBytes zero bytes; title names the type in the property list.
  TIntegerVarItem(TVariableService& service, TVarKind kind, TDirItem& section,
                  const std::string& title);

  // The first kBytes bytes, least significant first; missing bytes count as 0.
  int64_t DataToInt(const std::string& data) const override;
  int64_t GetMinRaw() const override { return kMinRaw; }
  int64_t GetMaxRaw() const override { return kMaxRaw; }
};

extern template class TIntegerVarItem<1, false>;
extern template class TIntegerVarItem<1, true>;
extern template class TIntegerVarItem<2, false>;
extern template class TIntegerVarItem<2, true>;
extern template class TIntegerVarItem<4, false>;
extern template class TIntegerVarItem<4, true>;
extern template class TIntegerVarItem<6, false>;
extern template class TIntegerVarItem<6, true>;

// The 48-bit types read their texts with their own limits: "HEX" at most 13 characters and "BIN"
// at most 48, else "Data length to big for this data type"; the signed type takes "HEX" and "BIN"
// values from 2^47 on as negative and refuses any value above FFFFFFFFFFFF with "Value to big for
// this data type". A value beyond the type raises "<class>.DefaultDispStrToInt: value too big" or
// "... value too small".
template <bool kSigned>
class TInt48VarItem : public TIntegerVarItem<6, kSigned> {
 public:
  using TIntegerVarItem<6, kSigned>::TIntegerVarItem;

  std::string TextToData(const std::string& text) const override;

 protected:
  [[noreturn]] void RaiseOutOfRange(bool too_big) const override;
};

extern template class TInt48VarItem<false>;
extern template class TInt48VarItem<true>;

// The members, named as messages show them.
class TUInt8VarItem final : public TIntegerVarItem<1, false> {
 public:
  TUInt8VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TIntegerVarItem(service, kind, section, "UInt8 Variable") {}
};
class TSInt8VarItem final : public TIntegerVarItem<1, true> {
 public:
  TSInt8VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TIntegerVarItem(service, kind, section, "SInt8 Variable") {}
};
class TUInt16VarItem final : public TIntegerVarItem<2, false> {
 public:
  TUInt16VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TIntegerVarItem(service, kind, section, "UInt16 Variable") {}
};
class TSInt16VarItem final : public TIntegerVarItem<2, true> {
 public:
  TSInt16VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TIntegerVarItem(service, kind, section, "SInt16 Variable") {}
};
class TUInt32VarItem final : public TIntegerVarItem<4, false> {
 public:
  TUInt32VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TIntegerVarItem(service, kind, section, "UInt32 Variable") {}
};
class TSInt32VarItem final : public TIntegerVarItem<4, true> {
 public:
  TSInt32VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TIntegerVarItem(service, kind, section, "SInt32 Variable") {}
};
class TUInt48VarItem final : public TInt48VarItem<false> {
 public:
  TUInt48VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TInt48VarItem(service, kind, section, "UInt48 Variable") {}
};
class TSInt48VarItem final : public TInt48VarItem<true> {
 public:
  TSInt48VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TInt48VarItem(service, kind, section, "SInt48 Variable") {}
};

}  // namespace tav
