// The Win32 headers of the backend, in one place; every file of the backend includes them
// through this header only. winuser.h defines VK_BACK, VK_RETURN, VK_ESCAPE, VK_INSERT and
// VK_DELETE as macros, which would replace the model's constants of those names, and
// MessageBox, which would rename Application::MessageBox: all are undefined here, and the
// model's constants stand for the keys.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif

#include <windows.h>
// windows.h comes first: the common controls' and dialogs' headers build on its types.
#include <commctrl.h>
#include <commdlg.h>

#undef VK_BACK
#undef VK_RETURN
#undef VK_ESCAPE
#undef VK_INSERT
#undef VK_DELETE
#undef MessageBox
