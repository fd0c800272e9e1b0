"""Reads the running program through the desktop accessibility bus as a screen reader does.

Walks the tree from the desktop down to the window, checks the table (its size, its
titles, a few cells, a header), Edit1's name and label, and the menus' keys in the bus's
form; then that Down sends a focus event for the new cell carrying its text, Right one
that says the row, and Calc a notification of the mask, which Edit1 reads whole. Each
check that fails is printed; the exit status is the number of failures.

Usage: atspi-reader.py WINDOW_ID   (the X window to give the keys to)
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def pump(seconds, until=lambda: False):
    """Lets the bus deliver for up to seconds, or until until() holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not until():
        context.iteration(False)
        time.sleep(0.01)
    return until()


def find_application(name):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                found.append(app)
                return True
        return False

    pump(30, look)
    return found[0] if found else None


def walk(node, depth=0):
    """Every object below node, depth first, as a screen reader's review goes; a table's
    cells are read through its table interface, not as a list."""
    yield node, depth
    if node.getRole() == pyatspi.ROLE_TABLE:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def place(cell, table):
    index = cell.getIndexInParent()
    return table.getRowAtIndex(index), table.getColumnAtIndex(index)


def main():
    window = sys.argv[1]
    app = find_application("Quorvel")
    check(app is not None, "the program is on the accessibility bus as 'Quorvel'")
    if app is None:
        return
    frames = [n for n, _ in walk(app) if n.getRole() == pyatspi.ROLE_FRAME]
    check(len(frames) == 1 and frames[0].name.startswith("Calc Quorvel  "),
          "one frame, captioned 'Calc Quorvel  PATH': %r" % [f.name for f in frames])
    tables = [n for n, _ in walk(app) if n.getRole() == pyatspi.ROLE_TABLE]
    check(len(tables) == 1, "one table in the window, not unnamed containers")
    if not tables:
        return
    grid = tables[0]
    table = grid.queryTable()
    check((table.nRows, table.nColumns) == (39, 37),
          "the table has 39 rows and 37 columns: %d x %d" % (table.nRows, table.nColumns))

    expected = [
        (0, 1, "table column header", "Name"),
        (0, 3, "table column header", "B0"),
        (2, 0, "table row header", "3"),
        (1, 1, "table cell", "Level2"),
        (2, 1, "table cell", "0 & Co"),
        (2, 3, "table cell", "1"),
    ]
    for row, col, role, name in expected:
        cell = table.getAccessibleAt(row, col)
        got = (cell.getRoleName(), cell.name) if cell is not None else None
        check(got == (role, name), "cell (%d, %d) is a %s reading %r: %r" % (col, row, role, name, got))
        # The toolkit's bridge tells no place for header cells, as for an item view's headers.
        if cell is not None and role == "table cell":
            check(place(cell, table) == (row, col), "cell (%d, %d) knows its place" % (col, row))
    header = table.getColumnHeader(3)
    check(header is not None and header.name == "B0", "column 3's header reads 'B0'")
    check(table.getColumnDescription(3) == "B0", "column 3 is described as 'B0'")

    first = table.getAccessibleAt(1, 1).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    frame = frames[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check(first.width > 0 and frame.x <= first.x < frame.x + frame.width
          and frame.y <= first.y < frame.y + frame.height,
          "cell (1, 1) lies on the window")

    edits = [n for n, _ in walk(app) if n.getRole() == pyatspi.ROLE_TEXT and n.name == "Quorvel"]
    check(len(edits) == 1, "Edit1 is a text box named 'Quorvel'")
    if edits:
        labels = [r.getTarget(i) for r in edits[0].getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for i in range(r.getNTargets())]
        check([(l.getRole(), l.name) for l in labels] == [(pyatspi.ROLE_LABEL, "Quorvel")],
              "Edit1 is labelled by the label 'Quorvel'")

    # The menus' keys: "mnemonic;path from the menu bar;accelerator", as GTK writes keys.
    items = {n.name: n for n, _ in walk(app) if n.getRole() == pyatspi.ROLE_MENU_ITEM}
    for name, keys in [("Calc Quorvel", "c;<Alt>e:c;<Control><Alt>c"),
                       ("Copy Quorvel", "q;<Alt>e:q;<Control><Alt>d")]:
        got = items[name].queryAction().getKeyBinding(0) if name in items else None
        check(got == keys, "the menu item %r gives its keys as %r: %r" % (name, keys, got))

    # The cursor: Down from line 2 focuses line 3's cell, and the event carries its text.
    focused = []

    def on_focus(event):
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_TABLE_CELL:
            focused.append((event.source.name, place(event.source, table),
                            event.source.description))

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    pump(3, lambda: any(p == (1, 1) for _, p, _ in focused))
    start = table.getAccessibleAt(1, 1)
    check(start.getState().contains(pyatspi.STATE_FOCUSED), "the current cell (1, 1) has the focus")
    focused.clear()
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Down"], check=True)
    pump(5, lambda: any(p == (2, 1) for _, p, _ in focused))
    check(("0 & Co", (2, 1), "") in focused,
          "Down sends a focus event for cell (1, 2) reading '0 & Co': %r" % focused)

    # Along the row, the cell says its row (its line number); to another row, it does not.
    for key, cell, description in [("Right", (2, 2), "3"), ("Down", (3, 2), "")]:
        focused.clear()
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        pump(5, lambda: any(p == cell for _, p, _ in focused))
        said = [d for _, p, d in focused if p == cell]
        check(said == [description],
              "%s focuses cell %r describing it %r: %r" % (key, cell[::-1], description, focused))

    # Calc says the mask where the focus is, and the box reads it whole.
    notes = []

    def on_showing(event):
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            notes.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    box = edits[0].queryText() if edits else None
    for key, mask in [(None, "-2147483646"), ("Up", "1")]:
        if key:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
            pump(1)
        notes.clear()
        focused.clear()
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+alt+c"], check=True)
        pump(5, lambda: notes)
        check(notes == ["Quorvel " + mask], "Calc says 'Quorvel %s': %r" % (mask, notes))
        check(not focused, "Calc leaves the focus where it was: %r" % focused)
        if box is not None:
            count = box.characterCount
            runs = [tuple(box.getAttributeRun(offset, False)[1:]) for offset in (0, count)]
            check(box.getText(0, -1) == mask and runs == [(0, len(mask))] * 2,
                  "Edit1 holds %r in one run from its start to its end: %r %r"
                  % (mask, box.getText(0, -1), runs))
    pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")


main()
sys.exit(len(failures))
