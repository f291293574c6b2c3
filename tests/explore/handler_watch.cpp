/*
 * Replaces the ten click and timer handlers of the two pages with wrappers that keep a stack of
 * the calls in progress. A wrapper notes its page's state before and after the original handler
 * and marks the transition as one bit in a set, which transitions() decodes later. While handlers
 * run, control changes and message boxes are charged to the call on top of the stack and checked
 * against what that call may do. Breaches collect until take_violations is called.
 */
#include "tests/explore/handler_watch.h"

#include "count_attack/amplification_value.h"
#include "count_attack/page_state.h"
#include "resources/count_attack_texts.h"
#include "resources/texts.h"
#include "resources/time_attack_texts.h"
#include "time_attack/page_state.h"

namespace tappaloo::explore {

using namespace platform;

namespace {

const char* event_word(Event event)
{
    switch (event) {
    case Event::Toggle: return "toggle";
    case Event::Click: return "click";
    case Event::Stop: return "STOP";
    case Event::Reset: return "RESET";
    case Event::Tick: return "tick";
    }
    return "?";
}

const char* style_word(MessageStyle style)
{
    switch (style) {
    case MessageStyle::Plain: return "plain";
    case MessageStyle::Exclamation: return "exclamation";
    case MessageStyle::Critical: return "critical";
    }
    return "?";
}

// The page (0 or 1) that a control lies on; -1 beside the tab control.
int page_of(const Control& control)
{
    for (const Control* c = &control; c; c = c->parent()) {
        if (const auto* page = dynamic_cast<const TabPage*>(c))
            return page->index();
    }
    return -1;
}

} // namespace

// The same number means different states on the two pages, so the page decides which enumeration
// it is cast to.
std::string state_word(Page page, int state)
{
    if (page == Page::Time)
        return std::string(time_attack::state_name(static_cast<time_attack::PageState>(state)));
    return std::string(count_attack::state_name(static_cast<count_attack::PageState>(state)));
}

// Gives the page, the two state names around an arrow such as --tick-->, and the message style if
// there was a message.
std::string describe(const Transition& t)
{
    std::string text = t.page == Page::Time ? "time attack: " : "count attack: ";
    text += state_word(t.page, t.from) + " --" + event_word(t.event) + "--> " + state_word(t.page, t.to);
    if (t.message)
        text += std::string(", ") + style_word(*t.message) + " message";
    return text;
}

// The form's handlers must be in place already, since each is moved into its wrapper; one assigned
// later would go unwatched. The wrappers stay in the controls and point to this object, so none
// may run after it is gone.
HandlerWatch::HandlerWatch(app::frm_Main& main)
    : m_main(main)
{
    auto& t = main.time_page;
    auto& c = main.count_page;
    wrap(t.Command7.on_click, Page::Time, Event::Toggle);
    wrap(t.Command6.on_click, Page::Time, Event::Click);
    wrap(t.Command4.on_click, Page::Time, Event::Stop);
    wrap(t.Command5.on_click, Page::Time, Event::Reset);
    wrap(t.Timer3.on_timer, Page::Time, Event::Tick);
    wrap(c.cmb_Setting2.on_click, Page::Count, Event::Toggle);
    wrap(c.cmb_Start2.on_click, Page::Count, Event::Click);
    wrap(c.cmb_Stop2.on_click, Page::Count, Event::Stop);
    wrap(c.cmb_Reset2.on_click, Page::Count, Event::Reset);
    wrap(c.Timer2.on_timer, Page::Count, Event::Tick);
    main.add_observer(*this);
}

HandlerWatch::~HandlerWatch()
{
    m_main.remove_observer(*this);
}

void HandlerWatch::wrap(std::function<void()>& handler, Page page, Event event)
{
    // The original moves into the closure before the closure is assigned to the same variable, so
    // it is not lost.
    handler = [this, page, event, original = std::move(handler)] {
        ++m_call_count;
        // The state has to be read before the original runs, as the handler may change it.
        m_calls.push_back({ page, event, state_of(page), std::nullopt });
        original();
        // Handlers that ran inside this one have popped their own entries, so the top is this call
        // again, now with any message it showed. It is copied because the pop destroys it.
        Call call = m_calls.back();
        m_calls.pop_back();
        // Packs the five parts into one number, each step multiplying by the size of the next
        // part. With, say, 6 states, 5 events and 4 message values, page 1, from 2, event 1, to 2
        // and no message give 8, 41, 248 and 992. A part outside its range would run into its
        // neighbour.
        std::size_t index = static_cast<std::size_t>(page);
        index = index * states + static_cast<std::size_t>(call.from);
        index = index * events + static_cast<std::size_t>(event);
        index = index * states + static_cast<std::size_t>(state_of(page));
        // 0 stands for no message, so the styles are shifted up by one.
        index = index * messages + (call.message ? static_cast<std::size_t>(*call.message) + 1 : 0);
        m_seen.set(index);
    };
}

// Takes the parts off in the reverse of the order in which wrap packed them, so the two must be
// changed together. In wrap's example, 992 gives message 0, to 2, event 1, from 2 and page 1.
std::set<Transition> HandlerWatch::transitions() const
{
    std::set<Transition> seen;
    for (std::size_t index = 0; index < m_seen.size(); ++index) {
        if (!m_seen.test(index))
            continue;
        std::size_t rest = index;
        auto message = rest % messages;
        rest /= messages;
        auto to = rest % states;
        rest /= states;
        auto event = rest % events;
        rest /= events;
        auto from = rest % states;
        rest /= states;
        std::optional<MessageStyle> style;
        if (message > 0)
            style = static_cast<MessageStyle>(message - 1);
        seen.insert({ static_cast<Page>(rest), static_cast<int>(from), static_cast<Event>(event), static_cast<int>(to), style });
    }
    return seen;
}

// A change belongs to the innermost handler that runs: a tick that comes while another
// handler waits on its message box runs inside it.
void HandlerWatch::control_changed(Control& control, Property property)
{
    (void)property;
    ++m_changes;
    // Changes made while no handler runs, such as a choice in a list, are counted but not judged.
    if (m_calls.empty())
        return;
    const auto& call = m_calls.back();
    // A control beside the tab control gives -1, which matches neither page, so changing one is a
    // violation too.
    if (page_of(control) != (call.page == Page::Time ? 0 : 1)) {
        m_violations.push_back(std::string(call.page == Page::Time ? "time attack " : "count attack ") + event_word(call.event)
                               + " changed " + control.name() + ", outside its page");
    }
}

int HandlerWatch::state_of(Page page) const
{
    if (page == Page::Time)
        return static_cast<int>(time_attack::page_state(m_main.time_page));
    return static_cast<int>(count_attack::page_state(m_main.count_page));
}

// Looks through the whole stack, since a handler of the other page may be running on top of the
// waiting tick.
bool HandlerWatch::stopwatch_tick_waiting() const
{
    for (const auto& call : m_calls) {
        if (call.page == Page::Time && call.event == Event::Tick)
            return true;
    }
    return false;
}

void HandlerWatch::message_opened(const headless::Message& message)
{
    if (message.title != Runtime::application_title)
        m_violations.push_back("a message box titled \"" + message.title + "\"");
    // Without a call there is nothing to compare the message with, so it is reported and left at
    // that.
    if (m_calls.empty()) {
        m_violations.push_back("the message \"" + message.text + "\" opened outside every handler of the pages");
        return;
    }
    auto& call = m_calls.back();
    // The first message stays the one recorded in the transition; a second is reported without
    // checking its text.
    if (call.message) {
        m_violations.push_back("a second message \"" + message.text + "\" from one handler call");
        return;
    }
    // Written into the stack entry itself, where the wrapper picks it up once the handler returns.
    call.message = message.style;
    expect_message(call, message);
}

// Runs while the box is opening and reads the controls as they are then, so a handler must have
// put its page into the final state before it shows the message. Events without a case leave
// allowed false, which makes any message from them a violation.
void HandlerWatch::expect_message(const Call& call, const headless::Message& message)
{
    const auto& t = m_main.time_page;
    const auto& c = m_main.count_page;
    std::string expected;
    MessageStyle style = MessageStyle::Plain;
    bool allowed = false;
    if (call.page == Page::Time) {
        switch (call.event) {
        case Event::Toggle:
            // Only an empty field calls for this message, whereas on the count page any text that
            // does not parse does.
            allowed = t.Combo6.text().empty();
            expected = texts::time_attack::missing_target;
            style = MessageStyle::Exclamation;
            break;
        case Event::Click:
            allowed = time_attack::page_state(t) == time_attack::PageState::Finished;
            expected = std::string(texts::record_prefix) + t.Label22.caption() + std::string(texts::time_attack::record_suffix);
            break;
        case Event::Tick:
            // The timer must be off already when the box opens, as ticks can still come while a
            // message waits.
            allowed = t.pgb_Min.value() >= 10 && t.Timer3.interval() == 0;
            expected = texts::time_attack::stopwatch_overflow;
            style = MessageStyle::Critical;
            break;
        default: break;
        }
    } else {
        switch (call.event) {
        case Event::Toggle:
            allowed = !count_attack::parse_amplification_value(c.Combo3.text());
            expected = texts::count_attack::missing_amplification;
            style = MessageStyle::Exclamation;
            break;
        case Event::Tick:
            allowed = count_attack::page_state(c) == count_attack::PageState::Ended && c.Shape2.width() == 5950;
            expected = std::string(texts::record_prefix) + c.Label11.caption() + std::string(texts::count_attack::record_suffix);
            break;
        default: break;
        }
    }
    std::string where = std::string(call.page == Page::Time ? "time attack " : "count attack ") + event_word(call.event);
    // Text and style are compared only if a message was allowed, because expected may be empty
    // otherwise.
    if (!allowed)
        m_violations.push_back(where + " showed \"" + message.text + "\" when it may show none");
    else if (message.text != expected || message.style != style)
        m_violations.push_back(where + " showed \"" + message.text + "\" (" + style_word(message.style) + "), not \"" + expected
                               + "\" (" + style_word(style) + ")");
}

// The swap leaves the list empty, so a violation is handed out once and belongs to the action
// since the last call.
std::vector<std::string> HandlerWatch::take_violations()
{
    std::vector<std::string> taken;
    taken.swap(m_violations);
    return taken;
}

} // namespace tappaloo::explore
