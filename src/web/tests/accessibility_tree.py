#!/usr/bin/python3
"""Prints, as JSON, the accessibility tree of the web document whose name is
the first argument, as AT-SPI hands it to a screen reader: each node its role
(Chromium's names for the few the tests look for), its name or, for a node of
text, what it says, and its children."""
import json
import sys

import pyatspi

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


def tree(node):
    children = [tree(node.getChildAtIndex(index)) for index in range(node.childCount)]
    role = node.getRoleName()
    return {'role': ROLES.get(role, role), 'name': node.name or (said(node) if not children else ''),
            'children': children}


def main():
    title = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        found = find(desktop.getChildAtIndex(index), title)
        if found is not None:
            print(json.dumps(tree(found)))
            return 0
    print(f'no document named {title} is on the accessibility bus', file=sys.stderr)
    return 1


if __name__ == '__main__':
    sys.exit(main())
