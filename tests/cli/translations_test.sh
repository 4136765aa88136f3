#!/usr/bin/env bash
# Every text the window puts through Tr("...") has its Russian entry in
# the catalogue, so that no control stays English under a Russian locale.
set -u
: "${SOURCE_ROOT:?}"
command -v python3 >/dev/null 2>&1 || { echo "python3 not found: skipped"; exit 77; }
python3 - "$SOURCE_ROOT/src/gui" <<'PY'
import html, pathlib, re, sys
gui = pathlib.Path(sys.argv[1])
catalogue = (gui / "translations" / "ketrova_ru.ts").read_text(encoding="utf-8")
entries = {html.unescape(s) for s in re.findall(r"<source>(.*?)</source>", catalogue, re.S)}
missing = []
for source in sorted(gui.glob("*.cpp")):
    for text in re.findall(r'\bTr\("((?:[^"\\]|\\.)*)"\)', source.read_text(encoding="utf-8")):
        text = text.encode().decode("unicode_escape")
        if text not in entries:
            missing.append(f"{source.name}: {text!r}")
for line in missing:
    print("FAIL: not in ketrova_ru.ts:", line)
sys.exit(1 if missing else 0)
PY
