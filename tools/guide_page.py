#!/usr/bin/python3
"""Makes the guide's pages for the web page: each Markdown file of docs/
given becomes FOLDER/NAME.html (links between them kept), and the pictures
they show are put beside them at half their size (each 2 x 2 block
averaged) as WebP of quality 70: the whole site has 300 kB, and the
pictures at full size would take half of it (losslessly at half size,
130 kB; at quality 70, 59 kB, the edges slightly soft).

guide_page.py FOLDER DOC.md...
"""
import html
import os
import re
import subprocess
import sys

import markdown

PAGE = """<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title} - portalwalk</title>
<link rel="icon" href="data:,">
<style>
  :root {{ color-scheme: dark; }}
  body {{ margin: 0 auto; max-width: 860px; padding: 8px 16px 32px; background: #111; color: #ddd;
         font: 16px/1.5 system-ui, sans-serif; }}
  a {{ color: #8bf; }}
  img {{ max-width: 100%; height: auto; image-rendering: pixelated; }}
  code, pre {{ font: 14px ui-monospace, monospace; }}
  pre {{ background: #1c1c1c; padding: 8px; overflow-x: auto; }}
  table {{ border-collapse: collapse; }}
  td, th {{ border: 1px solid #444; padding: 2px 8px; text-align: left; }}
</style>
</head>
<body>
<p><a href="../">Back to the view</a></p>
{body}
</body>
</html>
"""


def page_of(text, names):
    body = markdown.markdown(text, extensions=["tables", "fenced_code"])
    body = re.sub(r'(<img [^>]*src="[^"]+)\.png"', r'\1.webp"', body)
    # A link to another page of the guide goes to its HTML.
    for name in names:
        stem = os.path.splitext(name)[0]
        body = re.sub(rf'href="(?:docs/)?{re.escape(name)}', f'href="{stem}.html', body)
    title = re.search(r"^#\s+(.*)$", text, re.M)
    return PAGE.format(title=html.escape(title.group(1) if title else "guide"), body=body)


def main(args):
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder, docs = args[0], args[1:]
    os.makedirs(folder, exist_ok=True)
    names = [os.path.basename(d) for d in docs]
    for doc in docs:
        with open(doc, encoding="utf-8") as f:
            text = f.read()
        stem = os.path.splitext(os.path.basename(doc))[0]
        with open(os.path.join(folder, stem + ".html"), "w", encoding="utf-8") as f:
            f.write(page_of(text, names))
        for picture in re.findall(r"!\[[^\]]*\]\(([^)\s]+)\.png\)", text):
            half = os.path.join(folder, os.path.basename(picture) + ".half.png")
            subprocess.run(["convert", os.path.join(os.path.dirname(doc), picture + ".png"),
                            "-scale", "50%", half], check=True)
            subprocess.run(["cwebp", "-quiet", "-q", "70", "-m", "6", half, "-o",
                            os.path.join(folder, os.path.basename(picture) + ".webp")], check=True)
            os.remove(half)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
