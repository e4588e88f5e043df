/*
 * Turns a curve list into what the writer script is given and checks it against the drive's curve
 * memory. PrepareCurveDownload wraps each accepted curve with TransferredCurve, adds up the bytes
 * and compares the sum with AvailableCurveMemory. Both refusals are exceptions, so a caller gets a
 * complete download or none.
 */
#include "curves/service/curve_download.h"

#include <string>

#include "curves/data/curve.h"
#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

int64_t AvailableCurveMemory(const TSLDictionary* memory_info) {
  if (!memory_info || !memory_info->Exists("CurvesBlockSize") ||
      !memory_info->Exists("MaxNumberOfCurves")) {
    return TCurveDownload::kDefaultMemory;
  }
  // A block of 4096 bytes and 16 curves give 4096 - 2 * 16 = 4064.
  return memory_info->GetInteger("CurvesBlockSize") -
         2 * memory_info->GetInteger("MaxNumberOfCurves");
}

TRef<TSLDictionary> TransferredCurve(const TCurve& curve) {
  const TRef<TSLDictionary> header = MakeRef<TSLDictionary>();
  curve.SaveInfo(*header);
  const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
  curve.SaveData(*data);
  const TRef<TSLDictionary> transferred = MakeRef<TSLDictionary>();
  transferred->AddObject("Info", header.Get());
  transferred->AddObject("Data", data.Get());
  return transferred;
}

TCurveDownload PrepareCurveDownload(const std::vector<TCurve*>& curves,
                                    const TSLDictionary* memory_info) {
  TCurveDownload download;
  download.Curves = MakeRef<TSLArray>();
  // Walking the IDs instead of the list gives the ascending order and passes over curves with IDs
  // outside the range, which are neither sent nor counted.
  for (int64_t id = TCurveDownload::kMinCurveID; id <= TCurveDownload::kMaxCurveID; ++id) {
    bool found = false;
    for (TCurve* curve : curves) {
      if (curve->GetID() != id || curve->Deleted()) continue;
      if (found) {
        throw Exception("Download aborted! Curve ID must be unique. The ID " +
                        std::to_string(id) +
                        " is used more than once. Please give correct IDs or remove not used "
                        "curves.");
      }
      found = true;
      download.Curves->Add(TransferredCurve(*curve).Get());
      // 200 set points of 4 bytes with a data offset of 16 add 816; the cast makes the product 64
      // bits wide.
      download.RequestedMemory +=
          static_cast<int64_t>(curve->GetNoOfSetPoints()) * curve->GetDataTypeSize() +
          curve->GetDataOffset();
    }
  }
  download.AvailableMemory = AvailableCurveMemory(memory_info);
  // A request that exactly fills the budget passes.
  if (download.AvailableMemory < download.RequestedMemory) {
    throw Exception("Download aborted! Memory size exceeded!\rAvailable memory: " +
                    std::to_string(download.AvailableMemory) + "\rRequested memory: " +
                    std::to_string(download.RequestedMemory) + "\r");
  }
  return download;
}

}  // namespace tav
