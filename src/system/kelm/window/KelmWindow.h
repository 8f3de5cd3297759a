#pragma once
// The application window's class and procedure. The procedure finds the window layer's object
// through one module-wide pointer: set by WM_CREATE, cleared by WM_CLOSE and by the object's end.
#include "Platform/Messages.h"

namespace Varnoth::Kelm {

class CKelm;

constexpr const char kKelmWindowClass[] = "Kelm";
constexpr const char kOnFocusKey[] = "Kelm.OnFocus";
constexpr const char kWndActiveKey[] = "Kelm.bWndActive";

CKelm* GetCurrentKelm();
void SetCurrentKelm(CKelm* kelm);

// False when the class cannot be registered (a class of that name exists).
bool RegisterKelmWindowClass();
void UnregisterKelmWindowClass();

// Sets "Kelm.bWndActive" and runs "OnFocus true" or "OnFocus false" on the command held by
// "Kelm.OnFocus", each when it exists.
void ReportFocusToApplication(bool focused);

Platform::MessageResult KelmWindowProcedure(Platform::WindowHandle window, std::uint32_t message,
                                            Platform::MessageWParam wParam, Platform::MessageLParam lParam);

}  // namespace Varnoth::Kelm
