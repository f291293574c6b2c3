// The amplification field in the real window holds what a valid value can be written with: ten
// digits and three blanks either side, sixteen characters, a full-width digit being one. What is
// pasted beyond that is cut off, as any field cuts off what does not fit, and its undo history
// stays small however often the player pastes: a thousand pastes of the line edit's largest text
// leave the field, its history and the resident memory of the process where they were.

#include "tests/qt/qt_fixture.h"

#include "count_attack/amplification_value.h"
#include "count_attack/page_state.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace tappaloo::qt_testing {
namespace {

// AddressSanitizer's quarantine holds on to freed memory, so the resident memory of a sanitized
// build grows with every allocation until the quarantine is full: there the figures are printed
// and only the field and its history are checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool freed_memory_is_kept = true;
#else
constexpr bool freed_memory_is_kept = false;
#endif

// The resident memory of this process, from the kernel's own count of its pages.
long resident_bytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : -1;
}

class AmplificationField : public QtMainFixture {
protected:
    AmplificationField()
    {
        ui.click_tab("SSTab1", 1);
        field = ui.combo("Combo3")->lineEdit();
        ui.click_at("Combo3", field->geometry().center());
    }

    // Ctrl+A and Ctrl+V, as the player pastes over what the field holds.
    void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    // Undoes until nothing is left to undo; how many steps that took.
    int undo_all()
    {
        int steps = 0;
        while (field->isUndoAvailable() && steps < 100000) {
            field->undo();
            ++steps;
        }
        return steps;
    }

    QLineEdit* field = nullptr;
};

struct Pasted {
    std::string name;
    QString text;
    QString kept;
    bool accepted;
};

void PrintTo(const Pasted& row, std::ostream* out)
{
    *out << row.name;
}

class PastedIntoTheField : public AmplificationField, public testing::WithParamInterface<Pasted> {};

TEST_P(PastedIntoTheField, KeepsItsFirstSixteenCharacters)
{
    const Pasted& row = GetParam();
    paste(row.text);
    EXPECT_EQ(field->text(), row.kept);
    EXPECT_EQ(main.count_page.Combo3.text(), row.kept.toStdString()) << "the control holds what the field shows";
    if (!row.accepted)
        when_modal([](QWidget& modal) { press_ok(*dynamic_cast<QMessageBox*>(&modal)); });
    ui.click("cmb_Setting2");
    EXPECT_EQ(count_attack::page_state(main.count_page) == count_attack::PageState::Ready, row.accepted);
}

const QString ideographic_blanks = QString(3, QChar(0x3000));

INSTANTIATE_TEST_SUITE_P(
    Texts, PastedIntoTheField,
    testing::Values(
        Pasted { "largest_value_with_three_blanks_either_side", ideographic_blanks + "2147483647" + ideographic_blanks,
                 ideographic_blanks + "2147483647" + ideographic_blanks, true },
        Pasted { "full_width_digits_count_one_each", QString(40, QChar(0xFF15)), QString(16, QChar(0xFF15)), false },
        Pasted { "line_edits_largest_text", QString(32767, QLatin1Char('9')), QString(16, QLatin1Char('9')), false },
        Pasted { "a_value_then_a_long_tail", "50" + QString(32765, QLatin1Char('x')), "50" + QString(14, QLatin1Char('x')),
                 false }),
    [](const auto& row) { return row.param.name; });

TEST_F(AmplificationField, a_thousand_pastes_leave_the_field_its_history_and_the_memory_where_they_were)
{
    const QString largest(32767, QLatin1Char('7'));
    // The first pastes fill the caches that any paste needs.
    for (int i = 0; i < 20; ++i)
        paste(largest);
    process_events();
    long before = resident_bytes();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 1000; ++i) {
        paste(largest);
        if (i % 50 == 0)
            process_events();
    }
    process_events();
    long after = resident_bytes();
    std::printf("resident memory: %ld KiB before, %ld KiB after 1000 pastes (%+ld KiB)\n", before / 1024,
                after / 1024, (after - before) / 1024);

    EXPECT_EQ(field->text().size(), count_attack::amplification_text_capacity);
    EXPECT_EQ(main.count_page.Combo3.text().size(), static_cast<std::size_t>(count_attack::amplification_text_capacity));
    if (!freed_memory_is_kept) {
        EXPECT_LT(after - before, 2L * 1024 * 1024) << "each paste of the line edit's largest text kept about 1 MB";
    }
    int steps = undo_all();
    std::printf("undo steps left after 1000 pastes: %d\n", steps);
    EXPECT_LE(steps, 10) << "the undo history holds a few edits, not a thousand";
}

} // namespace
} // namespace tappaloo::qt_testing
