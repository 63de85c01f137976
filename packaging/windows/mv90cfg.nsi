; The setup program of mv90cfg for 64-bit Windows, made by scripts/package-windows.sh:
;   makensis -DVERSION=1.0 -DSTAGE=folder-with-the-files -DOUTFILE=setup.exe mv90cfg.nsi
; By default a per-user install that needs no administrator: the programs in the user's own
; programs folder, the Start-menu shortcut starting in %LOCALAPPDATA%\mv90cfg. With /AllUsers
; (elevated): Program Files, the shortcut starting in %PUBLIC%\Documents\mv90cfg, which every
; user may write. Either way the trace io_debug.txt lands in a writable folder. /S installs and
; uninstalls silently; /D=folder (last) chooses the programs' folder.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "mv90cfg"
!define PUBLISHER "the mv90cfg developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT License"

!define MUI_ICON "${STAGE}\mv90cfg.ico"
!define MUI_UNICON "${STAGE}\mv90cfg.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(RunProgram)"
!define MUI_FINISHPAGE_RUN_FUNCTION RunFromWorkDir
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The language is Windows' own: Russian on a Russian Windows, English on any other.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString NeedsAdmin ${LANG_ENGLISH} "Installing for all users (/AllUsers) needs administrator rights: start the setup as administrator, or without /AllUsers for yourself alone."
LangString NeedsAdmin ${LANG_RUSSIAN} "Для установки для всех пользователей (/AllUsers) нужны права администратора: запустите установку от имени администратора или без /AllUsers — только для себя."
LangString RunProgram ${LANG_ENGLISH} "Start ${PRODUCT}"
LangString RunProgram ${LANG_RUSSIAN} "Запустить ${PRODUCT}"
LangString ProgramsSection ${LANG_ENGLISH} "Programs"
LangString ProgramsSection ${LANG_RUSSIAN} "Программы"

; The folder the shortcut starts in, where the trace is written.
Var WorkDir

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${If} ${Errors}
    SetShellVarContext current
    StrCpy $WorkDir "$LOCALAPPDATA\${PRODUCT}"
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${EndIf}
    Return
  ${EndIf}
  UserInfo::GetAccountType
  Pop $1
  ${If} $1 != "Admin"
    MessageBox MB_ICONSTOP "$(NeedsAdmin)" /SD IDOK
    SetErrorLevel 740  ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
  SetShellVarContext all
  StrCpy $WorkDir "$DOCUMENTS\${PRODUCT}"
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${EndIf}
FunctionEnd

; The program started from the last page starts where its shortcut does.
Function RunFromWorkDir
  SetOutPath "$WorkDir"
  Exec '"$INSTDIR\mv90cfg.exe"'
FunctionEnd

Section "$(ProgramsSection)" Programs
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\mv90cfg.exe"
  File "${STAGE}\mv90ctl.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$WorkDir"
  ${If} $WorkDir == "$DOCUMENTS\${PRODUCT}"
    ; Every user (the built-in Users group, by its SID) may create and change files there.
    nsExec::Exec '"$SYSDIR\icacls.exe" "$WorkDir" /grant *S-1-5-32-545:(OI)(CI)M'
    Pop $0
  ${EndIf}
  ; A shortcut starts in the output folder current when it is made.
  SetOutPath "$WorkDir"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\mv90cfg.exe" "" "$INSTDIR\mv90cfg.exe" 0
  SetOutPath "$INSTDIR"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mv90cfg.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The uninstaller takes the context of the install it belongs to: all users when the
; machine's entry names its folder.
Function un.onInit
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; What the setup installed, and nothing else: the traces and files in the working folder stay.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\mv90cfg.exe"
  Delete "$INSTDIR\mv90ctl.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
