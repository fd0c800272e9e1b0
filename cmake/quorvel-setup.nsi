; The per-user installer of the Windows package: the zip's files in
; %LOCALAPPDATA%\Programs\Quorvel, a Start-menu shortcut (a desktop one on request), an
; entry in Apps & features and "Open with" for TAB-separated .txt tables, all under
; HKEY_CURRENT_USER, so that no administrator is asked. No file type is taken over: .txt
; only learns that the program can open it. The uninstaller removes exactly that.
; cmake/MakeInstaller.cmake builds it with makensis, which is given:
;   VERSION_TEXT     the release as the programs name it (2.0Alpha)
;   VERSION_NUMBERS  the four numbers of a version block (2.0.0.0)
;   PUBLISHER, ICON, OUTPUT, README
;   FILES, UNFILES   includes made from the zip's files: what to install and to remove
;   SIZE_KB          their size, for Apps & features
; Run with /S it asks nothing; /DESKTOP adds the desktop shortcut, /D=FOLDER (last) puts
; it elsewhere. Ends with status 2 when it refuses (a running copy, an older Windows).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
ManifestDPIAware true
ManifestLongPathAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Quorvel Calc"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel"
!define APPLICATION_KEY "Software\Classes\Applications\quorvel.exe"
!define PROGID "Quorvel.Table"
!define PROGID_KEY "Software\Classes\${PROGID}"
!define OPEN_WITH_KEY "Software\Classes\.txt\OpenWithProgids"
!define SHORTCUT "${PRODUCT}.lnk"
; After "--" every argument is a file name, so a table named like an option opens too.
!define OPEN_COMMAND '"$INSTDIR\quorvel.exe" -- "%1"'

Name "${PRODUCT} ${VERSION_TEXT}"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\Quorvel"
; A later install goes where the earlier one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION_TEXT}"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "Version ${VERSION_TEXT}"
VIAddVersionKey "FileVersion" "${VERSION_TEXT}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION_TEXT} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (C) Quorvel"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; The README first: what the program is, how to start it, what it needs.
!define MUI_PAGE_HEADER_TEXT "${PRODUCT} ${VERSION_TEXT}"
!define MUI_PAGE_HEADER_SUBTEXT "What it is, how to start it and what it needs"
!define MUI_LICENSEPAGE_TEXT_TOP "Read me"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "It is installed for you alone; no administrator is asked."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${README}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvel.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; A program that runs keeps its file from being written, which is how a running copy
; is found (quorvel.exe holds the DLLs too). What finds one says so and stops before
; anything is changed.
!macro FIND_RUNNING FILE
    ${If} $1 == ""
    ${AndIf} ${FileExists} "$INSTDIR\${FILE}"
        ClearErrors
        FileOpen $2 "$INSTDIR\${FILE}" a
        ${If} ${Errors}
            StrCpy $1 "${FILE}"
        ${Else}
            FileClose $2
        ${EndIf}
    ${EndIf}
!macroend
!macro REFUSE_WHILE_RUNNING WHAT
    StrCpy $1 ""
    !insertmacro FIND_RUNNING "quorvel.exe"
    !insertmacro FIND_RUNNING "quorvel-mask.exe"
    ${If} $1 != ""
        MessageBox MB_OK|MB_ICONSTOP "$1 is running from $INSTDIR.$\r$\n$\r$\nClose it, then ${WHAT} again." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
!macroend

Section "${PRODUCT}" SecProgram
    SectionIn RO
    !insertmacro REFUSE_WHILE_RUNNING "install"

    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The shortcut starts the program in its own folder.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\quorvel.exe" "" "$INSTDIR\quorvel.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_TEXT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvel.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

    ; "Open with": the program as an application that opens .txt files, and a file type
    ; of its own that .txt lists among those it may be opened as; .txt's own default
    ; stays what it was.
    WriteRegStr HKCU "${APPLICATION_KEY}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr HKCU "${APPLICATION_KEY}\SupportedTypes" ".txt" ""
    WriteRegStr HKCU "${APPLICATION_KEY}\DefaultIcon" "" "$INSTDIR\quorvel.exe,0"
    WriteRegStr HKCU "${APPLICATION_KEY}\shell\open\command" "" '${OPEN_COMMAND}'
    WriteRegStr HKCU "${PROGID_KEY}" "" "TAB-separated table"
    WriteRegStr HKCU "${PROGID_KEY}\DefaultIcon" "" "$INSTDIR\quorvel.exe,0"
    WriteRegStr HKCU "${PROGID_KEY}\shell\open\command" "" '${OPEN_COMMAND}'
    WriteRegNone HKCU "${OPEN_WITH_KEY}" "${PROGID}"
    ; Explorer reads the file types anew.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section /o "Desktop shortcut" SecDesktop
    SetOutPath "$INSTDIR"
    CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\quorvel.exe" "" "$INSTDIR\quorvel.exe" 0
SectionEnd

; After the sections, whose numbers it needs.
Function .onInit
    ${IfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} needs Windows 10 or later." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/DESKTOP" $1
    ${IfNot} ${Errors}
        SectionSetFlags ${SecDesktop} ${SF_SELECTED}
    ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "The window and quorvel-mask, a Start-menu shortcut and Open with for tables."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "A shortcut on the desktop as well."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function un.onInit
    !insertmacro REFUSE_WHILE_RUNNING "uninstall"
FunctionEnd

Section "Uninstall"
    ; Only the files it installed, and a folder only once it is empty: whatever else
    ; the user put there stays.
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The folder of per-user programs, which this may have been the first to make.
    RMDir "$LOCALAPPDATA\Programs"
    Delete "$SMPROGRAMS\${SHORTCUT}"
    Delete "$DESKTOP\${SHORTCUT}"

    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "${APPLICATION_KEY}"
    DeleteRegKey HKCU "${PROGID_KEY}"
    DeleteRegValue HKCU "${OPEN_WITH_KEY}" "${PROGID}"
    ; The keys of .txt go only where nothing else is left in them.
    DeleteRegKey /ifempty HKCU "${OPEN_WITH_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Classes\.txt"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
