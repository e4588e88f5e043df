#pragma once

#include <cstdint>
#include <vector>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_array.h"

namespace tav {

class TCurve;
class TSLDictionary;

// What a download of the download list sends: the curves of IDs 1 to 100 not marked deleted, in
// ascending ID order, each as its transferred-curve dictionary ("Info" the header, "Data" the
// data), and the memory they take against the drive's budget.
struct TCurveDownload {
  static constexpr int64_t kMinCurveID = 1;
  static constexpr int64_t kMaxCurveID = 100;
  static constexpr int64_t kDefaultMemory = 0xFF00;

  TRef<TSLArray> Curves;
  int64_t RequestedMemory = 0;
  int64_t AvailableMemory = kDefaultMemory;
};

// The memory a drive offers its curves: "CurvesBlockSize" less two bytes per curve of
// "MaxNumberOfCurves" when the description gives both, else FF00h bytes.
int64_t AvailableCurveMemory(const TSLDictionary* memory_info);

// Builds the download of the list; an ID used twice or a budget exceeded raises the message
// that the user is shown.
TCurveDownload PrepareCurveDownload(const std::vector<TCurve*>& curves,
                                    const TSLDictionary* memory_info);

// The dictionary in which a transfer script gets or gives one curve.
TRef<TSLDictionary> TransferredCurve(const TCurve& curve);

}  // namespace tav
