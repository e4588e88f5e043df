#pragma once

#include <string>

namespace tav {

class TSLDictionary;

// The entries of the "Login" settings: profiles, the ports offered and device types. Each reads
// its required keys; a missing one raises the dictionary's missing-name error.
class TLoginObject {
 public:
  TLoginObject() : Name("NewName"), Caption("NewCaption") {}
  explicit TLoginObject(const TSLDictionary& dictionary);
  virtual ~TLoginObject() = default;

  std::string Name;
  std::string Caption;
};

class TLoginProfile : public TLoginObject {
 public:
  TLoginProfile() = default;
  explicit TLoginProfile(const TSLDictionary& dictionary);

  std::string Select;
  std::string Revuzaviz;
};

// A port of the Vesk server: Name is the server's port name, Caption the text shown; ports of
// the type "RS" are the serial ports a login offers.
class TLoginDevicePort : public TLoginObject {
 public:
  TLoginDevicePort() : PortType("generic") {}
  explicit TLoginDevicePort(const TSLDictionary& dictionary);

  std::string PortType;
};

class TLoginDeviceType : public TLoginObject {
 public:
  using TLoginObject::TLoginObject;
};

}  // namespace tav
