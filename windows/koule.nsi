; The Windows installer, one per processor. windows/make_packages.py runs
;   makensis -DVERSION=1.0 -DARCH=x86_64|i686 -DSTAGE=<folder> -DOUTFILE=<file> koule.nsi
; with STAGE holding koule.exe, koule.ico and LICENSE.txt, their times set to
; the release date so that the same sources give the same installer.
;
; Per-machine (Program Files) or per-user (the user's own programs folder,
; %LOCALAPPDATA%\Programs): chosen on a page, or by /AllUsers or /CurrentUser
; on the command line; /S installs and uninstalls silently.

!ifndef VERSION | ARCH | STAGE | OUTFILE
  !error "define VERSION, ARCH, STAGE and OUTFILE"
!endif

; Each installer runs as the program it installs: 64-bit for x86_64 (an
; x86_64 system needs no 32-bit layer for it), 32-bit for i686.
!if "${ARCH}" == "x86_64"
  Target amd64-unicode
!else if "${ARCH}" == "i686"
  Target x86-unicode
!else
  !error "ARCH is x86_64 or i686, not ${ARCH}"
!endif
ManifestDPIAware true
SetCompressor /SOLID lzma
!pragma warning error all  ; our build treats the script's warnings as errors

!define PRODUCT "Koule"
!define PUBLISHER "The Koule developers"
!define EXE "koule.exe"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; Add/Remove Programs reads this key, in HKLM or HKCU as installed.
!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_PARENT}\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
; The file's own version resource, as Explorer shows it: four numbers.
!searchparse /noerrors "${VERSION}.0.0.0" "" VERSION_1 "." VERSION_2 "." VERSION_3 "." VERSION_4 "."
VIProductVersion "${VERSION_1}.${VERSION_2}.${VERSION_3}.${VERSION_4}"
VIFileVersion "${VERSION_1}.${VERSION_2}.${VERSION_3}.${VERSION_4}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT License"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup (${ARCH})"

; --- install mode ------------------------------------------------------------

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
; A second run and the uninstaller find the earlier choice and folder here.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "$(ADMIN_REQUIRED)"
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "$(ADMIN_REQUIRED)"
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "$(ALL_USERS_NOT_POSSIBLE)"
!if "${ARCH}" == "x86_64"
  !define MULTIUSER_USE_PROGRAMFILES64
!endif
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

; --- pages ---------------------------------------------------------------------

!define MUI_ICON "${STAGE}\koule.ico"
!define MUI_UNICON "${STAGE}\koule.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: it is the fallback when the user's language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"

LangString ADMIN_REQUIRED ${LANG_ENGLISH} "Installing ${PRODUCT} for all users needs administrator rights."
LangString ADMIN_REQUIRED ${LANG_CZECH} "Instalace programu ${PRODUCT} pro všechny uživatele vyžaduje práva správce."
LangString ALL_USERS_NOT_POSSIBLE ${LANG_ENGLISH} "Your account may not install ${PRODUCT} for all users of this computer. Install it for yourself only (/CurrentUser)."
LangString ALL_USERS_NOT_POSSIBLE ${LANG_CZECH} "Váš účet nesmí instalovat program ${PRODUCT} pro všechny uživatele počítače. Nainstalujte jej jen pro sebe (/CurrentUser)."
LangString SHORTCUT_DESCRIPTION ${LANG_ENGLISH} "Volume and surface area of a sphere"
LangString SHORTCUT_DESCRIPTION ${LANG_CZECH} "Objem a povrch koule"

; --- install -----------------------------------------------------------------

Function .onInit
  Call RefuseSilentAllUsersWithoutRights
  !insertmacro MULTIUSER_INIT
FunctionEnd

; MultiUser answers /AllUsers without the rights with a message box, even
; when silent, where nobody may be there to close it: a silent install ends
; instead, with "access denied" (5) as its exit code.
Function RefuseSilentAllUsersWithoutRights
  ${IfNot} ${Silent}
    Return
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${If} ${Errors}
    Return
  ${EndIf}
  UserInfo::GetAccountType
  Pop $1
  ${If} $1 != "Admin"
  ${AndIf} $1 != "Power"
    SetErrorLevel 5
    Quit
  ${EndIf}
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${STAGE}\${EXE}"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 SW_SHOWNORMAL "" "$(SHORTCUT_DESCRIPTION)"

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0  ; in KiB
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; --- uninstall -----------------------------------------------------------------

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; Only what the installer put there: a folder the user filled stays.
Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; A user's first per-user program makes these two; left empty, they go too.
  ${If} $MultiUser.InstallMode == CurrentUser
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey /ifempty HKCU "${UNINSTALL_PARENT}"
  ${EndIf}
SectionEnd
