#!/usr/bin/env python3
"""Sets keys of a demo folder's VorpaneECF.Ini and keeps everything else as it was.

    demo-ini.py INI SECTION.KEY=VALUE...

A key found is replaced where it stands, a missing key goes to the end of its section and
a missing section to the end of the file. The file stays code page 1252 with CRLF line
ends, as the back office writes it, and owner-only: it holds the database password and
the scrambled grand total. It is replaced whole, so a reader never sees half of it.
"""
import os
import sys


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: demo-ini.py INI SECTION.KEY=VALUE...")
    ini_path = argv[1]
    values = {}
    for pair in argv[2:]:
        name, sep, value = pair.partition("=")
        section, dot, key = name.partition(".")
        if not sep or not dot or not section or not key:
            sys.exit("demo-ini.py: not SECTION.KEY=VALUE: " + pair)
        values[(section.upper(), key.upper())] = value

    lines = open(ini_path, encoding="cp1252", newline="").read().split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    section, done, out = None, set(), []

    def close_section():
        for (sec, key), value in values.items():
            if sec == section and (sec, key) not in done:
                out.append("%s=%s" % (key, value))
                done.add((sec, key))

    for line in lines:
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            close_section()
            section = stripped[1:-1].upper()
        elif "=" in line and section is not None:
            key = line.split("=", 1)[0].strip().upper()
            if (section, key) in values:
                line = "%s=%s" % (key, values[(section, key)])
                done.add((section, key))
        out.append(line)
    close_section()
    for section in dict.fromkeys(sec for (sec, key) in values if (sec, key) not in done):
        out.append("[%s]" % section)
        close_section()

    tmp = ini_path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.fchmod(fd, 0o600)
    with open(fd, "w", encoding="cp1252", newline="") as f:
        f.write("\r\n".join(out) + "\r\n")
    os.replace(tmp, ini_path)


if __name__ == "__main__":
    main(sys.argv)
