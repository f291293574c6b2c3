"""The running program as a screen reader reads it, through AT-SPI (Debian's python3-pyatspi).

    atspi_reader.py tree                  prints what is showing, one node a line, as a reader
                                          walks it: role, name, value, states, labelled by
    atspi_reader.py check                 checks both pages of the main window (names, roles,
                                          values, label relations), then a count attack driven
                                          through the reader whose locked field refuses a text
    atspi_reader.py name ROLE NAME        prints the name of the first showing node of ROLE
                                          whose name starts with NAME

Exits 1 with a message when a check fails or the program is not found on the bus.
"""

import sys
import time

import pyatspi

PROGRAM = "tappaloo"


def fail(message):
    print("atspi: FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def program(timeout=20.0):
    """The program's application node, once it has registered with the AT-SPI registry."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == PROGRAM and app.childCount > 0:
                return app
        time.sleep(0.2)
    fail("the program is not on the accessibility bus")


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def value_of(node):
    try:
        value = node.queryValue()
    except NotImplementedError:
        return None
    return value.currentValue, value.maximumValue


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for index in range(relation.getNTargets()):
                names.append(relation.getTarget(index).name)
    return names


def walk(node, depth=0):
    """Every showing node below node, depth first, with its depth."""
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None or not showing(child):
            continue
        yield child, depth
        yield from walk(child, depth + 1)


def line(node, depth):
    out = "  " * depth + node.getRoleName() + ' "' + node.name + '"'
    value = value_of(node)
    if value is not None:
        out += " value %g of %g" % value
    elif node.getRole() in (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT):
        text = text_of(node)
        if text is not None:
            out += ' text "' + text + '"'
    if not node.getState().contains(pyatspi.STATE_SENSITIVE):
        out += " (disabled)"
    labels = labelled_by(node)
    if labels and node.getRole() != pyatspi.ROLE_LABEL:
        out += " labelled by " + ", ".join('"' + name + '"' for name in labels)
    return out


def print_tree(title, app):
    print("== " + title)
    for node, depth in walk(app):
        print(line(node, depth))


def nodes(app):
    return [node for node, _ in walk(app)]


def find(app, role, name, exact=True):
    for node in nodes(app):
        if node.getRole() == role and (node.name == name if exact else node.name.startswith(name)):
            return node
    return None


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index).lower() in ("press", "click"):
            action.doAction(index)
            return
    fail('"%s" has no press action' % node.name)


def wait_for(condition, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    fail(what)


def expect(app, role, name, value=None, labels=None, sensitive=None):
    node = find(app, role, name)
    if node is None:
        fail('no showing %s named "%s"' % (pyatspi.Role(role).name if hasattr(pyatspi, "Role") else role, name))
    if value is not None and value_of(node) != value:
        fail('"%s" reads %s, not %s' % (name, value_of(node), value))
    if labels is not None and labelled_by(node) != labels:
        fail('"%s" is labelled by %s, not %s' % (name, labelled_by(node), labels))
    if sensitive is not None and node.getState().contains(pyatspi.STATE_SENSITIVE) != sensitive:
        fail('"%s" is %s' % (name, "disabled" if sensitive else "enabled"))
    return node


BAR = pyatspi.ROLE_PROGRESS_BAR
BUTTON = pyatspi.ROLE_PUSH_BUTTON
COMBO = pyatspi.ROLE_COMBO_BOX


def check_common(app):
    for node in nodes(app):
        if node.getRole() == pyatspi.ROLE_SEPARATOR:
            fail("a separator line is read")
        if node.getRole() == BUTTON and " " in node.name and len(node.name.replace(" ", "")) * 2 - 1 == len(node.name):
            fail('button "%s" is read letter by letter' % node.name)
    expect(app, BUTTON, "バージョン情報")
    expect(app, BUTTON, "終了")


def check(app):
    print_tree("page 0, the time attack, in front", app)
    check_common(app)
    for name, label in (("万の位", "万の位："), ("千の位", "千の位："), ("百の位", "百の位："),
                        ("十の位", "十の位："), ("一の位", "一の位：")):
        expect(app, BAR, name, value=(0, 10), labels=[label])
    expect(app, BAR, "Min.", value=(0, 10), labels=["Min."])
    expect(app, BAR, "Sec.", value=(0, 60), labels=["Sec."])
    expect(app, BAR, "Sec. 一の位", value=(0, 10), labels=["Sec."])
    expect(app, BAR, "Sec. 十分の一の位", value=(0, 10), labels=["Sec."])
    expect(app, COMBO, "設定値", labels=["設定値："])
    expect(app, BUTTON, "CLICK!", sensitive=False)
    expect(app, BUTTON, "STOP!", sensitive=False)
    expect(app, BUTTON, "RESET!", sensitive=False)
    expect(app, BUTTON, "設定完了！", sensitive=True)
    expect(app, BUTTON, "説明", sensitive=True)

    press(expect(app, pyatspi.ROLE_PAGE_TAB, "カウントアタック"))
    wait_for(lambda: find(app, COMBO, "増幅値") is not None, "page 1 did not come to the front")
    print_tree("page 1, the count attack, in front", app)
    check_common(app)
    expect(app, BAR, "タイムゲージ", value=(15, 6000))
    for name, label in (("百の位", "百の位："), ("十の位", "十の位："), ("一の位", "一の位：")):
        expect(app, BAR, name, value=(0, 10), labels=[label])
    field_list = expect(app, COMBO, "増幅値", labels=["増幅値："])
    expect(app, BUTTON, "CLICK!", sensitive=False)

    # A count attack through the reader: the field set to 50, the toggle pressed, then the
    # locked field set again, which it refuses, and the clicks and the gauge going on.
    field = [node for node, _ in walk(field_list) if node.getRole() == pyatspi.ROLE_TEXT]
    if not field:
        fail("the amplification field has no text child")
    field = field[0]
    field.queryEditableText().setTextContents("50")
    wait_for(lambda: text_of(field) == "50", "the field did not take 50")
    press(expect(app, BUTTON, "設定完了！"))
    wait_for(lambda: find(app, BUTTON, "再設定！") is not None, "the toggle did not lock the value")
    wait_for(lambda: not field_list.getState().contains(pyatspi.STATE_SENSITIVE), "the field is not locked")
    expect(app, COMBO, "増幅値", labels=["増幅値："])
    field.queryEditableText().setTextContents("abc")
    field.queryEditableText().insertText(0, "9", 1)
    time.sleep(0.5)
    if text_of(field) != "50":
        fail('the locked field reads "%s"' % text_of(field))
    click = expect(app, BUTTON, "CLICK!", sensitive=True)
    for count in ("1", "2", "3"):
        press(click)
        wait_for(lambda: find(app, pyatspi.ROLE_LABEL, count) is not None, "click " + count + " was not counted")
    gauge = expect(app, BAR, "タイムゲージ")
    wait_for(lambda: value_of(gauge)[0] >= 15 + 2 * 50, "the gauge does not grow")
    print_tree("page 1 during the count attack, after the locked field was set through the reader", app)
    if text_of(field) != "50":
        fail('the locked field reads "%s"' % text_of(field))
    print("atspi: every check passed")


def main(argv):
    if len(argv) < 2:
        fail(__doc__)
    app = program()
    if argv[1] == "tree":
        print_tree("the program", app)
    elif argv[1] == "check":
        check(app)
    elif argv[1] == "name" and len(argv) == 4:
        role = getattr(pyatspi, "ROLE_" + argv[2].upper())
        node = find(app, role, argv[3], exact=False)
        if node is None:
            fail('no showing %s named "%s..."' % (argv[2], argv[3]))
        print(node.name)
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv)
