#pragma once

// The one place where the window's code meets <windows.h>. Windows' headers name each
// pair of A/W functions by a macro (MessageBox -> MessageBoxW), which would rename our
// classes of the same name in every file that sees the macro. Here the clashing macros
// become functions of the same name instead, so both names work in any order of includes.
#ifdef _WIN32

// NOMINMAX and WIN32_LEAN_AND_MEAN come from the build, for every file.
#include <windows.h>

#ifdef MessageBox
#undef MessageBox
inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return ::MessageBoxW(owner, text, caption, type);
}
inline int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxA(owner, text, caption, type);
}
#endif

#endif
