/*
 * Recomputes clicks and stopwatch time from the progress bars and compares them with the labels,
 * button states and timers, giving a sentence for each rule that fails. Invariants::check runs the
 * free functions below in turn; they share one Report, which writes into the vector that check
 * returns. Most rules look at the window as it stands, but the last ones compare its progress with
 * m_last, left by the previous check or by prime. An Invariants object therefore follows one
 * window's run and needs reset before it turns to another.
 */
#include "tests/explore/invariants.h"

#include "count_attack/amplification_value.h"
#include "count_attack/page_state.h"
#include "counters/number_text.h"
#include "resources/count_attack_texts.h"
#include "resources/texts.h"
#include "resources/time_attack_texts.h"
#include "time_attack/page_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace tappaloo::explore {

using namespace platform;
namespace ta = time_attack;
namespace ca = count_attack;

namespace {

// Collects failures without stopping the check, so one wrong control may be named by several
// rules. It holds only a reference, so the vector must outlive it.
class Report {
public:
    explicit Report(std::vector<std::string>& out)
        : m_out(out)
    {
    }
    template<class... Parts>
    void fail(const Parts&... parts)
    {
        // The parts are streamed without separators, and bools come out as 0 or 1: three enabled
        // flags in a row read like 110.
        std::ostringstream text;
        (text << ... << parts);
        m_out.push_back(text.str());
    }
    template<class... Parts>
    void expect(bool holds, const Parts&... parts)
    {
        if (!holds)
            fail(parts...);
    }

private:
    std::vector<std::string>& m_out;
};

bool whole(float value)
{
    return std::floor(value) == value;
}

bool is_target(std::string_view text)
{
    const auto& targets = texts::time_attack::targets;
    return std::find(targets.begin(), targets.end(), text) != targets.end();
}

std::optional<float> number_in(const std::string& text)
{
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: from_chars alone would take "12s" as 12, so the end is
    // compared too. Empty text gives nullopt.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The rows' totals, computed here from the bars on their own rather than by the rows.
float time_clicks(const ta::TimeAttackPage& p)
{
    // Each bar holds one decimal place: pgb_Hand2 at 1, pgb_Ten2 at 2 and pgb_One2 at 7 give 127.
    return 10000 * p.pgb_Mil2.value() + 1000 * p.pgb_Sen2.value() + 100 * p.pgb_Hand2.value() + 10 * p.pgb_Ten2.value()
        + p.pgb_One2.value();
}

float count_clicks(const ca::CountAttackPage& p)
{
    return 100 * p.pgb_Hand.value() + 10 * p.pgb_Ten.value() + p.pgb_One.value();
}

float stopwatch_seconds(const ta::TimeAttackPage& p)
{
    // pgb_Sec already holds the tens as 0, 10 and so on to 50, so it is added without a factor:
    // pgb_Min 1, pgb_Sec 20 and pgb_None 5 give 85. pgb_None2, the part below a second, is left
    // out.
    return 60 * p.pgb_Min.value() + p.pgb_Sec.value() + p.pgb_None.value();
}

// The stopwatch's ticks since RESET, as its bars count them.
float stopwatch_ticks(const ta::TimeAttackPage& p)
{
    // Ten ticks make a second on the bars, hence the factors 10 and 600: the same 85 seconds with
    // pgb_None2 at 3 give 853 ticks.
    return p.pgb_None2.value() + 10 * p.pgb_None.value() + 10 * p.pgb_Sec.value() + 600 * p.pgb_Min.value();
}

void check_bar(Report& report, const ProgressBar& bar, float rest_max)
{
    report.expect(bar.value() >= 0 && bar.value() <= bar.max(), bar.name(), " holds ", bar.value(), " outside 0..", bar.max());
    report.expect(whole(bar.value()), bar.name(), " holds ", bar.value(), ", not a whole number");
    // rest_max is the range a bar has while its value fits. With rest_max 10, a value of 3 needs
    // the range 10 and a value of 12 the range 12; a range of 12 around a 3 fails.
    report.expect(bar.max() == std::max(rest_max, bar.value()), bar.name(), " has the range 0..", bar.max(),
                  " while holding ", bar.value());
}

void check_place(Report& report, const ProgressBar& bar)
{
    check_bar(report, bar, 10);
    // The range reaches 10 but a resting digit stops at 9: a 10 left here means that the carry
    // into the next bar is missing.
    report.expect(bar.value() <= 9, bar.name(), " rests at ", bar.value(), ", past its last digit");
}

void check_bars(Report& report, const app::frm_Main& main)
{
    const auto& t = main.time_page;
    const auto& c = main.count_page;
    for (const auto* bar : { &t.pgb_One2, &t.pgb_Ten2, &t.pgb_Hand2, &t.pgb_Sen2, &t.pgb_None2, &t.pgb_None, &c.pgb_One, &c.pgb_Ten })
        check_place(report, *bar);
    check_bar(report, t.pgb_Sec, 60);
    // A 60 would fit the bar's range but belongs to pgb_Min as one more minute, so 50 is the
    // highest value at rest.
    report.expect(std::fmod(t.pgb_Sec.value(), 10.0f) == 0 && t.pgb_Sec.value() <= 50, "pgb_Sec rests at ", t.pgb_Sec.value());
    for (const auto* bar : { &t.pgb_Mil2, &t.pgb_Min, &c.pgb_Hand })
        check_bar(report, *bar, 10);
    // The largest target is 10000, so the ten-thousands never pass 1.
    report.expect(time_clicks(t) <= 10000, "the time attack counts ", time_clicks(t), " clicks, past every target");
}

void check_time_page(Report& report, const ta::TimeAttackPage& p, const Moment& moment)
{
    // The state, read from the controls, picks the rules that follow. With no state there is
    // nothing to hold the labels against, so the controls are listed and the page's other rules
    // skipped.
    auto state = ta::page_state(p);
    if (state == ta::PageState::None) {
        report.fail("the time attack is in no state: Command7 \"", p.Command7.caption(), "\" ", p.Command7.enabled(),
                    ", settings ", p.Combo6.enabled(), p.Frame4.enabled(), p.Label13.enabled(), ", Command6 ",
                    p.Command6.enabled(), ", Command4 ", p.Command4.enabled(), ", Command5 ", p.Command5.enabled(),
                    ", Timer3 ", p.Timer3.interval());
        return;
    }
    auto name = ta::state_name(state);

    bool at_rest = state == ta::PageState::Open || state == ta::PageState::Ready;
    float clicks = time_clicks(p);
    const auto& remaining = p.Label14.caption();
    const auto& target = p.Combo6.text();
    report.expect(target.empty() || is_target(target), "Combo6 holds \"", target, "\", no entry of its list");
    if (at_rest) {
        report.expect(clicks == 0, "time attack ", name, " with ", clicks, " clicks on the bars");
        report.expect(stopwatch_ticks(p) == 0, "time attack ", name, " with the stopwatch at ", stopwatch_ticks(p), " ticks");
    }
    switch (state) {
    case ta::PageState::Open:
        // Unlocking leaves the target that was locked.
        report.expect(remaining == texts::time_attack::remaining_at_rest || is_target(remaining), "time attack open: Label14 reads \"",
                      remaining, '"');
        break;
    case ta::PageState::Ready:
        report.expect(!target.empty(), "time attack ready with nothing chosen");
        report.expect(remaining == target, "time attack ready: Label14 reads \"", remaining, "\" for the target ", target);
        break;
    case ta::PageState::Running:
    case ta::PageState::Overflowed:
    case ta::PageState::Stopped: {
        // At least one click must be made and one left, since none left belongs to Finished.
        // Target 100 after one click leaves 99, which Label14 must show. An empty target gets -1,
        // so that read_decimal is not handed empty text.
        double left = target.empty() ? -1 : counters::read_decimal(target) - clicks;
        report.expect(!target.empty() && left >= 1 && clicks >= 1, "time attack ", name, " with ", clicks, " clicks of target \"",
                      target, '"');
        report.expect(remaining == counters::number_text(left), "time attack ", name, ": Label14 reads \"", remaining,
                      "\" with ", clicks, " clicks of ", target);
        break;
    }
    case ta::PageState::Finished:
        report.expect(remaining == "0", "time attack finished: Label14 reads \"", remaining, '"');
        report.expect(is_target(counters::number_text(clicks)), "time attack finished after ", clicks, " clicks, no target");
        break;
    case ta::PageState::None: break;
    }

    const auto& total_time = p.Label22.caption();
    // The resting text stands only until the first tick. After that Label22 shows whole seconds:
    // 12 ticks are pgb_None 1 and pgb_None2 2, and the label reads 1.
    if (stopwatch_ticks(p) == 0) {
        report.expect(total_time == texts::time_attack::total_time_at_rest, "Label22 reads \"", total_time,
                      "\" before the stopwatch's first tick");
    } else if (!moment.stopwatch_tick_waiting) {
        report.expect(total_time == counters::number_text(stopwatch_seconds(p)), "Label22 reads \"", total_time,
                      "\" while the stopwatch's bars total ", stopwatch_seconds(p));
    }
}

void check_count_page(Report& report, const ca::CountAttackPage& p)
{
    auto state = ca::page_state(p);
    if (state == ca::PageState::None) {
        report.fail("the count attack is in no state: cmb_Setting2 \"", p.cmb_Setting2.caption(), "\" ",
                    p.cmb_Setting2.enabled(), ", setting ", p.Combo3.enabled(), p.Label12.enabled(), p.frm_Setting2.enabled(),
                    ", cmb_Start2 ", p.cmb_Start2.enabled(), ", cmb_Stop2 ", p.cmb_Stop2.enabled(), ", cmb_Reset2 ",
                    p.cmb_Reset2.enabled(), ", Timer2 ", p.Timer2.interval(), ", Combo3 \"", p.Combo3.text(), '"');
        return;
    }
    auto name = ca::state_name(state);
    auto value = ca::parse_amplification_value(p.Combo3.text());
    // Only the open page may hold text that does not parse; in the other states the gauge's steps
    // are worked out from this value.
    if (state != ca::PageState::Open)
        report.expect(value.has_value(), "count attack ", name, " locked on \"", p.Combo3.text(), "\", no amplification value");

    float clicks = count_clicks(p);
    float width = p.Shape2.width();
    bool at_rest = state == ca::PageState::Open || state == ca::PageState::Ready;
    if (at_rest) {
        report.expect(clicks == 0, "count attack ", name, " with ", clicks, " clicks on the bars");
        report.expect(p.Label11.caption() == texts::count_attack::total_at_rest, "count attack ", name, ": Label11 reads \"",
                      p.Label11.caption(), '"');
        report.expect(width == 0 || width == 15, "count attack ", name, ": the gauge is ", width, " wide");
    } else {
        // This also covers what check lets pass as a reset: bars that drop to 0 while the page is
        // not at rest fail here.
        report.expect(clicks >= 1, "count attack ", name, " with no click counted");
        report.expect(p.Label11.caption() == counters::number_text(clicks), "count attack ", name, ": Label11 reads \"",
                      p.Label11.caption(), "\" for ", clicks, " clicks");
        report.expect(width >= 0 && width < 6000, "count attack ", name, ": the gauge is ", width, " wide");
        // From 0 or, in the first measurement, from 15, by whole steps; or full at 5950.
        bool by_steps = value && (std::fmod(width, static_cast<float>(*value)) == 0 || (width >= 15 && std::fmod(width - 15, static_cast<float>(*value)) == 0));
        // With a value of 50, widths 100 and 115 both pass, the second as 15 plus two steps, while
        // 77 fails. The condition width >= 15 keeps negative operands from fmod, where -8 would
        // pass as a step of 8. The full width 5950 need not fit the steps, but is excused only in
        // Ended.
        report.expect(by_steps || (state == ca::PageState::Ended && width == 5950), "count attack ", name, ": the gauge is ",
                      width, " wide, no whole number of steps of \"", p.Combo3.text(), '"');
    }
}

void check_fixed(Report& report, const app::frm_Main& main)
{
    const struct {
        const CommandButton* button;
        std::string_view caption;
    } fixed[] = {
        { &main.cmb_Ver, texts::version_button },
        { &main.cmb_Close, texts::close_button },
        { &main.time_page.cmb_exp_Time, texts::explanation_button },
        { &main.count_page.cmb_exp_Count, texts::explanation_button },
        { &main.time_page.Command6, texts::click_button },
        { &main.time_page.Command4, texts::stop_button },
        { &main.time_page.Command5, texts::reset_button },
        { &main.count_page.cmb_Start2, texts::click_button },
        { &main.count_page.cmb_Stop2, texts::stop_button },
        { &main.count_page.cmb_Reset2, texts::reset_button },
    };
    for (const auto& f : fixed)
        report.expect(f.button->caption() == f.caption, f.button->name(), " reads \"", f.button->caption(), '"');
    for (const auto* always : { &main.cmb_Ver, &main.cmb_Close, &main.time_page.cmb_exp_Time, &main.count_page.cmb_exp_Count })
        report.expect(always->enabled(), always->name(), " is disabled");
    int front = main.SSTab1.current();
    report.expect(front == 0 || front == 1, "SSTab1 shows page ", front);
    // Each page's flag must agree with the tab in front, so a hidden front page is named as well
    // as a second visible one.
    for (int i = 0; i < main.SSTab1.page_count(); ++i)
        report.expect(main.SSTab1.page(i).visible() == (i == front), "page ", i, " visible ", main.SSTab1.page(i).visible(),
                      " with page ", front, " in front");
}

void check_schedule(Report& report, const Timer& timer, const headless::HeadlessRuntime& runtime, const Moment& moment)
{
    auto due = runtime.next_tick(timer);
    // Interval 0 means stopped, and a negative time from next_tick means that no tick is due.
    if (timer.interval() == 0) {
        report.expect(due < 0, timer.name(), " is stopped but ticks at ", due);
        return;
    }
    if (timer.firing())
        return;
    report.expect(due >= 0, timer.name(), " runs at ", timer.interval(), " ms but no tick is due");
    if (!moment.inside_event) {
        // Between events the next tick lies after now and at most one interval ahead: at 1000 with
        // interval 60, past 1000 and up to 1060. Inside an event it may be overdue, so only its
        // existence is checked.
        report.expect(due > runtime.now() && due <= runtime.now() + timer.interval(), timer.name(), "'s next tick is at ", due,
                      ", now ", runtime.now(), ", interval ", timer.interval());
    }
}

} // namespace

void Invariants::reset()
{
    m_last.reset();
}

Invariants::Progress Invariants::progress_of(const app::frm_Main& main)
{
    return { time_clicks(main.time_page), stopwatch_ticks(main.time_page), number_in(main.time_page.Label22.caption()),
             count_clicks(main.count_page) };
}

void Invariants::prime(const app::frm_Main& main)
{
    m_last = progress_of(main);
}

std::vector<std::string> Invariants::check(const app::frm_Main& main, const headless::HeadlessRuntime* runtime, Moment moment)
{
    std::vector<std::string> violations;
    Report report(violations);
    check_bars(report, main);
    check_time_page(report, main.time_page, moment);
    check_count_page(report, main.count_page);
    check_fixed(report, main);
    if (runtime) {
        check_schedule(report, main.time_page.Timer3, *runtime, moment);
        check_schedule(report, main.count_page.Timer2, *runtime, moment);
    }

    // Only RESET takes a measurement back, to its resting state with every bar at 0.
    auto now = progress_of(main);
    if (m_last) {
        // Both must be 0: clicks at 0 with ticks still on the bars are no reset and go through the
        // comparisons below.
        bool time_reset = now.time_clicks == 0 && now.stopwatch_ticks == 0;
        if (!time_reset) {
            report.expect(now.time_clicks >= m_last->time_clicks, "the time attack's clicks went back from ", m_last->time_clicks,
                          " to ", now.time_clicks);
            report.expect(now.stopwatch_ticks >= m_last->stopwatch_ticks, "the stopwatch went back from ", m_last->stopwatch_ticks,
                          " to ", now.stopwatch_ticks, " ticks");
            if (m_last->total_time && now.total_time)
                report.expect(*now.total_time >= *m_last->total_time, "Label22 went back from ", *m_last->total_time, " to ",
                              *now.total_time);
            report.expect(!m_last->total_time || now.total_time, "Label22 went back from ", *m_last->total_time, " to \"",
                          main.time_page.Label22.caption(), '"');
        }
        // A fall to 0 is taken for RESET, while one from 3 to 1 is reported.
        if (now.count_clicks != 0)
            report.expect(now.count_clicks >= m_last->count_clicks, "the count attack's clicks went back from ",
                          m_last->count_clicks, " to ", now.count_clicks);
    }
    // Stored even after a violation, so one step back is reported once and the next check compares
    // with the lowered count.
    m_last = now;
    return violations;
}

} // namespace tappaloo::explore
