/*
 * Ties the program's picture indices to icon names through one constant table, which both
 * functions read. AddProgramImages walks it once to name the icons in an image list, and
 * ProgramImageName searches it for a single picture. Since both use the same rows, a window's icon
 * and the picture of the same index in the list have the same name.
 */
#include "device/model/program_images.h"

#include "ui/image_list.h"

namespace tav {

namespace {

// One row of the table. The name points to a string literal, which lasts as long as the program,
// so the pointer can be handed out without a copy.
struct TProgramImageName {
  TProgramImage image;
  const char* icon_name;  // a freedesktop standard icon name
};

// Rows are found by their image member, not by position, because the indices have gaps and the
// rows do not follow them strictly: piReadErrors is 32 but stands at position 31, and piChannel2
// is 104 but stands before piChannel3 with 102. A new picture needs a row here as well as its enum
// value. Names may repeat, as "window-close" does for piOff, piCancel and piLiveOff, so a name
// does not lead back to one picture.
constexpr TProgramImageName kImageNames[] = {
    {piOff, "window-close"},
    {piOn, "emblem-default"},
    {piOptionOff, "non-starred"},
    {piOptionOn, "starred"},
    {piNew, "document-new"},
    {piOpen, "document-open"},
    {piSaveAs, "document-save-as"},
    {piSave, "document-save"},
    {piPrint, "document-print"},
    {piCut, "edit-cut"},
    {piCopy, "edit-copy"},
    {piPaste, "edit-paste"},
    {piDelete, "edit-delete"},
    {piProject, "computer"},
    {piUp, "go-up"},
    {piHideTree, "view-fullscreen"},
    {piOscilloscope, "x-office-presentation"},
    {piCurves, "x-office-drawing"},
    {piCurve, "x-office-drawing-template"},
    {piPositionTable, "x-office-spreadsheet-template"},
    {piParameters, "folder-documents"},
    {piDirectory, "folder"},
    {piInstallFirmware, "system-software-install"},
    {piRadioDirectory, "folder-saved-search"},
    {piReboot, "system-shutdown"},
    {piGoOffline, "network-offline"},
    {piSaveImage, "media-floppy"},
    {piCurveModified, "accessories-text-editor"},
    {piLoadImage, "document-revert"},
    {piPositionTableModified, "accessories-text-editor"},
    {piMotorWizard, "applications-engineering"},
    {piReadErrors, "view-refresh"},
    {piClearView, "edit-clear-all"},
    {piVariableSection, "text-x-generic"},
    {piRead, "view-refresh"},
    {piCommandTable, "text-x-script"},
    {piProperties, "document-properties"},
    {piStartStop, "media-playback-start"},
    {piStopFirmware, "process-stop"},
    {piAdd, "list-add"},
    {piRemove, "list-remove"},
    {piMessages, "dialog-information"},
    {piLiveParameter, "changes-allow"},
    {piImportData, "document-open"},
    {piExportData, "document-save-as"},
    {piFitView, "zoom-fit-best"},
    {piStartRecording, "media-record"},
    {piAbortRecording, "process-stop"},
    {piStopRecording, "media-playback-stop"},
    {piDisplaySettings, "preferences-desktop-display"},
    {piCancel, "window-close"},
    {piEnter, "emblem-default"},
    {piDetails, "format-justify-fill"},
    {piRecordingSettings, "preferences-system"},
    {piDevice, "network-offline"},
    {piDeviceLost, "network-error"},
    {piOrientation90, "go-up"},
    {piOrientationMinus90, "go-down"},
    {piOrientationRising, "object-rotate-left"},
    {piOrientationFalling, "object-rotate-right"},
    {piOrientationLevel, "go-next"},
    {piReadMessages, "view-refresh"},
    {piControlPanel, "preferences-system"},
    {piParameterWizard, "applications-engineering"},
    {piVariables, "x-office-spreadsheet"},
    {piChannel1, "user-available"},
    {piChannel2, "user-busy"},
    {piChannel3, "user-idle"},
    {piChannel4, "user-offline"},
    {piError, "dialog-error"},
    {piLiveOff, "window-close"},
    {piLiveOn, "emblem-default"},
    {piLiveOptionOff, "non-starred"},
    {piLiveOptionOn, "starred"},
    {piObjectInspector, "document-properties"},
    {piWarning, "dialog-warning"},
    {piInformation, "dialog-information"},
    {piChange, "accessories-text-editor"},
    {piFirmwareRunning, "network-transmit-receive"},
    {piDeviceOnline, "network-idle"},
    {piFirmwareRunningMarked, "network-transmit"},
    {piFirmwareStarting, "emblem-synchronizing"},
    {piUPIDBrowser, "system-search"},
    {piRecallDisplay, "document-revert"},
    {piSaveDisplay, "document-save"},
    {piCurveDownloaded, "emblem-default"},
    {piCurveChanged, "emblem-important"},
    {piCurveDeleted, "user-trash-full"},
    {piCurveNotDownloaded, "go-down"},
    {piActualCommand, "go-next"},
    {piActualCommandInTarget, "go-last"},
    {piForceBitClear, "checkbox-symbolic"},  // a box to tick, as the windows' own
    {piForceBitSet, "checkbox-checked-symbolic"},
    {piNotForceable, "changes-prevent"},
    {piActualValueUnknown, "dialog-question"},
    {piDocument, "x-office-document"},
    {piStopFirmwareIdle, "media-playback-stop"},
    {piActualValueSet, "radio-checked-symbolic"},  // a lamp, lit or not: shown, never ticked
    {piActualValueClear, "radio-symbolic"},
};

}  // namespace

void AddProgramImages(TImageList& images) {
  // Each row names the icon at its own index. An index in a gap of the enum, such as 31, gets no
  // name from here.
  for (const TProgramImageName& name : kImageNames) images.SetIconName(name.image, name.icon_name);
}

// Searches from the top and returns the first row that matches: piChannel2 passes the row of
// piChannel1 and gives "user-busy". The caller must not free the result.
const char* ProgramImageName(TProgramImage image) {
  for (const TProgramImageName& name : kImageNames) {
    if (name.image == image) return name.icon_name;
  }
  // Reached only for a value without a row, such as 31 cast to the enum. The caller gets an empty
  // text rather than a null pointer.
  return "";
}

}  // namespace tav
