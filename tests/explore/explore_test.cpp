// The exhaustive and the randomised explorer over both pages, with every invariant checked
// after every event. Both print what they covered.

#include "tests/explore/exhaustive_explorer.h"
#include "tests/explore/random_explorer.h"

#include "count_attack/page_state.h"
#include "time_attack/page_state.h"

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

namespace tappaloo::explore {
namespace {

using platform::MessageStyle;
using TA = time_attack::PageState;
using CA = count_attack::PageState;

// Deep enough to reach every state and take every transition of both pages (the jump actions
// bring the overflow, the full gauge and the last click of a target of 10000 within a few
// actions), and one action more for what follows them.
constexpr int exploration_depth = 8;

Transition time_row(TA from, Event event, TA to, std::optional<MessageStyle> message = std::nullopt)
{
    return { Page::Time, static_cast<int>(from), event, static_cast<int>(to), message };
}

Transition count_row(CA from, Event event, CA to, std::optional<MessageStyle> message = std::nullopt)
{
    return { Page::Count, static_cast<int>(from), event, static_cast<int>(to), message };
}

// Both pages' transition tables; the explorers must take each row and no other.
const std::vector<Transition>& table_transitions()
{
    static const std::vector<Transition> rows {
        time_row(TA::Open, Event::Toggle, TA::Open, MessageStyle::Exclamation),
        time_row(TA::Open, Event::Toggle, TA::Ready),
        time_row(TA::Ready, Event::Toggle, TA::Open),
        time_row(TA::Ready, Event::Click, TA::Running),
        time_row(TA::Running, Event::Click, TA::Running),
        time_row(TA::Running, Event::Click, TA::Finished, MessageStyle::Plain),
        time_row(TA::Running, Event::Tick, TA::Running),
        time_row(TA::Running, Event::Tick, TA::Overflowed, MessageStyle::Critical),
        time_row(TA::Running, Event::Stop, TA::Stopped),
        time_row(TA::Overflowed, Event::Click, TA::Running),
        time_row(TA::Overflowed, Event::Click, TA::Finished, MessageStyle::Plain),
        time_row(TA::Overflowed, Event::Stop, TA::Stopped),
        time_row(TA::Stopped, Event::Reset, TA::Open),
        time_row(TA::Finished, Event::Reset, TA::Open),
        count_row(CA::Open, Event::Toggle, CA::Open, MessageStyle::Exclamation),
        count_row(CA::Open, Event::Toggle, CA::Ready),
        count_row(CA::Ready, Event::Toggle, CA::Open),
        count_row(CA::Ready, Event::Click, CA::Running),
        count_row(CA::Running, Event::Click, CA::Running),
        count_row(CA::Running, Event::Tick, CA::Running),
        count_row(CA::Running, Event::Tick, CA::Ended, MessageStyle::Plain),
        count_row(CA::Running, Event::Stop, CA::Ended),
        count_row(CA::Ended, Event::Reset, CA::Open),
    };
    return rows;
}

void expect_only_table_transitions(const std::set<Transition>& taken)
{
    std::set<Transition> table(table_transitions().begin(), table_transitions().end());
    for (const auto& t : taken)
        EXPECT_TRUE(table.contains(t)) << "a transition outside the tables: " << describe(t);
}

TEST(ExhaustiveExploration, reaches_every_state_and_takes_every_transition_of_both_pages)
{
    auto report = explore_exhaustively(exploration_depth);
    std::cout << "exhaustive exploration: " << report.states << " distinct screen states within " << report.depth
              << " actions, " << report.tries << " actions tried (" << report.actions << " from each screen), "
              << report.unexplored << " screens of the last depth left unexpanded; ";
    if (report.violations.empty())
        std::cout << "every invariant held in each\n";
    else
        std::cout << report.violations.size() << " faults\n";
    for (const auto& v : report.violations)
        ADD_FAILURE() << v;

    for (TA state : { TA::Open, TA::Ready, TA::Running, TA::Overflowed, TA::Stopped, TA::Finished })
        EXPECT_TRUE(report.page_states.contains({ Page::Time, static_cast<int>(state) }))
            << "the time attack never reached " << time_attack::state_name(state);
    for (CA state : { CA::Open, CA::Ready, CA::Running, CA::Ended })
        EXPECT_TRUE(report.page_states.contains({ Page::Count, static_cast<int>(state) }))
            << "the count attack never reached " << count_attack::state_name(state);
    for (const auto& row : table_transitions())
        EXPECT_TRUE(report.transitions.contains(row)) << "never taken: " << describe(row);
    expect_only_table_transitions(report.transitions);
}

struct Seed {
    std::uint64_t seed;
    std::uint64_t events;
};

void PrintTo(const Seed& row, std::ostream* out)
{
    *out << "seed " << row.seed;
}

class RandomExploration : public testing::TestWithParam<Seed> {};

TEST_P(RandomExploration, keeps_every_invariant_after_every_event)
{
    // Printed first, so that a run stopped by the project's assertion still names its seed.
    std::cout << "random exploration: seed " << GetParam().seed << ", " << GetParam().events << " events" << std::endl;
    auto report = explore_randomly({ GetParam().seed, GetParam().events });
    std::cout << "random exploration: " << summary(report) << '\n';
    EXPECT_FALSE(report.failure) << failure_report(report);
    EXPECT_GE(report.events, GetParam().events);
    expect_only_table_transitions(report.transitions);
}

// 100000 events in all; the explore command runs as many more as wanted.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomExploration,
                         testing::Values(Seed { 1, 25000 }, Seed { 2, 25000 }, Seed { 3, 25000 }, Seed { 4, 25000 }),
                         [](const auto& row) { return "seed_" + std::to_string(row.param.seed); });

} // namespace
} // namespace tappaloo::explore
