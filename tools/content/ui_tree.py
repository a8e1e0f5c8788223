#!/usr/bin/env python3
"""Writes the game's interface tree into the game scene, data/Scene/game.json, and the row
templates of the lists into data/Resources/UI/.

The interface controller finds every object once at start-up by its path under
"layeredUI", so the names below are the contract; the layout around them is ours. The tree
is drawn at the 1080 x 1920 reference of the canvas (a taller phone only adds water above
and below the centred panels). Children draw over their parent and over earlier siblings,
and the last drawn takes a press first: the joystick stays the first child so that every
panel lies over it, and the confirm layer comes last of the panels.

Every panel and dialog starts hidden; the heads-up display ("floating_panel") shows. A
fixed label names its term through a LocalizedText (its English text is written too, for
runs without a game manager); a text the interface fills at run time is a plain Text.

Only "layeredUI" is written, plus the start-up cover's path in the GameManager; every
other byte of the scene is kept. The joystick, the floating numbers' canvas and the cover
are carried over as the scene has them (the cover lives under "cut_scene", so hiding the
cut scenes lifts it).

Usage: tools/content/ui_tree.py [--check]   (--check: fail if a file would change)
"""
import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCENE = ROOT / "data" / "Scene" / "game.json"
TEMPLATES = ROOT / "data" / "Resources" / "UI"
ENGLISH = ROOT / "data" / "Localization" / "en.json"
COVER_PATH = "layeredUI/cut_scene/loading"

BOLD = "Font/DejaVuSans-Bold"
INK = "#1e4a5c"        # text on the cream and sea-glass sheets
SOFT_INK = "#4d6f7d"   # second lines on the sheets
NIGHT = "#0b2a3a"      # outline of white text over the sea
DIM = [0.02, 0.08, 0.14, 0.62]
# Label outlines that match each button's lip.
BUTTONS = {
    "primary": ("Img/UI/button_primary", "#8a3d0c"),
    "secondary": ("Img/UI/button_secondary", "#15406a"),
    "green": ("Img/UI/button_green", "#1d5e33"),
    "disabled": ("Img/UI/button_disabled", "#4a535c"),
}
EN = json.loads(ENGLISH.read_text(encoding="utf-8"))


# --- building blocks ------------------------------------------------------------------------

def obj(name, rect=None, *components, children=(), active=True, tag=None, **extra):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o.update(extra)
    comps = ([rect] if rect else []) + [c for c in components if c]
    if comps:
        o["components"] = comps
    kids = [c for c in children if c]
    if kids:
        o["children"] = kids
    return o


def rect(anchors="center", size=(0, 0), pos=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchors": anchors, "size": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    if pos != (0, 0):
        r["anchoredPosition"] = list(pos)
    return r


def inset(left=0, bottom=0, right=0, top=0):
    """A rectangle that fills its parent less the given margins."""
    return {"type": "RectTransform", "anchors": "stretch", "offsetMin": [left, bottom],
            "offsetMax": [-right, -top]}


def top_rect(height, y=0, left=0, right=0):
    """A band across the parent, `y` below its top edge."""
    return {"type": "RectTransform", "anchors": "top-stretch", "pivot": [0.5, 1],
            "size": [-(left + right), height], "anchoredPosition": [(left - right) / 2, -y]}


def image(sprite=None, border=None, color=None, alpha=None, hit=False, aspect=False, scale=None):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if border is not None:
        c["border"] = border
    if scale is not None:
        c["borderScale"] = scale
    if color is not None:
        c["color"] = color
    if alpha is not None:
        c["alpha"] = alpha
    if aspect:
        c["preserveAspect"] = True
    if not hit:
        c["raycastTarget"] = False
    return c


def label(value="", size=44, bold=False, color=INK, align=None, outline=None, wrap=False,
          valign=None):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color}
    if bold:
        c["font"] = BOLD
    if align:
        c["align"] = align
    if valign:
        c["valign"] = valign
    if wrap:
        c["wrap"] = True
    if outline:
        c["outlineColor"], c["outlineWidth"] = outline
    return c


def text(name, r, value="", **style):
    """A text the interface writes at run time."""
    return obj(name, r, label(value, **style))


def term_text(name, r, term, **style):
    """A fixed label: the term in the player's language."""
    return obj(name, r, label(EN[term], **style), {"type": "LocalizedText", "term": term})


def icon(name, r, sprite):
    return obj(name, r, image(f"Img/UI/{sprite}", aspect=True))


def button(name, r, style="primary", term=None, value=None, label_name="Text", size=48,
           children=(), active=True, scale=None):
    """A sliced button with a white label: a fixed one (term) or one the interface writes."""
    sprite, lip = BUTTONS[style]
    look = dict(size=size, bold=True, color="#ffffff", outline=(lip, 4))
    caption = None
    if term:
        caption = term_text(label_name, inset(24, 14, 24, 0), term, **look)
    elif value is not None:
        caption = text(label_name, inset(24, 14, 24, 0), value, **look)
    return obj(name, r, image(sprite, 48, hit=True, scale=scale), {"type": "Button"},
               children=[caption, *children], active=active)


def round_button(name, r, sprite, children=()):
    return obj(name, r, image("Img/UI/button_round", hit=True), {"type": "Button"},
               children=[icon("icon", rect(size=(r["size"][0] * 0.6, r["size"][1] * 0.6)),
                              sprite), *children])


def close_button(name="close", r=None):
    return obj(name, r or rect("top-right", (120, 120), (-40, -40)),
               image("Img/UI/button_close", hit=True), {"type": "Button"})


def slider(name, r, fill, value=0.5, children=()):
    """A bar the interface fills (not dragged by the player)."""
    return obj(name, r, {"type": "Slider", "interactable": False, "minValue": 0,
                         "maxValue": 1, "value": value},
               children=[obj("background", inset(), image("Img/UI/bar_frame", 28)),
                         obj("fill_area", inset(6, 6, 6, 6),
                             children=[obj("fill", {"type": "RectTransform", "anchorMin": [0, 0],
                                                    "anchorMax": [value, 1], "size": [0, 0]},
                                           image(f"Img/UI/{fill}", 22)), *children])])


def toggle(name, r, on=True):
    """An on/off switch: the "on" and "off" pictures are swapped by the toggle."""
    return obj(name, r, image(None, color=[1, 1, 1, 0], hit=True),
               {"type": "Toggle", "isOn": on, "graphic": "on", "offGraphic": "off"},
               children=[obj("on", inset(), image("Img/UI/toggle_on", aspect=True)),
                         obj("off", inset(), image("Img/UI/toggle_off", aspect=True),
                             active=False)])


def card(name, r, children=(), sprite="info_card", color=None):
    return obj(name, r, image(f"Img/UI/{sprite}", 36, color=color), children=children)


def dim(name):
    """A dimmed sheet over everything below; it swallows the presses that miss its panel."""
    return obj(name, inset(), image(None, color=DIM, hit=True), active=False)


def sheet(name, w, h, children, title=None, title_term=None, y=0, close=True,
          sprite="panel_large", border=64):
    """A panel of the panel layer: a framed sheet, hidden until opened."""
    head = []
    if title_term:
        head.append(term_text("title", top_rect(100, 44, 120, 120), title_term, size=60,
                              bold=True))
    return obj(name, rect(size=(w, h), pos=(0, y)), image(f"Img/UI/{sprite}", border, hit=True),
               children=[*head, *children, close_button() if close else None], active=False)


def dialog(name, w, h, title_term=None, desc_term=None, buttons=(), title=None, body=None):
    """A dialog of the confirm layer: a sea-glass sheet ("panel") with its title and
    message ("panel/title", "panel/desc/text") and its buttons beside it."""
    parts = []
    if title_term or title is not None:
        look = dict(size=56, bold=True)
        parts.append(term_text("title", top_rect(90, 56, 60, 60), title_term, **look)
                     if title_term else text("title", top_rect(90, 56, 60, 60), title, **look))
    desc_rect = inset(70, 230, 70, 160)
    if desc_term:
        parts.append(obj("desc", desc_rect, children=[
            term_text("text", inset(), desc_term, size=42, wrap=True, color=SOFT_INK)]))
    elif body is None:
        parts.append(obj("desc", desc_rect, children=[
            text("text", inset(), "", size=42, wrap=True, color=SOFT_INK)]))
    if body:
        parts.extend(body)
    return obj(name, rect(size=(w, h)), children=[
        obj("panel", inset(), image("Img/UI/panel_dialog", 56, hit=True), children=parts),
        *buttons], active=False)


def two_buttons(ok_term="btn_ok", cancel_term="btn_cancel", w=860, ok="ok", cancel="cancel"):
    half = (w - 60 * 2 - 40) / 2
    return [button(cancel, rect("bottom", (half, 150), (-(half + 40) / 2, 60), (0.5, 0)),
                   "secondary", cancel_term),
            button(ok, rect("bottom", (half, 150), ((half + 40) / 2, 60), (0.5, 0)),
                   "primary", ok_term)]


def one_button(name, term, w=420):
    return [button(name, rect("bottom", (w, 150), (0, 60), (0.5, 0)), "primary", term)]


# --- the heads-up display -------------------------------------------------------------------

def hud():
    white = dict(color="#ffffff", outline=(NIGHT, 4))
    left = obj("left", rect("top-left", (600, 300), (32, -28), (0, 1)), children=[
        text("level", rect("top-left", (600, 64), (0, 0), (0, 1)), "Lv. 1 · Gen. 1", size=44,
             bold=True, align="left", **white),
        icon("exp_icon", rect("top-left", (84, 84), (-6, -66), (0, 1)), "icon_weight"),
        slider("exp", rect("top-left", (500, 64), (86, -76), (0, 1)), "bar_fill_xp", 0.3,
               children=[text("exp_per", inset(), "0.0/10(kg)", size=36, bold=True, **white)]),
        icon("gene_icon", rect("top-left", (84, 84), (-6, -152), (0, 1)), "icon_dna"),
        slider("gene", rect("top-left", (500, 64), (86, -162), (0, 1)), "bar_fill_dna", 0.0),
        obj("coin", rect("top-left", (360, 80), (40, -240), (0, 1)),
            image("Img/UI/coin_backing", 36), children=[
                icon("icon", rect("left", (96, 96), (-40, 0), (0, 0.5)), "icon_coin"),
                text("value", inset(68, 0, 24, 0), "0", size=44, bold=True, align="right",
                     **white)]),
    ])
    side = 136
    top_right = obj("top_right", inset(), {"type": "SafeArea"}, children=[
        round_button("config", rect("top-right", (side, side), (-32, -28), (1, 1)),
                     "icon_settings"),
        round_button("fish_book", rect("top-right", (side, side), (-32, -28 - (side + 20)),
                                       (1, 1)), "icon_book"),
        round_button("pet", rect("top-right", (side, side), (-32, -28 - 2 * (side + 20)),
                                 (1, 1)), "icon_pets"),
        round_button("gene", rect("top-right", (side, side), (-32, -28 - 3 * (side + 20)),
                                  (1, 1)), "icon_dna", children=[
            obj("upgrade", rect("top-right", (84, 84), (18, 18), (1, 1)),
                image("Img/UI/dna_ready", aspect=True), active=False)]),
    ])
    badge_look = dict(size=40, bold=True, align="left", color="#ffffff", outline=(NIGHT, 4))

    def badge(name, sprite):
        return obj(name, rect("top-left", (250, 110), pivot=(0, 1)),
                   image(None, color=[1, 1, 1, 0], hit=True), {"type": "Button"},
                   children=[icon("icon", {"type": "RectTransform", "anchors": "left-stretch",
                                           "pivot": [0, 0.5], "size": [104, 0]}, sprite),
                             text("value", inset(112, 0, 0, 0), "+0%", **badge_look)],
                   active=False)

    buff = obj("left", inset(), {"type": "SafeArea"}, children=[
        obj("buff", rect("top-left", (250, 366), (32, -360), (0, 1)),
            {"type": "VerticalLayoutGroup", "padding": [0, 0, 0, 0], "spacing": 18},
            children=[badge("exp", "badge_weight"), badge("coin", "badge_coin"),
                      badge("speed", "badge_speed")])])
    ads = obj("right", inset(), {"type": "SafeArea"}, children=[
        obj("ads", rect("top-right", (150, 196), (-24, -28 - 4 * (side + 20)), (1, 1)),
            children=[obj("Image", rect("top", (128, 128), (0, 0), (0.5, 1)),
                          image("Img/UI/icon_noads_buff", aspect=True)),
                      text("time", rect("bottom", (170, 60), (0, 0), (0.5, 0)), "", size=40,
                           bold=True, color="#fff27a", outline=(NIGHT, 4))],
            active=False)])
    boost = obj("right_bottom", inset(), {"type": "SafeArea"}, children=[
        obj("boost", rect("bottom-right", (212, 212), (-36, 64), (1, 0)),
            image("Img/UI/boost_button", hit=True, aspect=True), {"type": "Button"},
            children=[text("Text", inset(), "", size=48, bold=True, color="#ffffff",
                           outline=(NIGHT, 4))])])
    return obj("floating_panel", inset(), children=[
        obj("top_up", inset(), {"type": "SafeArea"}, children=[left]),
        top_right, buff, ads, boost])


# --- panels of the panel layer ----------------------------------------------------------------

def boost_info():
    def row(name, sprite, title_term, y):
        return card(name, top_rect(200, y, 0, 0), children=[
            icon("icon", rect("left", (140, 140), (26, 0), (0, 0.5)), sprite),
            term_text("title", top_rect(64, 26, 186, 30), title_term, size=44, bold=True,
                      align="left"),
            obj("desc", inset(186, 22, 30, 96), children=[
                text("Text", inset(), "", size=38, align="left", color=SOFT_INK)])])

    wrapper = obj("wrapper", inset(), image("Img/UI/panel_large", 64, hit=True), children=[
        term_text("title", top_rect(100, 44, 120, 120), "title_boost_info", size=60, bold=True),
        obj("panel", inset(60, 70, 60, 180), children=[
            row("exp", "badge_weight", "buff_kg", 0), row("coin", "badge_coin", "buff_coin", 230),
            row("speed", "badge_speed", "buff_speed", 460)])])
    return obj("boost_info", rect(size=(920, 940)), children=[wrapper, close_button()],
               active=False)


def ads_panel():
    panel = obj("panel", inset(60, 60, 60, 160), children=[
        icon("Image", rect("top", (220, 220), (0, 0), (0.5, 1)), "icon_ads_buff"),
        card("current", top_rect(330, 240, 0, 0), children=[
            text("desc", inset(40, 24, 40, 24), "-", size=40, align="left", wrap=True)]),
        obj("btn", top_rect(170, 610, 0, 0), children=[
            button("no_ads", rect("left", (370, 160), (0, 0), (0, 0.5)), "secondary",
                   value="1 min"),
            button("ads", rect("right", (370, 160), (0, 0), (1, 0.5)), "primary",
                   value="3 minutes")])])
    return obj("ads", rect(size=(920, 1040)), image("Img/UI/panel_large", 64, hit=True),
               children=[term_text("title", top_rect(100, 44, 120, 120), "banner_powerup",
                                   size=60, bold=True),
                         panel, close_button("cancel")], active=False)


def layer_panel():
    return obj("layer_panel", inset(), children=[boost_info(), ads_panel()])


# --- the confirm layer ----------------------------------------------------------------------

def confirm_layer():
    msg = obj("msg", rect("center", (900, 150), (0, -520)),
              image("Img/UI/card", 36, color=NIGHT, alpha=0.82), children=[
                  text("text", inset(40, 10, 40, 10), "", size=42, color="#ffffff", wrap=True)],
              active=False)
    confirm = dialog("confirm", 900, 760, title="", buttons=two_buttons(w=900))
    info = dialog("info", 900, 760, title="", buttons=one_button("cancel", "btn_ok"))
    quit_ = dialog("quit", 900, 640, "quit_title", "quit_msg", buttons=two_buttons(w=900))
    return obj("confirm_layer", inset(), children=[confirm, info, quit_, msg])


def count_down():
    return obj("count_down", inset(), children=[
        text("counter", rect(size=(600, 300)), "3", size=220, bold=True, color="#ffffff",
             outline=(NIGHT, 10))], active=False)


# --- the scene ------------------------------------------------------------------------------

def find_child(node, name):
    for child in node.get("children", []):
        if child.get("name") == name:
            return child
    return None


def cut_scene(cover):
    return obj("cut_scene", inset(), children=[cover], tag="cut_scene")


def layered_ui(old):
    joystick = find_child(old, "joystick")
    floats = find_child(old, "canvas_float")
    cover = find_child(old, "loading") or find_child(find_child(old, "cut_scene") or {},
                                                      "loading")
    if not (joystick and floats and cover):
        raise SystemExit("the scene's layeredUI lacks its joystick, canvas_float or loading")
    return {"name": "layeredUI", "components": old["components"], "children": [
        joystick, floats, hud(), dim("bg"), layer_panel(), cut_scene(cover),
        dim("bg2"), confirm_layer(), count_down()]}


def templates():
    return {}


# --- writing ---------------------------------------------------------------------------------

def dump(value, indent=0):
    """Objects one member a line, each component on a line of its own."""
    pad = " " * indent
    if isinstance(value, dict) and "name" in value:
        items = []
        for key, v in value.items():
            if key == "components":
                comps = ",\n".join(f"{pad}    {json.dumps(c, ensure_ascii=False)}" for c in v)
                items.append(f'{pad}  "components": [\n{comps}\n{pad}  ]')
            elif key == "children":
                kids = ",\n".join(f"{pad}    {dump(c, indent + 4)}" for c in v)
                items.append(f'{pad}  "children": [\n{kids}\n{pad}  ]')
            else:
                items.append(f"{pad}  {json.dumps(key)}: {json.dumps(v, ensure_ascii=False)}")
        return "{\n" + ",\n".join(items) + f"\n{pad}}}"
    return json.dumps(value, ensure_ascii=False)


def scene_text(before):
    """The scene's text with layeredUI replaced and the cover's path set."""
    marker = before.find('"name": "layeredUI"')
    if marker < 0:
        raise SystemExit("the scene has no layeredUI")
    start = before.rfind("{", 0, marker)
    old, end = json.JSONDecoder().raw_decode(before, start)
    line_start = before.rfind("\n", 0, start) + 1
    indent = start - line_start
    after = before[:start] + dump(layered_ui(old), indent) + before[end:]
    cover_field = '"loadingObj": '
    at = after.find(cover_field)
    if at < 0:
        raise SystemExit("the GameManager has no loadingObj")
    value_start = at + len(cover_field)
    _, value_end = json.JSONDecoder().raw_decode(after, value_start)
    return after[:value_start] + json.dumps(COVER_PATH) + after[value_end:]


def outputs():
    files = {SCENE: scene_text(SCENE.read_text(encoding="utf-8"))}
    for name, tree in templates().items():
        files[TEMPLATES / f"{name}.json"] = dump(tree) + "\n"
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if a file would change")
    args = parser.parse_args()
    changed = []
    for path, content in outputs().items():
        if path.exists() and path.read_text(encoding="utf-8") == content:
            continue
        changed.append(path)
        if not args.check:
            path.write_text(content, encoding="utf-8")
    if args.check and changed:
        for path in changed:
            print(f"{path.relative_to(ROOT)} is not what {Path(__file__).name} writes",
                  file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
