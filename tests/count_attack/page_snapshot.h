/*
 * Reads the controls of the count-attack page into two plain value types that tests compare with
 * == and stream out when they differ. One takes in the enabled flags and the toggle's caption as
 * well, so two of them show whether a step changed anything; the other holds what the page state
 * does not settle, with defaults for a page at rest. Both own copies, so later changes to the page
 * do not reach a value already taken.
 */
#pragma once

// Everything the count-attack page shows, taken at one moment, so that a step of a test can be
// held against what it must show beside its state.

#include "count_attack/count_attack_page.h"
#include "count_attack/page_state.h"
#include "resources/count_attack_texts.h"
#include "resources/texts.h"

#include <ostream>
#include <string>
#include <string_view>

namespace tappaloo::count_attack {

struct PageSnapshot {
    std::string toggle_caption;
    bool toggle = false;
    bool combo = false;
    bool label12 = false;
    bool setting_frame = false;
    bool start = false;
    bool stop = false;
    bool reset = false;
    int interval = 0;
    std::string combo_text;
    std::string total; // Label11
    float one = 0;
    float ten = 0;
    float hand = 0;
    float gauge_width = 0;

    // Compares every field, floats exactly. A field added here but not filled in snapshot() keeps
    // its default on both sides and never makes a difference.
    bool operator==(const PageSnapshot&) const = default;
};

inline PageSnapshot snapshot(const CountAttackPage& page)
{
    // Filled by position: seven bools stand in a row, so two swapped lines still compile and only
    // mislabel the values.
    return {
        page.cmb_Setting2.caption(),
        page.cmb_Setting2.enabled(),
        page.Combo3.enabled(),
        page.Label12.enabled(),
        page.frm_Setting2.enabled(),
        page.cmb_Start2.enabled(),
        page.cmb_Stop2.enabled(),
        page.cmb_Reset2.enabled(),
        page.Timer2.interval(),
        page.Combo3.text(),
        page.Label11.caption(),
        page.pgb_One.value(),
        page.pgb_Ten.value(),
        page.pgb_Hand.value(),
        page.Shape2.width(),
    };
}

inline std::ostream& operator<<(std::ostream& out, const PageSnapshot& s)
{
    // The bars print in reverse field order, so they read like digits: ten clicks give 0/1/0.
    return out << "{toggle \"" << s.toggle_caption << "\" " << s.toggle << ", Combo3 " << s.combo
               << ", Label12 " << s.label12 << ", frm_Setting2 " << s.setting_frame << ", start "
               << s.start << ", stop " << s.stop << ", reset " << s.reset << ", interval "
               << s.interval << ", text \"" << s.combo_text << "\", Label11 \"" << s.total
               << "\", bars " << s.hand << '/' << s.ten << '/' << s.one << ", width "
               << s.gauge_width << '}';
}

// What a page shows beside its state, which sets the buttons, the field's lock and the toggle's
// caption.
struct Shown {
    std::string combo_text;
    std::string total = std::string(texts::count_attack::total_at_rest);
    float one = 0;
    float ten = 0;
    float hand = 0;
    float gauge_width = 15;
    // Left out of a braced list, this stays 0, which expects a gauge that has halted.
    int interval = 0;

    bool operator==(const Shown&) const = default;
};

inline Shown shown_on(const CountAttackPage& page)
{
    return {
        page.Combo3.text(),
        page.Label11.caption(),
        page.pgb_One.value(),
        page.pgb_Ten.value(),
        page.pgb_Hand.value(),
        page.Shape2.width(),
        page.Timer2.interval(),
    };
}

inline std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << "{text \"" << s.combo_text << "\", Label11 \"" << s.total << "\", bars " << s.hand << '/' << s.ten
               << '/' << s.one << ", width " << s.gauge_width << ", interval " << s.interval << '}';
}

} // namespace tappaloo::count_attack
