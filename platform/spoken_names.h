#pragma once

// What a screen reader says for a control, from the control itself, for the back ends whose
// accessibility objects are our own: a caption spaced out letter by letter ("C L I C K !") is
// said as the word it spells, a label names the control beside it without its closing colon,
// and a count beside a button describes it.

#include "platform/control.h"

#include <string>
#include <string_view>

namespace tappaloo::platform {

// The caption as words: one spaced out a character at a time is read closed up.
inline std::string spoken_caption(std::string_view caption)
{
    if (caption.find(' ') == std::string_view::npos)
        return std::string(caption);
    std::string closed;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = caption.find(' ', start);
        std::string_view part = caption.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // One character: the length of its UTF-8 sequence, by its first byte.
        auto first = part.empty() ? 0u : static_cast<unsigned char>(part.front());
        std::size_t one = 2;
        if (first < 0x80)
            one = 1;
        else if (first >= 0xF0)
            one = 4;
        else if (first >= 0xE0)
            one = 3;
        if (part.size() != one)
            return std::string(caption);
        closed += part;
        if (end == std::string_view::npos)
            return closed;
        start = end + 1;
    }
}

// A label's text as the name of what it stands beside: its lines run on, without the blanks and
// the colon (ASCII or full-width) at its end.
inline std::string spoken_label(std::string_view text)
{
    std::string name(text);
    for (char& c : name) {
        if (c == '\n')
            c = ' ';
    }
    constexpr std::string_view full_width_colon = "\xEF\xBC\x9A";
    constexpr std::string_view ideographic_space = "\xE3\x80\x80";
    for (;;) {
        if (!name.empty() && (name.back() == ' ' || name.back() == ':'))
            name.pop_back();
        else if (name.ends_with(full_width_colon) || name.ends_with(ideographic_space))
            name.resize(name.size() - 3);
        else
            return name;
    }
}

// The control's name: the one it is given to be spoken by, the label beside it (with its place
// where the label names several), or its caption as words.
inline std::string spoken_name(const Control& control)
{
    if (!control.spoken_name().empty())
        return control.spoken_name();
    if (const Label* label = control.labelled_by()) {
        std::string name = spoken_label(label->caption());
        if (!control.label_place().empty())
            name += ' ' + spoken_label(control.label_place());
        return name;
    }
    return spoken_caption(control.caption());
}

// The texts of the labels that describe the control, read when the player asks where he is.
inline std::string spoken_description(const Control& control)
{
    std::string description;
    for (const Label* label : control.described_by()) {
        if (!description.empty())
            description += ' ';
        description += spoken_caption(spoken_label(label->caption()));
    }
    return description;
}

} // namespace tappaloo::platform
