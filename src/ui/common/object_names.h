// SPDX-License-Identifier: GPL-3.0-or-later
// The object names of the windows and their controls, in one place. They keep the names the
// controls had in the first version of this program (frmMain, txtVfoFreq_0, mnuCOM_Other, ...):
// the help contexts, the manuals and the tests find controls by them, and they stay stable when
// the C++ members are renamed. Each window adds its own section.
#pragma once

namespace zr518::objname {

// The main window (frmMain): its menus
inline constexpr char kMainWindow[] = "frmMain";
// Entries of this menu spell out the menu's value, an underscore and a word, as in "mnuFile_New".
// The literals are independent: changing kFileMenu leaves its entries as they are. A misspelt
// value still compiles, and QObject::findChild then simply returns nullptr.
inline constexpr char kFileMenu[] = "mnuFile";
inline constexpr char kFileNew[] = "mnuFile_New";
inline constexpr char kFileOpen[] = "mnuFile_Open";
inline constexpr char kFileSave[] = "mnuFile_Save";
inline constexpr char kFileSaveAs[] = "mnuFile_SaveAs";
inline constexpr char kFileExit[] = "mnuFile_Exit";
// The recent files submenu; its entries are "mnuFile_Recent1" (the newest) .. "mnuFile_Recent8".
inline constexpr char kFileRecent[] = "mnuFile_Recent";
inline constexpr char kFileImportChannels[] = "mnuFile_ImportChannels";
inline constexpr char kFileExportChannels[] = "mnuFile_ExportChannels";
inline constexpr char kFilePrint[] = "mnuFile_Print";
inline constexpr char kFileExportPdf[] = "mnuFile_ExportPdf";
inline constexpr char kModelMenu[] = "mnuModel";
inline constexpr char kModelInfo[] = "mnuModel_Info";
// This menu and the Edit menu both have Copy, Paste, Clear, Delete and Insert, and the toolbar
// repeats the first three. Just the stems keep them apart: "mnuMemCH_Copy", "mnuEdit_Copy" and
// "tlbActions_Copy".
inline constexpr char kChannelMenu[] = "mnuMemCH";
inline constexpr char kChannelCopy[] = "mnuMemCH_Copy";
inline constexpr char kChannelPaste[] = "mnuMemCH_Paste";
inline constexpr char kChannelClear[] = "mnuMemCH_Clear";
inline constexpr char kChannelDelete[] = "mnuMemCH_Delete";
inline constexpr char kChannelInsert[] = "mnuMemCH_Insert";
// More names with the stem "mnuEdit_" stand further down, from kEditUndo to kEditSortByName, so
// look in both places before adding one.
inline constexpr char kEditMenu[] = "mnuEdit";
inline constexpr char kEditOptionalFeatures[] = "mnuEdit_OptFeatures";
inline constexpr char kEditDeviation[] = "mnuEdit_Deviation";
// The value ends in ANI, not Radio. Constants and values do not always match, so search for both
// when tracing a control.
inline constexpr char kEditRadio[] = "mnuEdit_ANI";
inline constexpr char kEditEmbeddedMessage[] = "mnuEdit_EmbMsg";
// Further entries of this menu are declared lower down: kProgramBackUp, kProgramVerify,
// kProgramFleetWrite and kProgramBackUps.
inline constexpr char kProgramMenu[] = "mnuProgram";
inline constexpr char kProgramRead[] = "mnuProgram_Read";
inline constexpr char kProgramWrite[] = "mnuProgram_Write";
inline constexpr char kLanguageMenu[] = "mnuLan";
// The two languages follow the stem "mnuLan" directly, without the underscore the other menus use,
// so a search for "mnuLan_" would miss them.
inline constexpr char kLanguageEnglish[] = "mnuLanE";
inline constexpr char kLanguageChinese[] = "mnuLanC";
inline constexpr char kHelpMenu[] = "mnuHelp";
inline constexpr char kHelpManual[] = "mnuHelp_Manual";
inline constexpr char kHelpAbout[] = "mnuHelp_About";

// The Communication Port menu (mnuCOM)
inline constexpr char kPortMenu[] = "mnuCOM";
// These four are also reached by index through kPortComEntries at the end of the header, which has
// to keep their order.
inline constexpr char kPortCom1[] = "mnuCOM_COM1";
inline constexpr char kPortCom2[] = "mnuCOM_COM2";
inline constexpr char kPortCom3[] = "mnuCOM_COM3";
inline constexpr char kPortCom4[] = "mnuCOM_COM4";
// This entry and the next three are not in kPortComEntries, so a loop over that array leaves them
// out.
inline constexpr char kPortSystem[] = "mnuCOM_Port";
inline constexpr char kPortCustom[] = "mnuCOM_Custom";
inline constexpr char kPortOther[] = "mnuCOM_Other";
inline constexpr char kPortSimulated[] = "mnuCOM_Simulated";

// The toolbar and the status bar
inline constexpr char kToolBar[] = "tlbActions";
// A tool button and the menu entry for the same command are separate objects with separate names:
// kToolRead is "tlbActions_Read" and kProgramRead is "mnuProgram_Read". Finding one does not give
// the other.
inline constexpr char kToolNew[] = "tlbActions_New";
inline constexpr char kToolOpen[] = "tlbActions_Open";
inline constexpr char kToolSave[] = "tlbActions_Save";
inline constexpr char kToolCopy[] = "tlbActions_Copy";
inline constexpr char kToolPaste[] = "tlbActions_Paste";
inline constexpr char kToolClear[] = "tlbActions_Clear";
inline constexpr char kToolRead[] = "tlbActions_Read";
inline constexpr char kToolWrite[] = "tlbActions_Write";
inline constexpr char kToolAbout[] = "tlbActions_About";
inline constexpr char kStatusBar[] = "staDateTime";
// The date and the time extend the status bar's own value, "staDateTime". The port and the radio
// state do not, so a search by that stem misses them.
inline constexpr char kStatusDate[] = "staDateTime_Date";
inline constexpr char kStatusTime[] = "staDateTime_Time";
inline constexpr char kStatusPort[] = "staPort";
inline constexpr char kStatusRadioState[] = "staRadioState";

// The central area: VFO row, channel grid, Manual option, Channel Edit
inline constexpr char kCentralArea[] = "picMain";
inline constexpr char kVfoRow[] = "fraVfo";
// The suffix alone tells the two frequency fields apart: _0 is the receive frequency and _1 the
// offset. Swapped values would still compile and give each field the other's name.
inline constexpr char kVfoReceiveFrequency[] = "txtVfoFreq_0";
inline constexpr char kVfoOffset[] = "txtVfoFreq_1";
inline constexpr char kVfoStep[] = "cboVfoStep";
inline constexpr char kVfoDuplex[] = "cboVfoDuplex";
// Capitals count, because Qt compares object names case-sensitively. This value has "DeCode", the
// channel edit dialog's has "Decode", and the encode box next to this one has "Encode".
inline constexpr char kVfoDecode[] = "cboVfoDeCode";
inline constexpr char kVfoEncode[] = "cboVfoEncode";
// "Command1" is also the value of kChannelEditCancel and the stem of the deviation window's
// buttons. QObject::findChild searches all descendants by default, so start from the window that
// is meant; otherwise a child dialog's button could be the one returned.
inline constexpr char kVfoMoreButton[] = "Command1";
inline constexpr char kChannelFrame[] = "fraMemChannel";
inline constexpr char kChannelGrid[] = "msgMemChannel";
inline constexpr char kChannelTextEditor[] = "txtMemChannel";
inline constexpr char kChannelToneEditor[] = "cboQtDqt";
inline constexpr char kChannelChoiceEditor[] = "cboPowerScan";
inline constexpr char kChannelNameEditor[] = "txtMemName";
inline constexpr char kManualOptionLabel[] = "Lblset";
inline constexpr char kManualOption[] = "CboSet";
// The channel edit dialog's OK button has this same value, "Command2", so here too the window
// searched decides which button is found.
inline constexpr char kChannelEditButton[] = "Command2";

// The About window (frmAbout)
inline constexpr char kAboutDialog[] = "frmAbout";
inline constexpr char kAboutText[] = "lblAbout";
inline constexpr char kAboutOk[] = "cmdOK";

// The help window (the program's own viewer of the manual)
inline constexpr char kHelpWindow[] = "frmHelp";
inline constexpr char kHelpBrowser[] = "txtHelp";
inline constexpr char kHelpBack[] = "cmdBack";
inline constexpr char kHelpForward[] = "cmdForward";
inline constexpr char kHelpContents[] = "cmdContents";
inline constexpr char kHelpWebBrowser[] = "cmdWebBrowser";
inline constexpr char kHelpClose[] = "cmdClose";

// The transfer window (frmClone)
inline constexpr char kTransferDialog[] = "frmClone";
// Two more names of this window, kTransferTimeLeft and kTransferCancel, are declared further down.
inline constexpr char kTransferProgress[] = "prgPercent";
inline constexpr char kTransferPercent[] = "lblPercent";

// Optional features (frmOptFeatures)
inline constexpr char kOptionalFeaturesDialog[] = "frmOptFeatures";
inline constexpr char kOptionalFeaturesTabs[] = "SSTab1";
// This value starts with a capital "Cbo" where the neighbouring boxes have "cbo", so a
// case-sensitive match on the prefix would skip it.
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
inline constexpr char kRadioCellEditor[] = "txtRadio";

// Embedded message (frmEmbMsg)
inline constexpr char kEmbeddedMessageDialog[] = "frmEmbMsg";
inline constexpr char kEmbeddedMessageText[] = "txtMsg";

// Model information (frmModelInfo)
inline constexpr char kModelInfoDialog[] = "frmModelInfo";
inline constexpr char kModelTypeLabel[] = "lblModelType";
inline constexpr char kModelType[] = "cboModelType";
inline constexpr char kCustomLimitsLabel[] = "LblModel";
// The number after the underscore is the index: 0 for the lower limit and 1 for the upper. The 1
// before it belongs to the stem "TxtFreq1".
inline constexpr char kLowerLimit[] = "TxtFreq1_0";
inline constexpr char kUpperLimit[] = "TxtFreq1_1";

// Buttons every settings dialog has
inline constexpr char kDialogOk[] = "cmdOK";
inline constexpr char kDialogCancel[] = "cmdCancel";

// Safety nets: undo and redo, back-up and verify around a write, the transfer window's Cancel
// button and time left
inline constexpr char kEditUndo[] = "mnuEdit_Undo";
inline constexpr char kEditRedo[] = "mnuEdit_Redo";
// Rows at once: the Edit menu's block commands, also in the rows' own right-click menu
inline constexpr char kEditCut[] = "mnuEdit_Cut";
inline constexpr char kEditSelectAll[] = "mnuEdit_SelectAll";
inline constexpr char kEditCopy[] = "mnuEdit_Copy";
inline constexpr char kEditPaste[] = "mnuEdit_Paste";
inline constexpr char kEditClear[] = "mnuEdit_Clear";
inline constexpr char kEditDelete[] = "mnuEdit_Delete";
inline constexpr char kEditInsert[] = "mnuEdit_Insert";
inline constexpr char kEditMoveUp[] = "mnuEdit_MoveUp";
inline constexpr char kEditMoveDown[] = "mnuEdit_MoveDown";
inline constexpr char kEditSortByFrequency[] = "mnuEdit_SortFreq";
inline constexpr char kEditSortByName[] = "mnuEdit_SortName";
// The right-click menu has its own name, but no entry is named after it; its commands are the
// "mnuEdit_" ones above.
inline constexpr char kRowMenu[] = "mnuRows";
// One letter separates this from kProgramBackUps, in the constant and in the value:
// "mnuProgram_BackUp" is this entry, "mnuProgram_BackUps" the one that belongs to the Back-ups
// window.
inline constexpr char kProgramBackUp[] = "mnuProgram_BackUp";
inline constexpr char kProgramVerify[] = "mnuProgram_Verify";
inline constexpr char kTransferTimeLeft[] = "lblTimeLeft";
inline constexpr char kTransferCancel[] = "cmdCancel";

// The channel edit dialog (frmMrEdit)
inline constexpr char kChannelEditDialog[] = "frmMrEdit";
inline constexpr char kChannelEditFrame[] = "fraChannel";
inline constexpr char kChannelEditNumber[] = "lblChNum1";
// The receive field starts with "txt" and the transmit field with "Txt", so neither value can be
// derived from the other by swapping Rx and Tx.
inline constexpr char kChannelEditReceive[] = "txtRxFreq";
inline constexpr char kChannelEditTransmit[] = "TxtTxFreq";
inline constexpr char kChannelEditNameFrame[] = "fraChName";
inline constexpr char kChannelEditName[] = "TxtChName";
inline constexpr char kChannelEditDecode[] = "cboDecode";
inline constexpr char kChannelEditEncode[] = "cboEncode";
inline constexpr char kChannelEditPower[] = "cboTxPower";
inline constexpr char kChannelEditWideNarrow[] = "cboBankWide";
inline constexpr char kChannelEditOption[] = "cboChOption";
inline constexpr char kChannelEditBeatShift[] = "cboChBeat";
inline constexpr char kChannelEditVox[] = "chkChVox";
inline constexpr char kChannelEditBcl[] = "chkChBCL";
inline constexpr char kChannelEditScan[] = "chkChScan";
inline constexpr char kChannelEditTxStop[] = "chkChTxStop";
// The numbers run against the usual order: Command2 is OK and Command1 is Cancel. In the main
// window the same two values name kChannelEditButton and kVfoMoreButton.
inline constexpr char kChannelEditOk[] = "Command2";
inline constexpr char kChannelEditCancel[] = "Command1";

// The VFO edit dialog (frmVfoEdit)
inline constexpr char kVfoEditDialog[] = "frmVfoEdit";
inline constexpr char kVfoEditFrame[] = "fraVfoEdit";
// The fields of this dialog start with "Vfo" or "ChkVfo", while the main window's VFO row puts the
// kind of control first. kVfoEditStep is "VfoStep" but kVfoStep is "cboVfoStep", so the two sets
// cannot stand in for each other.
inline constexpr char kVfoEditReceive[] = "VfoRxFreq";
inline constexpr char kVfoEditOffset[] = "VfoOffSet";
inline constexpr char kVfoEditDecode[] = "VfoDeCode";
inline constexpr char kVfoEditEncode[] = "VfoEncode";
inline constexpr char kVfoEditStep[] = "VfoStep";
inline constexpr char kVfoEditVox[] = "ChkVfoVox";
inline constexpr char kVfoEditDuplex[] = "VfoDuplex";
inline constexpr char kVfoEditBcl[] = "ChkVfoBcl";
inline constexpr char kVfoEditPower[] = "VfoTxPower";
inline constexpr char kVfoEditWideNarrow[] = "VfoBankWide";
inline constexpr char kVfoEditOption[] = "VfoOption";
inline constexpr char kVfoEditBeatShift[] = "VfoBeatShift";

// The service windows: deviation tuning (frmdeviation) and the memory map (frmMemoryMap)
inline constexpr char kDeviationDialog[] = "frmdeviation";
inline constexpr char kDeviationFrame[] = "Frame1";
// This is the stem of nine names. An underscore and the index are added to it, so index 3 gives
// "QTDEVGrid_3"; kVfoLabelPrefix, in contrast, already ends in its underscore.
inline constexpr char kDeviationGrid[] = "QTDEVGrid";  // QTDEVGrid_0 .. QTDEVGrid_8
inline constexpr char kDeviationCellEditor[] = "TxtQTDev";
inline constexpr char kDeviationDqtLabel[] = "Label1";
inline constexpr char kDeviationDqt[] = "TxtDCSDev";
inline constexpr char kDeviationBusy[] = "Label2";
// The index and its underscore have to be added to reach one of the four buttons. The bare text
// equals kVfoMoreButton and kChannelEditCancel, so a lookup without the index asks for a different
// button.
inline constexpr char kDeviationButton[] = "Command1";  // Command1_0 Read .. Command1_3 Apply
inline constexpr char kMemoryMapDialog[] = "frmMemoryMap";
inline constexpr char kMemoryMapGrid[] = "msgMemory";
inline constexpr char kMemoryMapEditor[] = "txtMemory";
inline constexpr char kMemoryMapAddress[] = "lblAddr";

// The Fleet Write window and its menu entry.
inline constexpr char kProgramFleetWrite[] = "mnuProgram_FleetWrite";
// The names of this window's controls all contain "Fleet", so "cmdFleetCancel" and "cmdFleetClose"
// cannot be mistaken for the "cmdCancel" and "cmdClose" of other windows, even in a search that
// starts from a common parent.
inline constexpr char kFleetDialog[] = "frmFleet";
inline constexpr char kFleetPorts[] = "lstFleetPorts";
inline constexpr char kFleetSimulated[] = "spnFleetSimulated";
inline constexpr char kFleetBackUp[] = "chkFleetBackUp";
inline constexpr char kFleetBackUpFolder[] = "txtFleetBackUpFolder";
inline constexpr char kFleetBrowse[] = "cmdFleetBrowse";
inline constexpr char kFleetVerify[] = "chkFleetVerify";
inline constexpr char kFleetMessage[] = "txtFleetMessage";
inline constexpr char kFleetFirstUnit[] = "spnFleetFirstUnit";
inline constexpr char kFleetRetries[] = "spnFleetRetries";
inline constexpr char kFleetKeepGoing[] = "chkFleetKeepGoing";
inline constexpr char kFleetCount[] = "spnFleetCount";
inline constexpr char kFleetTable[] = "msgFleetRadios";
inline constexpr char kFleetSummary[] = "lblFleetSummary";
inline constexpr char kFleetStart[] = "cmdFleetStart";
inline constexpr char kFleetCancel[] = "cmdFleetCancel";
inline constexpr char kFleetSaveReport[] = "cmdFleetSaveReport";
inline constexpr char kFleetClose[] = "cmdFleetClose";

// View > All Columns; Program > Back-ups... and its window.
inline constexpr char kViewMenu[] = "mnuView";
inline constexpr char kViewAllColumns[] = "mnuView_AllColumns";
inline constexpr char kViewClassicKeys[] = "mnuView_ClassicKeys";
inline constexpr char kViewStandardKeys[] = "mnuView_StandardKeys";
inline constexpr char kProgramBackUps[] = "mnuProgram_BackUps";
inline constexpr char kBackUpsDialog[] = "frmBackUps";
inline constexpr char kBackUpsTable[] = "msgBackUps";
inline constexpr char kBackUpsEmpty[] = "lblBackUpsEmpty";
inline constexpr char kBackUpsOpen[] = "cmdBackUpsOpen";
inline constexpr char kBackUpsCompare[] = "cmdBackUpsCompare";
// The value has "BackUp" without the s of "frmBackUps", so the window's stem does not lead to it.
inline constexpr char kBackUpsDifferences[] = "frmBackUpDifferences";
inline constexpr char kBackUpsDifferenceText[] = "txtBackUpDifferences";

// Indexed names: the prefix followed by the number.
inline constexpr char kVfoLabelPrefix[] = "lblVFO_";  // lblVFO_0 .. lblVFO_5, the VFO captions
// Index i holds the entry for COM i + 1: kPortComEntries[2] is "mnuCOM_COM3". The elements point
// to the constants above, so a changed value carries over by itself. The size is written out, so a
// fifth port needs a larger number as well as an initialiser; a larger number alone would leave a
// null pointer at the end.
inline constexpr const char* kPortComEntries[4] = {kPortCom1, kPortCom2, kPortCom3, kPortCom4};

}  // namespace zr518::objname
