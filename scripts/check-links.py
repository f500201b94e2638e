#!/usr/bin/env python3
"""Walks every link of the front pages (README.md, docs/index.md): each relative link must name a file or
folder of the repository, and every page of docs/ must be listed in the index. The README stays a front
page: under 250 lines."""
import os
import re
import sys
from urllib.parse import unquote

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
failures = []


def links(page):
    text = open(os.path.join(root, page), encoding="utf-8").read()
    # Code blocks and spans show commands, not links.
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    text = re.sub(r"`[^`\n]*`", "", text)
    return text, [m.group(1) for m in LINK.finditer(text)]


for page in ("README.md", "docs/index.md"):
    text, targets = links(page)
    if not targets:
        failures.append(f"{page}: no links found")
    for target in targets:
        if re.match(r"[a-z][a-z0-9+.-]*:", target):
            continue  # an outside address: not walked here
        path = unquote(target.split("#", 1)[0])
        if not path:
            continue
        full = os.path.normpath(os.path.join(root, os.path.dirname(page), path))
        if not full.startswith(root + os.sep) and full != root:
            failures.append(f"{page}: {target} leads out of the repository")
        elif not os.path.exists(full):
            failures.append(f"{page}: {target} does not exist")

_, listed = links("docs/index.md")
listed = {os.path.normpath(t) for t in listed}
for name in sorted(os.listdir(os.path.join(root, "docs"))):
    if name.endswith(".md") and name != "index.md" and name not in listed:
        failures.append(f"docs/index.md: docs/{name} is not listed")

lines = sum(1 for _ in open(os.path.join(root, "README.md"), encoding="utf-8"))
if lines >= 250:
    failures.append(f"README.md: {lines} lines (a front page stays under 250)")

for f in failures:
    print(f)
print(f"{len(failures)} problem(s)")
sys.exit(1 if failures else 0)
