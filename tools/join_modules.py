#!/usr/bin/env python3
"""Joins an ES module and every module it imports statically, from its own
folder, into one module: each file's text in turn, those it imports before
it, with the imports between them and their `export` words taken out. The
page's first frame then waits for one script instead of one per module;
the modules stay files of their own, one job each, in the sources and in
the site (later imports and the tests read them there).

The joined file begins with Chromium's compile hint `//# allFunctionsCalledOnLoad`:
its functions are then compiled while the file streams in, off the page's
thread, rather than each on the page's thread at its first call; the page's
start and the core's glue run before the first frame, where that wait cost
most. Other browsers read it as a comment.

Only what the page's modules write is understood: `import { a, b } from
'./x.js';`, `import name from './x.js';` where x.js ends with `export default
name;`, and `export` before a function, class, const or let. Anything else
stops the build with a line that says what and where, as does a name
declared by two of the files (the joined file is checked with node).

Usage: join_modules.py NODE OUTPUT ENTRY MODULE...  (the modules that may be
imported, by their file names)
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

IMPORT = re.compile(r"^import\s+(?P<what>[^;'\"]*?)\s+from\s+'\./(?P<file>[\w.-]+\.js)';[ \t]*\n", re.M)
NAMED = re.compile(r"^\{\s*(?P<names>[\w$\s,]*?)\s*,?\s*\}$")
DEFAULT = re.compile(r"^export default (?P<name>[\w$]+);[ \t]*$", re.M)
DECLARED_EXPORT = re.compile(r"^export (?=(?:async\s+)?function\b|class\b|const\b|let\b)", re.M)


def fail(text):
    sys.exit(f"join_modules.py: {text}")


def exports(text, name):
    n = re.escape(name)
    return re.search(rf"^export (?:async\s+)?(?:function\*?\s+|class\s+|const\s+|let\s+){n}\b", text, re.M)


def joined(entry, modules):
    order = []  # the files, each after those it imports
    texts = {}

    def visit(path, chain):
        if path.name in texts:
            return
        if path in chain:
            fail(f"{path.name} imports itself through {' -> '.join(p.name for p in chain)}")
        text = path.read_text(encoding="utf-8")
        for found in IMPORT.finditer(text):
            if found["file"] not in modules:
                fail(f"{path.name} imports ./{found['file']}, which is not among the modules given")
            visit(modules[found["file"]], chain + [path])
        texts[path.name] = text
        order.append(path)

    visit(entry, [])
    defaults = {name: DEFAULT.search(text) for name, text in texts.items()}
    parts = []
    for path in order:
        text = texts[path.name]
        for found in IMPORT.finditer(text):
            what, file = found["what"].strip(), found["file"]
            named = NAMED.match(what)
            if named and " as " not in f" {named['names']} ":
                missing = [n for n in re.split(r"[\s,]+", named["names"]) if n and not exports(texts[file], n)]
                if missing:
                    fail(f"{path.name} imports {', '.join(missing)} from ./{file}, which does not export it")
                continue
            if re.fullmatch(r"[\w$]+", what) and defaults[file] and defaults[file]["name"] == what:
                continue
            fail(f"{path.name}: `import {what} from './{file}'` is not a form this tool joins")
        text = IMPORT.sub("", text)
        text = DEFAULT.sub("", text)
        text = DECLARED_EXPORT.sub("", text)
        left = re.search(r"^(?:export|import)\b(?!\s*\().*$", text, re.M)
        if left:
            fail(f"{path.name}: `{left.group(0)}` is not a form this tool joins")
        parts.append(f"// ---- {path.name}\n{text.rstrip()}\n")
    return ("//# allFunctionsCalledOnLoad\n"
            f"// {entry.name} and the modules it imports, joined (tools/join_modules.py).\n" + "\n".join(parts))


def main():
    if len(sys.argv) < 4:
        fail("usage: join_modules.py NODE OUTPUT ENTRY MODULE...")
    node, output, entry = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    modules = {Path(m).name: Path(m) for m in sys.argv[4:]}
    text = joined(entry, modules)
    # A name two files both declare, or a syntax fault the joining made.
    with tempfile.TemporaryDirectory() as folder:
        check = Path(folder) / "joined.mjs"
        check.write_text(text, encoding="utf-8")
        result = subprocess.run([node, "--check", str(check)], capture_output=True, text=True)
        if result.returncode != 0:
            fail(f"the joined {entry.name} does not parse:\n{result.stderr.strip()}")
    output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
