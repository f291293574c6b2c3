// The real amplification field (Combo3) of the Windows window, typed and pasted into past the
// 16 characters the game keeps, with real input through the system's queue: the field shows
// what the game holds, and the settings toggle answers as the game's rules answer for that text
// (played on the headless runtime). Meanwhile another thread asks the window for an answer
// (WM_NULL, as a window manager's ping) again and again; the longest wait is printed, a figure
// and not a check.

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"
#include "platform/win32/form_window.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_runtime.h"
#include "tests/support/named_rows.h"
#include "tests/win32/send_input.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace tappaloo::platform::win32 {
namespace {

using Clock = std::chrono::steady_clock;

// One step of real input into the field.
struct Input {
    enum Kind { Type,
                Paste } kind;
    std::wstring text;
};

struct FieldCase : testing_support::NamedRow {
    std::vector<Input> inputs;
};

// Asks the window for an answer every millisecond on a thread of its own and keeps the longest
// wait.
class Prober {
public:
    explicit Prober(HWND window)
        : m_thread([this, window] {
            while (!m_stop) {
                auto asked = Clock::now();
                DWORD_PTR result = 0;
                SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10'000, &result);
                auto waited = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked).count();
                m_longest = std::max<long long>(m_longest, waited);
                Sleep(1);
            }
            m_finished = true;
        })
    {
    }
    ~Prober() { stop(); }
    Prober(const Prober&) = delete;
    Prober& operator=(const Prober&) = delete;
    // The window's thread answers the last question while it waits for the prober to end.
    void stop()
    {
        m_stop = true;
        while (m_thread.joinable() && !m_finished) {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    double longest_ms() const { return static_cast<double>(m_longest) / 1000; }

private:
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_finished { false };
    std::atomic<long long> m_longest { 0 };
    std::thread m_thread;
};

std::wstring window_text(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void fill_clipboard(HWND owner, const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* data = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), data);
    data[text.size()] = L'\0';
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// The toggle's answer: the message it brought up, or the caption it now shows.
struct Answer {
    std::string message;
    std::string caption;
    bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& answer)
{
    return out << (answer.message.empty() ? "no message" : "\"" + answer.message + "\"") << ", toggle \"" << answer.caption << "\"";
}

// What the game's rules answer for a field that holds text.
Answer rules_answer(const std::string& text)
{
    headless::HeadlessRuntime runtime;
    app::frm_Main main(runtime);
    runtime.run(main);
    runtime.select_tab(main.SSTab1, 1);
    runtime.type(main.count_page.Combo3, text);
    runtime.click(main.count_page.cmb_Setting2);
    return { runtime.messages().empty() ? "" : runtime.messages().back().text, main.count_page.cmb_Setting2.caption() };
}

class AmplificationFieldTest : public testing::TestWithParam<FieldCase> {
protected:
    void SetUp() override
    {
        runtime.start(main);
        main.SSTab1.set_current(1);
        settle();
        FormWindow& window = *runtime.window(main);
        top = window.hwnd();
        combo = window.widget(main.count_page.Combo3);
        COMBOBOXINFO info {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(combo, &info) && info.hwndItem) << "the field has an edit";
        edit = info.hwndItem;
        win32_testing::click(edit);
        settle();
        ASSERT_EQ(GetFocus(), edit) << "a click puts the caret into the field";
    }
    void TearDown() override
    {
        if (main.loaded())
            main.unload();
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // The runtime's loop until it has handled every input queued: a thread timer's message
    // comes only once no input waits.
    void settle()
    {
        bool done = false;
        s_done = &done;
        UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, [](HWND, UINT, UINT_PTR, DWORD) { *s_done = true; });
        runtime.run_until(done);
        KillTimer(nullptr, id);
    }

    // Presses the toggle through its control, with a thread timer that reads and closes the
    // message box if one comes up.
    Answer press_toggle()
    {
        s_message.clear();
        UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, [](HWND, UINT, UINT_PTR, DWORD) {
            HWND box = nullptr;
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND hwnd, LPARAM found) {
                    wchar_t name[16] = {};
                    GetClassNameW(hwnd, name, 16);
                    if (std::wstring_view(name) == L"#32770" && IsWindowVisible(hwnd))
                        *reinterpret_cast<HWND*>(found) = hwnd;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&box));
            if (!box)
                return;
            EnumChildWindows(
                box,
                [](HWND child, LPARAM) {
                    wchar_t name[16] = {};
                    GetClassNameW(child, name, 16);
                    std::wstring text = window_text(child);
                    if (std::wstring_view(name) == L"Static" && !text.empty())
                        s_message = narrow(text);
                    return TRUE;
                },
                0);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        main.count_page.cmb_Setting2.click();
        KillTimer(nullptr, id);
        settle();
        return { s_message, main.count_page.cmb_Setting2.caption() };
    }

    static inline bool* s_done = nullptr;
    static inline std::string s_message;

    Win32Runtime runtime { GetModuleHandleW(nullptr) };
    app::frm_Main main { runtime };
    HWND top = nullptr;
    HWND combo = nullptr;
    HWND edit = nullptr;
};

TEST_P(AmplificationFieldTest, the_field_shows_what_the_game_uses)
{
    const FieldCase& row = GetParam();
    Prober prober(top);
    for (const Input& input : row.inputs) {
        if (input.kind == Input::Paste) {
            fill_clipboard(top, input.text);
            win32_testing::ctrl_key('V');
        } else {
            win32_testing::type(input.text);
        }
        settle();
    }
    prober.stop();

    std::wstring shown = window_text(combo);
    const std::string& held = main.count_page.Combo3.text();
    EXPECT_EQ(narrow(shown), held) << "the field shows what the game holds";
    EXPECT_LE(shown.size(), 16u) << "the field shows no more than the game keeps";
    EXPECT_EQ(narrow(window_text(edit)), held) << "the edit shows it too";
    Answer answer = press_toggle();
    EXPECT_EQ(answer, rules_answer(narrow(shown))) << "the toggle answers for the text the field shows";
    std::string start = narrow(shown.substr(0, 24)) + (shown.size() > 24 ? "..." : "");
    std::printf("field %s: shows \"%s\" (%zu characters), the game holds \"%s\"; the toggle: %s; longest answer %.1f ms\n",
                row.name.c_str(), start.c_str(), shown.size(), held.c_str(),
                answer.message.empty() ? ("no message, \"" + answer.caption + "\"").c_str() : ("\"" + answer.message + "\"").c_str(),
                prober.longest_ms());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AmplificationFieldTest,
    testing::Values(FieldCase { { "typed_past_the_limit" }, { { Input::Type, L"0000000000000050" }, { Input::Type, L"0x" } } },
                    FieldCase { { "pasted_past_the_limit" }, { { Input::Paste, L"00000000000000500x" } } },
                    FieldCase { { "pasted_into_a_full_field" }, { { Input::Type, L"0000000000000050" }, { Input::Paste, L"123" } } },
                    FieldCase { { "typed_onto_a_long_paste" }, { { Input::Paste, std::wstring(100'000, L'7') }, { Input::Type, L"9999999999" } } },
                    FieldCase { { "typed_onto_a_long_paste_into_a_full_field" },
                                { { Input::Type, L"0000000000000050" }, { Input::Paste, std::wstring(100'000, L'7') }, { Input::Type, L"9999999999" } } }),
    testing_support::row_name);

} // namespace
} // namespace tappaloo::platform::win32
