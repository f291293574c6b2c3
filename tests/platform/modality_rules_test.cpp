// The rules of modality (platform/modality.h), once for every back end that runs in the suite:
// the headless runtime always, the Qt runtime in the Linux build and the Win32 runtime under
// Wine in the Windows build. The game's own timers drive each case, so that the same steps
// happen inside the back end's real nested loops: a tick opens a modal window, a tick of that
// window opens the next or unloads a form. Only the order of what happens is checked, never a
// time; a watchdog timer ends a program that would hang.

#include "platform/headless/headless_runtime.h"
#include "platform/runtime.h"

#if defined(TAPPALOO_TEST_QT)
#include "platform/qt/qt_runtime.h"

#include <QWindow>
#elif defined(TAPPALOO_TEST_WIN32)
#include "platform/win32/form_window.h"
#include "platform/win32/win32_runtime.h"

#include <windows.h>
#endif

#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tappaloo::platform {
namespace {

// A window whose step timer runs the next step of the case once, and for the start-up window a
// watchdog. A step may set the next step of its own timer.
struct StepForm : Form {
    StepForm(std::string name, Runtime& runtime)
        : Form(std::move(name), runtime, Rect { 0, 0, 3000, 2000 })
    {
        step.on_timer = [this] {
            step.set_interval(0);
            if (auto run = std::exchange(next, nullptr))
                run();
        };
    }
    // Runs what on the next tick of the step timer.
    void then(std::function<void()> what, int interval = 5)
    {
        next = std::move(what);
        step.set_interval(interval);
    }

    Timer& step = add<Timer>("step", *this);
    Timer& watchdog = add<Timer>("watchdog", *this);
    std::function<void()> next;
};

// A back end under test, running its own loops; time passes on its own clock.
class BackEnd {
public:
    virtual ~BackEnd() = default;
    virtual Runtime& runtime() = 0;
    // Loads and shows the start-up window and runs the program until it ends.
    virtual void play(Form& main) = 0;
    virtual bool ended() const = 0;
    virtual const Form* modal_form() const = 0;
    // Whether form, shown modally, is owned by owner and blocks it.
    virtual bool owned_by(const Form& form, const Form& owner) const = 0;
};

// The headless runtime's loops are the test's: a modal window and a message box stay open,
// the virtual clock moving on a millisecond at a time, until the rules close them.
class HeadlessBackEnd final : public BackEnd {
public:
    HeadlessBackEnd()
    {
        m_runtime.on_modal = [this](Form&) {
            const auto& loop = *m_runtime.modal_loops().back();
            pass_time_while([&] { return !loop.done; });
        };
        m_runtime.on_message = [this](const headless::Message&) {
            pass_time_while([] { return true; });
        };
    }
    Runtime& runtime() override { return m_runtime; }
    void play(Form& main) override
    {
        m_runtime.run(main);
        pass_time_while([] { return true; });
    }
    bool ended() const override { return m_runtime.ended(); }
    const Form* modal_form() const override { return m_runtime.modal_form(); }
    bool owned_by(const Form& form, const Form& owner) const override
    {
        return m_runtime.modal_form() == &form && !m_runtime.can_use(owner);
    }

private:
    // Until the program ends, and at most the watchdog's time.
    void pass_time_while(const std::function<bool()>& open)
    {
        while (open() && !m_runtime.ended() && m_runtime.now() < 60'000)
            m_runtime.advance(1);
    }

    headless::HeadlessRuntime m_runtime;
};

// A runtime whose run() dispatches its own loops until the program ends.
template<class Real>
class RunningBackEnd : public BackEnd {
public:
    template<class... Args>
    explicit RunningBackEnd(Args&&... args)
        : m_runtime(std::forward<Args>(args)...)
    {
    }
    Runtime& runtime() override { return m_runtime; }
    void play(Form& main) override { EXPECT_EQ(m_runtime.run(main), 0); }
    bool ended() const override { return m_runtime.ended(); }
    const Form* modal_form() const override { return m_runtime.modal_form(); }

protected:
    Real m_runtime;
};

#if defined(TAPPALOO_TEST_QT)
class QtBackEnd final : public RunningBackEnd<qt::QtRuntime> {
public:
    bool owned_by(const Form& form, const Form& owner) const override
    {
        qt::FormWindow* shown = m_runtime.window(form);
        qt::FormWindow* under = m_runtime.window(owner);
        return shown && under && shown->windowHandle()->transientParent() == under->windowHandle()
            && shown->isModal();
    }
};
#elif defined(TAPPALOO_TEST_WIN32)
class Win32BackEnd final : public RunningBackEnd<win32::Win32Runtime> {
public:
    Win32BackEnd()
        : RunningBackEnd(GetModuleHandleW(nullptr))
    {
    }
    ~Win32BackEnd() override
    {
        // The quit that ended the program is still waiting for this thread: taken here, it
        // ends no later program of the same test binary.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    bool owned_by(const Form& form, const Form& owner) const override
    {
        win32::FormWindow* shown = m_runtime.window(form);
        win32::FormWindow* under = m_runtime.window(owner);
        return shown && under && GetWindow(shown->hwnd(), GW_OWNER) == under->hwnd() && !IsWindowEnabled(under->hwnd());
    }
};
#endif

// A back end is a row named after it: the tests are listed as .../Headless, .../Qt, .../Win32
// on every build, not after where the function that makes the back end happens to lie.
struct BackEndRow : testing_support::NamedRow {
    std::unique_ptr<BackEnd> (*make)();
};

class ModalityRules : public testing::TestWithParam<BackEndRow> {
protected:
    ModalityRules()
    {
        main.watchdog.on_timer = [this] {
            ADD_FAILURE() << "the case did not end by itself";
            main.unload();
        };
        main.watchdog.set_interval(20'000);
    }

    void note(const std::string& what) { log.push_back(what); }

    std::unique_ptr<BackEnd> made = GetParam().make();
    BackEnd& back_end = *made;
    Runtime& runtime = back_end.runtime();
    StepForm main { "main", runtime };
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_P(ModalityRules, a_modal_window_whose_form_a_tick_unloads_returns_and_the_program_goes_on)
{
    StepForm a("a", runtime);
    main.then([&] {
        note("show a");
        runtime.show_modal(a);
        note(a.loaded() ? "a returned loaded" : "a returned");
        main.then([&] {
            note("main goes on");
            main.unload();
        });
    });
    a.on_load = [&] {
        a.then([&] {
            EXPECT_EQ(back_end.modal_form(), &a);
            EXPECT_TRUE(back_end.owned_by(a, main)) << "the modal window is owned by the start-up window";
            note("a unloads itself");
            a.unload();
        });
    };
    back_end.play(main);
    EXPECT_EQ(log, (Log { "show a", "a unloads itself", "a returned", "main goes on" }));
    EXPECT_TRUE(back_end.ended());
    EXPECT_EQ(back_end.modal_form(), nullptr);
}

TEST_P(ModalityRules, nested_modal_windows_each_return_when_their_own_form_goes)
{
    StepForm a("a", runtime);
    StepForm b("b", runtime);
    main.then([&] {
        runtime.show_modal(a);
        note("a returned");
        main.unload();
    });
    a.on_load = [&] {
        a.then([&] {
            runtime.show_modal(b);
            note("b returned");
        });
    };
    b.on_load = [&] {
        b.then([&] {
            EXPECT_TRUE(back_end.owned_by(b, a)) << "the inner window is owned by the outer one";
            // The outer window goes first: its loop is done, but the inner one runs on.
            note("b unloads a");
            a.unload();
            b.then([&] {
                note(back_end.modal_form() == &b ? "b still on top, unloads itself" : "b unloads itself");
                b.unload();
            });
        });
    };
    back_end.play(main);
    EXPECT_EQ(log, (Log { "b unloads a", "b still on top, unloads itself", "b returned", "a returned" }));
    EXPECT_TRUE(back_end.ended());
}

TEST_P(ModalityRules, the_start_up_window_unloaded_under_two_modal_windows_ends_every_loop)
{
    StepForm a("a", runtime);
    StepForm b("b", runtime);
    main.then([&] {
        runtime.show_modal(a);
        note("a returned");
        runtime.show_modal(b);
        note("no window after the end");
    });
    a.on_load = [&] {
        a.then([&] {
            runtime.show_modal(b);
            note("b returned");
            a.step.set_interval(5);
        });
    };
    b.on_load = [&] {
        b.then([&] {
            note("b unloads main");
            main.unload();
            b.step.set_interval(5); // no tick comes after the end
        });
    };
    back_end.play(main);
    EXPECT_EQ(log, (Log { "b unloads main", "b returned", "a returned", "no window after the end" }));
    EXPECT_TRUE(back_end.ended());
}

TEST_P(ModalityRules, a_form_destroyed_while_shown_modally_returns_its_loop)
{
    auto a = std::make_unique<StepForm>("a", runtime);
    main.then([&] {
        runtime.show_modal(*a);
        note(a ? "a returned" : "a returned, destroyed");
        main.unload();
    });
    // Timers run on during a modal window: the start-up window's other timer destroys it.
    Timer& destroyer = main.add<Timer>("destroyer", main);
    destroyer.on_timer = [&] {
        destroyer.set_interval(0);
        EXPECT_EQ(back_end.modal_form(), a.get());
        note("destroy a");
        a.reset();
    };
    a->on_load = [&] { destroyer.set_interval(20); };
    back_end.play(main);
    EXPECT_EQ(log, (Log { "destroy a", "a returned, destroyed" }));
    EXPECT_TRUE(back_end.ended());
}

TEST_P(ModalityRules, the_start_up_window_unloaded_while_a_message_box_is_open_ends_the_program)
{
    main.then([&] {
        runtime.message_box("open until the end", MessageStyle::Plain);
        note("the box returned");
    });
    Timer& ender = main.add<Timer>("ender", main);
    ender.on_timer = [&] {
        ender.set_interval(0);
        note("main unloads");
        main.unload();
    };
    ender.set_interval(30);
    back_end.play(main);
    EXPECT_EQ(log, (Log { "main unloads", "the box returned" }));
    EXPECT_TRUE(back_end.ended());
}

INSTANTIATE_TEST_SUITE_P(Headless, ModalityRules,
                         testing::Values(BackEndRow { { "Headless" }, []() -> std::unique_ptr<BackEnd> { return std::make_unique<HeadlessBackEnd>(); } }), testing_support::row_name);
#if defined(TAPPALOO_TEST_QT)
INSTANTIATE_TEST_SUITE_P(Qt, ModalityRules,
                         testing::Values(BackEndRow { { "Qt" }, []() -> std::unique_ptr<BackEnd> { return std::make_unique<QtBackEnd>(); } }), testing_support::row_name);
#elif defined(TAPPALOO_TEST_WIN32)
INSTANTIATE_TEST_SUITE_P(Win32, ModalityRules,
                         testing::Values(BackEndRow { { "Win32" }, []() -> std::unique_ptr<BackEnd> { return std::make_unique<Win32BackEnd>(); } }), testing_support::row_name);
#endif

} // namespace
} // namespace tappaloo::platform
