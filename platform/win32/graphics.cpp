// Shapes and lines: drawn in windows of our own, which the mouse passes through.

#include "platform/win32/form_window.h"

#include "platform/win32/accessibility.h"

#include <cmath>

namespace tappaloo::platform::win32 {

// Answers the messages of a shape's or line's window, painting from the control's kind, colour and
// size at each WM_PAINT. Messages it does not settle itself fall through to DefWindowProcW.
LRESULT FormWindow::graphic_message(Item& item, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        // Nonzero claims the erasing is done, so a sloped line leaves the pixels around it as they
        // were.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        RECT area;
        GetClientRect(hwnd, &area);
        bool shape = item.control->kind() == ControlKind::Shape;
        COLORREF colour = GetSysColor(COLOR_ACTIVECAPTION);
        if (!shape) {
            Rgb fore = item.control->fore_colour().value_or(Rgb {});
            colour = RGB(fore.red, fore.green, fore.blue);
        }
        // A level or upright line fills its window, as many device pixels thick as the
        // window's DPI makes one pixel.
        bool straight = item.control->width() == 0 || item.control->height() == 0;
        // An area one pixel wide or high is filled too: the sloped line's end, right - 1 or bottom
        // - 1, would be 0 there.
        if (shape || straight || area.right <= 1 || area.bottom <= 1) {
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &area, brush);
            DeleteObject(brush);
        } else {
            HPEN pen = CreatePen(PS_SOLID, 1, colour);
            HGDIOBJ before = SelectObject(dc, pen);
            MoveToEx(dc, 0, 0, nullptr);
            LineTo(dc, area.right - 1, area.bottom - 1);
            // LineTo stops short of its end point: in a 10 by 5 area, (9, 4) would stay unpainted.
            SetPixel(dc, area.right - 1, area.bottom - 1, colour);
            // The pen must leave the DC before it can be deleted.
            SelectObject(dc, before);
            DeleteObject(pen);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_GETOBJECT:
        if (item.control->kind() == ControlKind::Shape)
            return shape_accessible_object(hwnd, wparam, lparam);
        break;
    case shape_width_message:
        // The control's own width, not the window's device pixels; 2.5 gives 3.
        return std::lround(item.control->width());
    case WM_SETTEXT:
        // Only a change made under m_syncing reaches the window's text.
        if (!m_syncing)
            return FALSE;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace tappaloo::platform::win32
