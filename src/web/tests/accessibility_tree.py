#!/usr/bin/python3
"""Prints, as JSON, the accessibility tree of the web document whose name is
the first argument, once it is on the bus, as AT-SPI hands it to a screen
reader: each node its role (the ARIA role the page gave it, else Chromium's
names for the few the tests look for), its name or, for a node of text, what
it says, and its children."""
import json
import sys
import time

import pyatspi
from gi.repository import GLib

# A document is named as its title once the engine has told AT-SPI every
# change made before it: the tests retitle the document to read it, and wait
# as long as for anything else that should appear.
WAIT_SECONDS = 15

ROLES = {'push button': 'button', 'document web': 'RootWebArea'}


def is_document(node, title):
    return node.getRoleName() == 'document web' and node.name == title


def find(node, title):
    if node is None:
        return None
    if is_document(node, title):
        return node
    for index in range(node.childCount):
        found = find(node.getChildAtIndex(index), title)
        if found is not None:
            return found
    return None


def said(node):
    try:
        text = node.queryText()
        return text.getText(0, -1)
    except NotImplementedError:
        return ''


def role_of(node):
    """The ARIA role the page gave the node, where the engine tells it (Firefox
    shows a log as a section, the role beside), else AT-SPI's."""
    attributes = dict(pair.split(':', 1) for pair in node.getAttributes() if ':' in pair)
    if 'xml-roles' in attributes:
        return attributes['xml-roles'].split()[0]
    role = node.getRoleName()
    return ROLES.get(role, role)


def tree(node):
    children = [tree(node.getChildAtIndex(index)) for index in range(node.childCount)]
    return {'role': role_of(node), 'name': node.name or (said(node) if not children else ''),
            'children': children}


def main():
    title = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    give_up = time.monotonic() + WAIT_SECONDS
    while True:
        for index in range(desktop.childCount):
            try:
                found = find(desktop.getChildAtIndex(index), title)
            except GLib.GError:
                continue  # a browser that left the bus while it was read
            if found is not None:
                print(json.dumps(tree(found)))
                return 0
        if time.monotonic() > give_up:
            print(f'no document named {title} is on the accessibility bus', file=sys.stderr)
            return 1
        time.sleep(0.02)


if __name__ == '__main__':
    sys.exit(main())
