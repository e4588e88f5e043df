#pragma once

#include <array>
#include <cstdint>

namespace tav {

// A field of a curve's info record: its key, and its width in bytes in the info image.
struct TCurveInfoField {
  const char* Key;
  int32_t Width;
  bool IsText = false;
};

// The info record's fields in the order of the info image (70 bytes); the record also holds
// "Downloaded", which the image leaves out.
inline constexpr std::array<TCurveInfoField, 17> kCurveInfoFields = {{
    {"DataOffset", 2},
    {"ObjType", 2},
    {"NoOfSetPoints", 2},
    {"DataTypeSize", 2},
    {"CurveName", 22, true},
    {"ID", 2},
    {"XLength", 4},
    {"XDimUUID", 2},
    {"YDimUUID", 2},
    {"WizardType", 2},
    {"WizardPar1", 4},
    {"WizardPar2", 4},
    {"WizardPar3", 4},
    {"WizardPar4", 4},
    {"WizardPar5", 4},
    {"WizardPar6", 4},
    {"WizardPar7", 4},
}};

// How many generator parameters a curve records.
inline constexpr int32_t kCurveWizardParCount = 7;

}  // namespace tav
