// Start-up: the Qt runtime shows the main window and runs until it is unloaded.

#include "app/display_check.h"
#include "app/frm_Main.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_runtime.h"

#include <QApplication>
#include <QLibraryInfo>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    tappaloo::app::DisplayCheck display(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
    if (!display.found()) {
        std::fputs("tappaloo: no graphical display found (DISPLAY/WAYLAND_DISPLAY); start it from a "
                   "desktop session\n",
                   stderr);
        return 1;
    }
    // The program reads no command line: Qt gets the program's name alone, so that its own
    // options (-reverse, -style, -platform, -geometry, ...) do nothing. The environment
    // variables Qt reads for scaling and the platform still act, as the desktop sets them.
    // The windows are placed on the screen and sized with their frame, which X honours and a
    // Wayland compositor does not: where the desktop has not named a platform, X (XWayland on a
    // Wayland desktop) comes first, native Wayland only without it.
    if (!display.platform().empty())
        setenv("QT_QPA_PLATFORM", display.platform().c_str(), 1);
    static char fallback_name[] = "tappaloo";
    int qt_argc = 1;
    char* qt_argv[] = { argc > 0 && argv[0] != nullptr ? argv[0] : fallback_name, nullptr };
    // The font configuration is read while the application connects to the display.
    tappaloo::platform::qt::FontConfigurationReader fonts;
    QApplication application(qt_argc, qt_argv);
    display.release();
    // The desktop entry the windows belong to, for the desktop's dock and window list.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAPPALOO_APP_ID));
    fonts.wait();
    tappaloo::platform::qt::QtRuntime runtime;
    tappaloo::app::frm_Main main_window(runtime);
    int status = runtime.run(main_window);
    // Qt 6.4's Wayland platform can wait for ever in its teardown, for a read of its event
    // thread that never comes (seen on a busy machine). Once the windows are closed, the program
    // ends without it there: it keeps nothing that needs writing.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
