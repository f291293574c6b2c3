// The count attack's bad-input table through the real window: each text is typed into the
// editable list Combo3 by real key events (the input method's commits for full-width
// characters, as a Japanese keyboard gives them) and refused by a real click on the toggle with
// the empty field's message, changing nothing. The rows that no keyboard can type (a tab, which
// moves the focus; a newline or an escape, which insert nothing; a NUL; bytes that are not
// UTF-8) are left to the headless page test. A text longer than a thousand characters is pasted
// with Ctrl+V.

#include "tests/count_attack/page_snapshot.h"
#include "tests/explore/invariants.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/bad_amplification_texts.h"

#include "count_attack/page_state.h"
#include "resources/count_attack_texts.h"
#include "resources/texts.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace tappaloo::qt_testing {
namespace {

using testing_support::BadAmplificationText;

QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<BadAmplificationText> typed_rows()
{
    std::vector<BadAmplificationText> rows;
    for (const auto& row : testing_support::bad_amplification_texts()) {
        if (row.by_keys)
            rows.push_back(row);
    }
    return rows;
}

class BadInputInTheRealWindow : public QtMainFixture, public testing::WithParamInterface<BadAmplificationText> {
protected:
    // A real click into the field, Ctrl+A and Delete to empty it, then one key per character.
    // A text of thousands of characters goes in as a player would enter it, by the clipboard
    // and Ctrl+V: Qt lays the line out again at every key, so typing it would take minutes. The
    // field holds at most its line edit's maxLength characters, like any Qt line edit.
    QString type_by_keys(const std::string& text)
    {
        QComboBox* box = ui.combo("Combo3");
        QLineEdit* edit = box ? box->lineEdit() : nullptr;
        if (!edit) {
            ADD_FAILURE() << "Combo3 has no line edit";
            return {};
        }
        ui.click_at("Combo3", edit->geometry().center());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_TRUE(edit->text().isEmpty());
        QString all = q(text);
        if (all.size() > 1000) {
            QGuiApplication::clipboard()->setText(all);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            for (QChar character : all) {
                if (character.unicode() < 0x80) {
                    QTest::keyClick(edit, character.toLatin1());
                } else {
                    QInputMethodEvent commit;
                    commit.setCommitString(character);
                    QApplication::sendEvent(edit, &commit);
                }
            }
        }
        return all.left(edit->maxLength());
    }
};

TEST_P(BadInputInTheRealWindow, is_refused_with_the_message_and_changes_nothing)
{
    const auto& row = GetParam();
    auto& page = main.count_page;
    ui.click_tab("SSTab1", 1);
    ASSERT_EQ(main.SSTab1.current(), 1);

    QString typed = type_by_keys(row.text);
    EXPECT_EQ(ui.combo("Combo3")->currentText(), typed);
    EXPECT_EQ(page.Combo3.text(), typed.toStdString()) << "the field's text reached the control";
    auto before = count_attack::snapshot(page);

    QString shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    when_modal([&](QWidget& modal) {
        if (auto* box = dynamic_cast<QMessageBox*>(&modal)) {
            shown = box->text();
            icon = box->icon();
            title = box->windowTitle();
            // While the box is up the page is as it was.
            EXPECT_EQ(count_attack::snapshot(page), before);
            press_ok(*box);
        } else {
            modal.close();
        }
    });
    ui.click("cmb_Setting2");

    EXPECT_EQ(shown, q(texts::count_attack::missing_amplification));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(title, "Tappaloo");
    EXPECT_EQ(count_attack::snapshot(page), before);
    EXPECT_EQ(count_attack::state_name(count_attack::page_state(page)), "open");
    EXPECT_TRUE(explore::Invariants().check(main).empty());
    // What the player sees agrees.
    EXPECT_FALSE(ui.button("cmb_Start2")->isEnabled());
    EXPECT_TRUE(ui.button("cmb_Setting2")->isEnabled());
    EXPECT_EQ(ui.button("cmb_Setting2")->text(), q(texts::toggle_open));
    EXPECT_TRUE(ui.combo("Combo3")->isEnabled());
    EXPECT_EQ(ui.combo("Combo3")->currentText(), typed);

    // Nothing is locked up: a good value typed over it is taken at once.
    type_by_keys("50");
    ui.click("cmb_Setting2");
    EXPECT_EQ(count_attack::state_name(count_attack::page_state(page)), "ready");
    EXPECT_FALSE(ui.combo("Combo3")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(BadTexts, BadInputInTheRealWindow, testing::ValuesIn(typed_rows()),
                         [](const auto& row) { return row.param.name; });

} // namespace
} // namespace tappaloo::qt_testing
