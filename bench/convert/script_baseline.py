#!/usr/bin/env python3
"""What a typical script does to turn a Favorites tree into one link page:
walk the tree, parse each shortcut with the standard INI parser, write the
page. The benchmark times zelk-convert against it.

    script_baseline.py FAVORITES OUT.html
"""
import configparser
import html
import os
import sys


def url_of(path):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    try:
        with open(path, encoding="cp932", errors="replace") as f:
            parser.read_file(f)
        return parser.get("InternetShortcut", "URL", fallback="")
    except (configparser.Error, OSError, UnicodeError):
        return ""


def main():
    root, out = sys.argv[1], sys.argv[2]
    lines = ["<HTML><BODY>"]
    for folder, dirs, files in os.walk(root):
        dirs.sort(key=str.casefold)
        heading = os.path.relpath(folder, root).replace(os.sep, " ")
        if heading != ".":
            lines.append("<BR><HR><B>%s</B><BR>" % html.escape(heading))
        for name in sorted(files, key=str.casefold):
            url = url_of(os.path.join(folder, name))
            if url:
                title = name[:-4] if name.lower().endswith(".url") else name
                lines.append('<A HREF="%s">%s</A><BR>' % (html.escape(url), html.escape(title)))
    lines.append("</BODY></HTML>")
    with open(out, "w", encoding="cp932", errors="xmlcharrefreplace", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
