#pragma once

namespace tav {

class TCurveManager;
class TCurveTypeFile;

// Registers the fourteen generators of the curve types in their fixed order, each made from the
// type file with its registration name.
void RegisterCurveWizards(TCurveManager& manager, TCurveTypeFile& types);

}  // namespace tav
