#!/usr/bin/env python3
"""Places the game's sound table in the game scene (data/Scene/game.json) as its own root
object "AudioManager", right after "PoolManager", and the reminder and analytics services
as "DeviceServices" right after it, or rewrites those objects when they are there already.
Only their text changes; the rest of the file stays byte for byte.

    python3 tools/sound/scene_sounds.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENE = ROOT / "data" / "Scene" / "game.json"

# key: (clip under data/Sound without extension, entry volume, loop)
SOUNDS = [
    ("bgm", "bgm", 1.0, True),
    ("bgm_powerup", "bgm_powerup", 1.0, True),
    ("layer_open", "layer_open", 1.0, False),
    ("layer_close", "layer_close", 1.0, False),
    ("btn", "btn", 1.0, False),
    ("error", "error", 1.0, False),
    ("bottom_msg", "bottom_msg", 1.0, False),
    ("use_coin", "use_coin", 1.0, False),
    ("turtle_reward", "turtle_reward", 1.0, False),
    ("cut_lv2", "cut_lv2", 1.0, False),
    ("cut_gen2", "cut_gen2", 1.0, False),
    ("eat2", "eat2", 0.9, False),
    ("leg_attach", "leg_attach", 0.8, False),
    ("unlock", "unlock", 0.9, False),
]


def audio_manager():
    return {
        "name": "AudioManager",
        "components": [
            {
                "type": "AudioManager",
                "bgVolume": 0.8,
                "fxVolume": 1.0,
                "sounds": [
                    {"name": name, "clip": clip, "volume": volume, "pitch": 1.0, "loop": loop}
                    for name, clip, volume, loop in SOUNDS
                ],
            }
        ],
    }


def device_services():
    return {
        "name": "DeviceServices",
        "components": [{"type": "PushManager"}, {"type": "LogManager"}],
    }


def root_objects(text):
    """(name, start, end) of each root object's text in the scene's "objects" array."""
    decoder = json.JSONDecoder()
    at = text.index("[", text.index('"objects"')) + 1
    spans = []
    while True:
        while text[at] in " \n\t,":
            at += 1
        if text[at] == "]":
            return spans
        obj, end = decoder.raw_decode(text, at)
        spans.append((obj.get("name"), at, end))
        at = end


def place(text, obj, after):
    """The scene text with `obj` written over its old text, or inserted after `after`."""
    entry = json.dumps(obj, indent=2).replace("\n", "\n    ")
    spans = {name: (start, end) for name, start, end in root_objects(text)}
    if obj["name"] in spans:
        start, end = spans[obj["name"]]
        return text[:start] + entry + text[end:]
    _, end = spans[after]
    return text[:end] + ",\n    " + entry + text[end:]


def main():
    text = SCENE.read_text()
    text = place(text, audio_manager(), "PoolManager")
    text = place(text, device_services(), "AudioManager")
    json.loads(text)  # still one valid scene
    SCENE.write_text(text)


if __name__ == "__main__":
    main()
