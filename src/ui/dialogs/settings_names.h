// Object names of the settings dialogs and their controls, kept stable for the tests and help.
#pragma once

namespace zr518::objname {

// Optional features (frmOptFeatures)
inline constexpr char kOptionalFeaturesDialog[] = "frmOptFeatures";
// A lookup by object name is resolved at run time: after a change to one of these strings the code
// still compiles, but a search for the old text finds nothing.
inline constexpr char kOptionalFeaturesTabs[] = "SSTab1";
// Case counts, as Qt compares object names exactly. This one begins with a capital C, unlike the
// other combo boxes; LblModel and the two TxtFreq1 names below are capitalised as well.
inline constexpr char kScramblerGroup[] = "CboScramblerG";
inline constexpr char kSquelchLevel[] = "cboSqLevel";
inline constexpr char kTimeOutTimer[] = "cboTot";
inline constexpr char kAutoPowerOff[] = "cboAPO";
inline constexpr char kScanModes[] = "cboScanModes";
inline constexpr char kKeyLock[] = "cboKeyLock";
inline constexpr char kVoxFrame[] = "fraVox";
inline constexpr char kVoxLevel[] = "cboVoxLevel";
inline constexpr char kVoxDelay[] = "cboVoxDelay";
inline constexpr char kVoxInhibit[] = "chkVoxInt";
inline constexpr char kWorkModes[] = "cboModes";
inline constexpr char kBatterySave[] = "cboBattSave";
inline constexpr char kBeepTone[] = "cboBeepTone";
inline constexpr char kRogerTone[] = "cboRogerTone";
inline constexpr char kLamp[] = "cboLamp";
inline constexpr char kChannelDisplay[] = "cboChDis";
inline constexpr char kReceiverInhibit[] = "chkRecStop";
inline constexpr char kPowerOnFrame[] = "fraPowerOn";
inline constexpr char kMessageMode[] = "cboMsgMode";
inline constexpr char kPowerOnMessage[] = "txtPoweronmsg";
inline constexpr char kPassword[] = "chkPassword";
inline constexpr char kPasswordPin[] = "txtPasswordpin";

// Broadcast radio channels (frmRadio)
inline constexpr char kRadioDialog[] = "frmRadio";
inline constexpr char kRadioFrame[] = "fraRadio";
inline constexpr char kRadioChannel[] = "cboRadioCh";
inline constexpr char kRadioGrid[] = "MSRadioGrid";
// RadioChannelsDialog passes this name to the floating editor in its rules, whereas it sets the
// names of the grid and the combo box itself.
inline constexpr char kRadioCellEditor[] = "txtRadio";

// Embedded message (frmEmbMsg)
inline constexpr char kEmbeddedMessageDialog[] = "frmEmbMsg";
inline constexpr char kEmbeddedMessageText[] = "txtMsg";

// Model information (frmModelInfo)
inline constexpr char kModelInfoDialog[] = "frmModelInfo";
inline constexpr char kModelTypeLabel[] = "lblModelType";
inline constexpr char kModelType[] = "cboModelType";
inline constexpr char kCustomLimitsLabel[] = "LblModel";
inline constexpr char kLowerLimit[] = "TxtFreq1_0";
// The suffix counts from 0, so the upper limit ends in 1.
inline constexpr char kUpperLimit[] = "TxtFreq1_1";

// Buttons every settings dialog has
inline constexpr char kDialogOk[] = "cmdOK";
// Shared between dialogs, so a search should start from the dialog concerned: from a common
// parent, the name can match more than one button.
inline constexpr char kDialogCancel[] = "cmdCancel";

}  // namespace zr518::objname
