; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of the ZR518 programming software, made by scripts/windows with
;   makensis -DVERSION=1.00 -DSTAGE=folder-of-the-zip -DUNINSTALL_LIST=list.nsh
;            -DOUTFILE=setup.exe installer.nsi
; (list.nsh: a Delete line for every file of the folder, then an RMDir line for every folder in
; it, deepest first).
; It installs the zip's folder for all users, adds a Start menu entry and an uninstaller, and
; offers to open .dat files with the program (ticked in a silent install by /ASSOCIATE:
; setup.exe /S /ASSOCIATE).
; 64-bit like the program: a 32-bit installer would need the 32-bit side of Windows (or wine32).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define APP "ZR518 Programming Software"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zr518"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\ZR518"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

Section "!${APP}" SecProgram
  SectionIn RO
  SetRegView 64
  SetShellVarContext all  ; the Start menu entry for every user, as the files are
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\zr518.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zr518.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Off unless chosen: .dat is a name many programs use.
Section /o "Open .dat files with the program" SecAssociation
  SetRegView 64
  WriteRegStr HKLM "Software\Classes\.dat\OpenWithProgids" "zr518.datafile" ""
  WriteRegStr HKLM "Software\Classes\zr518.datafile" "" "ZR518 data file"
  WriteRegStr HKLM "Software\Classes\zr518.datafile\DefaultIcon" "" "$INSTDIR\zr518.exe,0"
  WriteRegStr HKLM "Software\Classes\zr518.datafile\shell\open\command" "" '"$INSTDIR\zr518.exe" "%1"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Association" "1"
SectionEnd

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ASSOCIATE" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecAssociation}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegValue HKLM "Software\Classes\.dat\OpenWithProgids" "zr518.datafile"
  DeleteRegKey HKLM "Software\Classes\zr518.datafile"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The installed files one by one (never the whole folder: it may be one the user chose with
  ; other files in it), then the folders if they are empty.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
