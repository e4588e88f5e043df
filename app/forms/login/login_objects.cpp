/*
 * Fills the login entries from settings dictionaries: a derived constructor first lets
 * TLoginObject read Name and Caption, then reads its own keys, so a missing common key is raised
 * before a specific one.
 */
#include "app/forms/login/login_objects.h"

#include "script/composites/sl_dictionary.h"

namespace tav {

TLoginObject::TLoginObject(const TSLDictionary& dictionary)
    : Name(dictionary.GetString("Name")), Caption(dictionary.GetString("Caption")) {}

TLoginProfile::TLoginProfile(const TSLDictionary& dictionary)
    : TLoginObject(dictionary),
      Select(dictionary.GetString("Select")),
      Revuzaviz(dictionary.GetString("Revuzaviz")) {}

TLoginDevicePort::TLoginDevicePort(const TSLDictionary& dictionary)
    : TLoginObject(dictionary), PortType(dictionary.GetString("PortType")) {}

}  // namespace tav
