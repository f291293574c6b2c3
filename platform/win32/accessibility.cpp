/*
 * Answers accessibility clients such as screen readers with COM objects for the windows of
 * controls. One kind of object speaks for a shape by itself; the other wraps the system's standard
 * object and replaces only what the window gives in its own reading. Both hold a window handle
 * rather than the texts and ask the window again at each call, so an answer follows the window's
 * present state. The two functions at the end make an object with one reference, let
 * LresultFromObject take its own for the client, and then give up the first.
 */
#include "platform/win32/accessibility.h"

#include "platform/win32/text.h"

#include <oleacc.h>

#include <string>

namespace tappaloo::platform::win32 {

namespace {

// mingw-w64's oleacc import library exports IID_IAccessible as a function, not as data: the
// name would give the bytes of a jump thunk. The compiler's own constant is the interface's id.
const IID& accessible_id = __uuidof(IAccessible);

// MSAA passes either the object itself or one of its simple children in the same VARIANT; only an
// integer equal to CHILDID_SELF means the object.
bool is_self(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Copies by length into a string that the caller owns and frees with SysFreeString. An empty text
// gives an empty BSTR, not null; null comes back only when memory runs out.
BSTR copy_text(const std::wstring& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// What every accessible object of ours shares: its count of references, and IDispatch not
// offered (clients use the IAccessible methods).
class AccessibleBase : public IAccessible {
public:
    AccessibleBase() = default;
    // A copy would take over the count of references, and in OwnAccessible the system's object
    // would be released twice.
    AccessibleBase(const AccessibleBase&) = delete;
    AccessibleBase& operator=(const AccessibleBase&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IAccessible derives from IDispatch, which derives from IUnknown, so one pointer serves
        // all three ids.
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, accessible_id)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The override must set the pointer and count the reference itself, as nothing is added
        // here.
        return other_interface(id, object);
    }
    // Interlocked, so that references taken and dropped on different threads are not lost.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the object, and m_references with it, no longer
        // exists after the delete.
        LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        // Zero tells the client that there is no type information to ask GetTypeInfo for.
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    // Virtual, since Release deletes through this class and the derived destructor must run:
    // OwnAccessible lets go of the system's object there.
    virtual ~AccessibleBase() = default;
    // Any interface but IUnknown, IDispatch and IAccessible.
    virtual HRESULT other_interface(REFIID, void** object)
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }

private:
    // Starts at one, for whoever made the object: that reference must be given up with Release,
    // never with a delete.
    LONG m_references = 1;
};

// The shape's object: it reads the window each time it is asked, so it never goes stale, and
// answers nothing once the window is gone.
class ShapeAccessible final : public AccessibleBase {
public:
    explicit ShapeAccessible(HWND hwnd)
        : m_hwnd(hwnd)
    {
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        if (!IsWindow(m_hwnd))
            return E_FAIL;
        // The shape's object stands for the client area, so its parent is the system's object for
        // the same window as a whole. The reference it returns belongs to the caller.
        return AccessibleObjectFromWindow(m_hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override
    {
        if (child)
            *child = nullptr;
        // The child count is zero, so no child id can be valid.
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        if (!is_self(child) || !IsWindow(m_hwnd))
            return E_INVALIDARG;
        // The length leaves out the terminating null, for which GetWindowTextW needs room: a title
        // of 4 characters gets a buffer of 5. The resize then cuts the text to what was really
        // copied, here 4, which also holds if the title became shorter between the two calls.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(m_hwnd)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(m_hwnd, text.data(), static_cast<int>(text.size()))));
        *name = copy_text(text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        if (!is_self(child) || !IsWindow(m_hwnd))
            return E_INVALIDARG;
        // The window itself answers with the number, and the call waits for it. An answer of 1500
        // is read out as the text "1500", without a unit.
        auto twips = SendMessageW(m_hwnd, shape_width_message, 0, 0);
        // Written from its decimal digits: the wide printf that std::to_wstring calls would
        // bring 10 KB of formatting into the program for this one number.
        *value = copy_text(widen(std::to_string(twips)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override { return nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role)
            return E_POINTER;
        if (!is_self(child))
            return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_PROGRESSBAR;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (!state)
            return E_POINTER;
        if (!is_self(child))
            return E_INVALIDARG;
        state->vt = VT_I4;
        state->lVal = STATE_SYSTEM_READONLY;
        // A window that is gone counts as invisible rather than as an error. IsWindowVisible is
        // also false when a window containing this one is hidden.
        if (!IsWindow(m_hwnd) || !IsWindowVisible(m_hwnd))
            state->lVal |= STATE_SYSTEM_INVISIBLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* text) override { return nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override
    {
        if (topic)
            *topic = 0;
        return nothing(file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override { return nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (!focus)
            return E_POINTER;
        // An empty variant with S_FALSE says that neither the object nor a child has the focus; it
        // is not a failure.
        focus->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        if (!selection)
            return E_POINTER;
        selection->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* text) override { return nothing(text); }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        // The rectangle is in screen coordinates, as the client expects, and its right and bottom
        // edges lie just outside: from 100 to 340 the width is 240.
        RECT place {};
        if (!is_self(child) || !GetWindowRect(m_hwnd, &place))
            return E_INVALIDARG;
        *left = place.left;
        *top = place.top;
        *width = place.right - place.left;
        *height = place.bottom - place.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override
    {
        if (end)
            end->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        if (!child)
            return E_POINTER;
        RECT place {};
        child->vt = VT_EMPTY;
        // The right and bottom edges are outside, in step with accLocation: for a window from 100
        // to 340, x = 339 hits and x = 340 misses. A window that is gone is a miss too.
        if (!GetWindowRect(m_hwnd, &place) || x < place.left || x >= place.right || y < place.top || y >= place.bottom)
            return S_FALSE;
        child->vt = VT_I4;
        child->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    // The gauge shows the game's state; a reader cannot change it.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The answer for texts that the shape does not have: a null string with S_FALSE, so the caller
    // has nothing to free.
    static HRESULT nothing(BSTR* text)
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        return S_FALSE;
    }

    HWND m_hwnd;
};

// The system's object for a control's window, in our words: the name, value, description and
// role that the window gives (own_reading_message), the rest as the system says it.
class OwnAccessible final : public AccessibleBase {
public:
    // Takes over the caller's reference to system without adding one; the destructor releases it.
    // system must not be null, as the methods call it unchecked.
    OwnAccessible(HWND hwnd, IAccessible* system)
        : m_hwnd(hwnd)
        , m_system(system)
    {
    }

    // IAccessible: ours for the object itself, the system's for its children (a list's items).
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // The name is taken from the reading even when it is empty, so the system's name is used
        // only for a child or when the window gives no reading.
        return own_text(
            child, name, [](const OwnReading& reading) { return &reading.name; },
            [&] { return m_system->get_accName(child, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        // A value that is set replaces the system's; one that is not set leaves the system's
        // standing.
        return own_text(
            child, value, [](const OwnReading& reading) { return reading.value ? &*reading.value : nullptr; },
            [&] { return m_system->get_accValue(child, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        // Unlike the name, an empty description counts as none and falls back to the system's.
        return own_text(
            child, text,
            [](const OwnReading& reading) { return reading.description.empty() ? nullptr : &reading.description; },
            [&] { return m_system->get_accDescription(child, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        OwnReading reading;
        // The window is asked only after the cheap tests pass. A null role goes to the system's
        // object as well, so it is not written to below.
        if (!role || !is_self(child) || !read(reading) || !reading.progress_bar)
            return m_system->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_PROGRESSBAR;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        // The system's state comes first and is only added to, so its other bits stay. A failure
        // or a state that is not an integer passes through unchanged.
        HRESULT result = m_system->get_accState(child, state);
        OwnReading reading;
        // A bar shows the game's state; a reader cannot change it.
        if (SUCCEEDED(result) && state && state->vt == VT_I4 && is_self(child) && read(reading) && reading.progress_bar)
            state->lVal |= STATE_SYSTEM_READONLY;
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return m_system->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return m_system->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return m_system->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return m_system->get_accHelp(child, text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return m_system->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override
    {
        return m_system->get_accKeyboardShortcut(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return m_system->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return m_system->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override
    {
        return m_system->get_accDefaultAction(child, text);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return m_system->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return m_system->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return m_system->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override { return m_system->accHitTest(x, y, child); }
    // Pressing, choosing and typing go through the window, which refuses them where the player
    // could not do them.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return m_system->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override { return m_system->put_accValue(child, value); }

protected:
    ~OwnAccessible() override { m_system->Release(); }
    // What else the system's object offers (its window, its children listed) is its own.
    HRESULT other_interface(REFIID id, void** object) override { return m_system->QueryInterface(id, object); }

private:
    // The text that pick finds in the window's reading, or the system's where it finds none.
    template<class Pick, class System>
    HRESULT own_text(VARIANT child, BSTR* text, Pick pick, System system) const
    {
        // Must outlive the copy below: pick returns a pointer into this reading, not a text of its
        // own.
        OwnReading reading;
        // The tests run from left to right: without a place for the text, or for a child, the
        // window is not asked at all and the system answers.
        const std::wstring* own = text && is_self(child) && read(reading) ? pick(reading) : nullptr;
        if (!own)
            return system();
        *text = copy_text(*own);
        return S_OK;
    }
    bool read(OwnReading& reading) const
    {
        // The window fills the reading through the pointer before SendMessageW returns, so a local
        // of the caller will do. An answer of zero means that the window has no reading of its
        // own, and the callers then fall back on the system.
        return IsWindow(m_hwnd) && SendMessageW(m_hwnd, own_reading_message, 0, reinterpret_cast<LPARAM>(&reading));
    }

    HWND m_hwnd;
    IAccessible* m_system;
};

} // namespace

// Wraps the system's client object for the window and returns the result to give back for
// WM_GETOBJECT, or 0 when the system makes none. It is not told which object was asked for, so the
// caller must send only requests for the client object here.
LRESULT own_accessible_object(HWND hwnd, WPARAM wparam)
{
    IAccessible* system = nullptr;
    if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, accessible_id, reinterpret_cast<void**>(&system)))
        || !system)
        return 0;
    auto* object = new OwnAccessible(hwnd, system);
    LRESULT result = LresultFromObject(accessible_id, wparam, object);
    // Gives up the reference the object was made with. The client's reference keeps it alive; if
    // LresultFromObject failed and took none, this deletes it, and the system's object is released
    // with it.
    object->Release();
    return result;
}

// Answers WM_GETOBJECT for a shape's window: requests for the client object get a new
// ShapeAccessible, and those for other parts go to the system.
LRESULT shape_accessible_object(HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    // Compared as 32 bits, because the id is negative and may arrive in a 64-bit lparam with or
    // without its sign extended: 0xFFFFFFFC and 0xFFFFFFFFFFFFFFFC both become -4, which is
    // OBJID_CLIENT.
    if (static_cast<LONG>(lparam) != static_cast<LONG>(OBJID_CLIENT))
        return DefWindowProcW(hwnd, WM_GETOBJECT, wparam, lparam);
    auto* object = new ShapeAccessible(hwnd);
    LRESULT result = LresultFromObject(accessible_id, wparam, object);
    object->Release();
    return result;
}

} // namespace tappaloo::platform::win32
