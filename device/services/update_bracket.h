#pragma once

#include "device/services/service_provider.h"

namespace tav {

// A provider's update bracket around a scope: the changes made in it end in one update procedure,
// after the outermost bracket, also when the scope is left by an exception.
//   TUpdateBracket bracket(service.Provider());
class TUpdateBracket {
 public:
  explicit TUpdateBracket(TServiceProvider& provider) : provider_(provider) {
    provider_.BeginUpdate();
  }
  ~TUpdateBracket() { provider_.EndOfUpdate(); }
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;

 private:
  TServiceProvider& provider_;
};

}  // namespace tav
