#pragma once

// What the files of the Win32 renderer share and nothing else sees: the window's FormWindow in
// its user data, and the guards around a procedure and a change the renderer makes itself.

#include "platform/win32/form_window.h"

#include <windows.h>

namespace tappaloo::platform::win32 {

// The window's FormWindow lives in its user data, which is read without asking the system:
// Wine keeps window properties in its server, and every message of every click would ask.
inline void set_self(HWND hwnd, FormWindow* self)
{
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
}

struct InProcedure {
    explicit InProcedure(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~InProcedure() { --m_depth; }
    InProcedure(const InProcedure&) = delete;
    InProcedure& operator=(const InProcedure&) = delete;

private:
    int& m_depth;
};

struct Syncing {
    explicit Syncing(bool& flag)
        : m_flag(flag)
        , m_before(flag)
    {
        m_flag = true;
    }
    ~Syncing() { m_flag = m_before; }
    Syncing(const Syncing&) = delete;
    Syncing& operator=(const Syncing&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

} // namespace tappaloo::platform::win32
