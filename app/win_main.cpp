// Start-up of the Windows program: the Win32 runtime shows the main window and runs until it
// is unloaded. The program reads no command line.

#include "app/frm_Main.h"
#include "platform/win32/win32_runtime.h"

#include <windows.h>

#include <cstdlib>

// A program without a console has nowhere to print why it stopped: an uncaught exception ends
// it at once. The library's own handler would print the exception's demangled type, and bring
// the demangler into the program, a sixth of its size.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
} // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    tappaloo::platform::win32::Win32Runtime runtime(instance);
    tappaloo::app::frm_Main main_window(runtime);
    return runtime.run(main_window);
}
