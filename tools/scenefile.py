"""The one writer of the scene-file generators: the JSON layout every file under assets/ui and
assets/scenes shares (one-space indent, a closing newline), so regenerated files diff cleanly."""
import json
import os


def write_json(path, data, ensure_ascii=True):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=ensure_ascii)
        f.write("\n")
