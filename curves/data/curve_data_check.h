#pragma once

namespace tav {

class TSLDictionary;

// Checks a stored curve's data dictionary, which comes from a drive's transfer script or a
// configuration file, before a curve takes it: "Info" a dictionary whose every key is present
// and of its type, each integer within the width of its image field, "DataTypeSize" 1 to 8 and
// "Downloaded", when present, a boolean; "Data" an array of "NoOfSetPoints" integers, each
// within "DataTypeSize" bytes. A failure raises "TCurve.CreateOpen: invalid curve data (<key>)".
void CheckStoredCurve(const TSLDictionary& data);

}  // namespace tav
