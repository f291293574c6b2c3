// Start-up: the Qt runtime shows the main window and runs until it is unloaded.

#include "app/frm_Main.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_runtime.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The font configuration is read while the application connects to the display.
    tappaloo::platform::qt::FontConfigurationReader fonts;
    QApplication application(argc, argv);
    // The desktop entry the windows belong to, for the desktop's dock and window list.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAPPALOO_APP_ID));
    fonts.wait();
    tappaloo::platform::qt::QtRuntime runtime;
    tappaloo::app::frm_Main main_window(runtime);
    return runtime.run(main_window);
}
