#pragma once

namespace tav {

class TImageList;

// The pictures of the program's shared image list (the main form's, which the model tree and
// every window's tool bars, menus and lists show), by the index the windows use.
enum TProgramImage : int {
  piOff = 0,  // a yes/no parameter that is off
  piOn = 1,
  piOptionOff = 2,  // a choice of a radio directory that is not chosen
  piOptionOn = 3,
  piNew = 4,
  piOpen = 5,  // a configuration file imported
  piSaveAs = 6,  // a configuration file exported
  piSave = 7,
  piPrint = 8,
  piCut = 9,
  piCopy = 10,  // also a duplicate
  piPaste = 11,
  piDelete = 12,
  piProject = 13,  // the root of the model tree
  piUp = 14,
  piHideTree = 15,
  piOscilloscope = 16,
  piCurves = 17,
  piCurve = 18,
  piPositionTable = 19,
  piParameters = 20,  // the root of a drive's parameter tree
  piDirectory = 21,
  piInstallFirmware = 22,
  piRadioDirectory = 23,
  piReboot = 24,
  piGoOffline = 25,
  piSaveImage = 26,  // a drive's image saved to a file
  piCurveModified = 27,
  piLoadImage = 28,
  piPositionTableModified = 29,
  piMotorWizard = 30,
  piReadErrors = 32,
  piClearView = 33,
  piVariableSection = 35,
  piRead = 39,  // values read from the drive
  piCommandTable = 40,
  piProperties = 48,
  piStartStop = 51,
  piStopFirmware = 52,  // while it runs
  piAdd = 53,
  piRemove = 55,
  piMessages = 58,
  piLiveParameter = 59,  // a parameter the drive takes while it runs
  piImportData = 63,
  piExportData = 64,
  piFitView = 65,
  piStartRecording = 66,
  piAbortRecording = 67,
  piStopRecording = 68,
  piDisplaySettings = 69,
  piCancel = 70,
  piEnter = 71,
  piDetails = 72,
  piRecordingSettings = 73,
  piDevice = 87,  // a drive that is not online
  piDeviceLost = 88,  // no answer, another drive, or the connection lost
  piOrientation90 = 89,
  piOrientationMinus90 = 90,
  piOrientationRising = 91,
  piOrientationFalling = 92,
  piOrientationLevel = 93,
  piReadMessages = 95,
  piControlPanel = 97,
  piParameterWizard = 98,
  piVariables = 100,
  piChannel1 = 101,
  piChannel3 = 102,
  piChannel4 = 103,
  piChannel2 = 104,
  piError = 107,
  piLiveOff = 110,  // yes/no and radio choices the drive takes while it runs
  piLiveOn = 111,
  piLiveOptionOff = 112,
  piLiveOptionOn = 113,
  piObjectInspector = 114,
  piWarning = 115,
  piInformation = 116,
  piChange = 117,
  piFirmwareRunning = 119,
  piDeviceOnline = 120,  // online, the firmware not running
  piFirmwareRunningMarked = 121,
  piFirmwareStarting = 122,
  piUPIDBrowser = 123,
  piRecallDisplay = 124,
  piSaveDisplay = 125,
  piCurveDownloaded = 126,
  piCurveChanged = 127,
  piCurveDeleted = 128,
  piCurveNotDownloaded = 129,
  piActualCommand = 132,
  piActualCommandInTarget = 133,
  piForceBitClear = 136,
  piForceBitSet = 137,
  piNotForceable = 138,
  piActualValueUnknown = 141,
  piDocument = 142,  // a manual in the documents menu
  piStopFirmwareIdle = 143,  // while it does not run
  piActualValueSet = 144,
  piActualValueClear = 145,
};

// Names the icon of every picture above in the list.
void AddProgramImages(TImageList& images);
// The freedesktop icon name of a picture, for a window's icon.
const char* ProgramImageName(TProgramImage image);

}  // namespace tav
