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
    # Every text fits its box: a long name or a longer language is drawn smaller (or, when
    # it wraps, on more lines) rather than spilling out or being cut.
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "fit": True}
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


def text(name, r, value="", active=True, **style):
    """A text the interface writes at run time."""
    return obj(name, r, label(value, **style), active=active)


def term_text(name, r, term, active=True, **style):
    """A fixed label: the term in the player's language."""
    return obj(name, r, label(EN[term], **style), {"type": "LocalizedText", "term": term},
               active=active)


def icon(name, r, sprite):
    return obj(name, r, image(f"Img/UI/{sprite}", aspect=True))


def button(name, r, style="primary", term=None, value=None, label_name="Text", size=48,
           children=(), active=True, scale=None):
    """A sliced button with a white label: a fixed one (term) or one the interface writes."""
    sprite, lip = BUTTONS[style]
    # A long label takes a second line before it shrinks.
    look = dict(size=size, bold=True, color="#ffffff", outline=(lip, 4), wrap=True)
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


def slider(name, r, fill, value=0.5, children=(), behind=()):
    """A bar the interface fills (not dragged by the player); `behind` is drawn under it."""
    return obj(name, r, {"type": "Slider", "interactable": False, "minValue": 0,
                         "maxValue": 1, "value": value},
               children=[*behind, obj("background", inset(), image("Img/UI/bar_frame", 28)),
                         obj("fill_area", inset(6, 6, 6, 6),
                             children=[obj("fill", {"type": "RectTransform", "anchorMin": [0, 0],
                                                    "anchorMax": [value, 1], "size": [0, 0]},
                                           image(f"Img/UI/{fill}", 22)), *children])])


def toggle(name, r, term, sprite, on=True):
    """A settings row that is an on/off switch as a whole: its icon, its label and the
    switch, whose "on" and "off" pictures the toggle swaps."""
    return obj(name, r, image(None, color=[1, 1, 1, 0], hit=True),
               {"type": "Toggle", "isOn": on, "graphic": "on", "offGraphic": "off"},
               children=[
                   icon("icon", rect("left", (96, 96), (20, 0), (0, 0.5)), sprite),
                   term_text("label", inset(136, 0, 190, 0), term, size=42, bold=True,
                             align="left"),
                   obj("on", rect("right", (160, 90), (-20, 0), (1, 0.5)),
                       image("Img/UI/toggle_on", aspect=True), active=on),
                   obj("off", rect("right", (160, 90), (-20, 0), (1, 0.5)),
                       image("Img/UI/toggle_off", aspect=True), active=not on)])


def card(name, r, children=(), sprite="info_card", color=None):
    return obj(name, r, image(f"Img/UI/{sprite}", 36, color=color), children=children)


def dim(name):
    """A dimmed sheet over everything below; it swallows the presses that miss its panel."""
    return obj(name, inset(), image(None, color=DIM, hit=True), active=False)


def sheet(name, w, h, children, title_term=None, close=True, sprite="panel_large",
          border=64):
    """A panel of the panel layer: a framed sheet, hidden until opened."""
    head = []
    if title_term:
        head.append(term_text("title", top_rect(100, 44, 110, 110), title_term, size=54,
                              bold=True))
    return obj(name, rect(size=(w, h)), image(f"Img/UI/{sprite}", border, hit=True),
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

TOP = 64  # the HUD's distance from the top of its safe area


def hud():
    white = dict(color="#ffffff", outline=(NIGHT, 4))
    left = obj("left", rect("top-left", (600, 300), (32, -TOP), (0, 1)), children=[
        text("level", rect("top-left", (600, 64), (0, 0), (0, 1)), "Lv. 1 · Gen. 1", size=44,
             bold=True, align="left", **white),
        icon("exp_icon", rect("top-left", (84, 84), (-6, -66), (0, 1)), "icon_weight"),
        slider("exp", rect("top-left", (500, 64), (86, -76), (0, 1)), "bar_fill_xp", 0.3,
               children=[text("exp_per", inset(), "0.0/10(kg)", size=36, bold=True, **white)]),
        icon("gene_icon", rect("top-left", (84, 84), (-6, -152), (0, 1)), "icon_dna"),
        # The glow pulses round the DNA bar while breeding is ready.
        slider("gene", rect("top-left", (500, 64), (86, -162), (0, 1)), "bar_fill_dna", 0.0,
               behind=[obj("glow", inset(-22, -22, -22, -22),
                           image("Img/UI/bar_glow", 46), active=False)]),
        obj("coin", rect("top-left", (360, 80), (40, -240), (0, 1)),
            image("Img/UI/coin_backing", 36), children=[
                icon("icon", rect("left", (96, 96), (-40, 0), (0, 0.5)), "icon_coin"),
                text("value", inset(68, 0, 24, 0), "0", size=44, bold=True, align="right",
                     **white)]),
    ])
    side = 136
    top_right = obj("top_right", inset(), {"type": "SafeArea"}, children=[
        round_button("config", rect("top-right", (side, side), (-32, -TOP), (1, 1)),
                     "icon_settings"),
        round_button("fish_book", rect("top-right", (side, side), (-32, -TOP - (side + 20)),
                                       (1, 1)), "icon_book"),
        round_button("pet", rect("top-right", (side, side), (-32, -TOP - 2 * (side + 20)),
                                 (1, 1)), "icon_pets"),
        round_button("gene", rect("top-right", (side, side), (-32, -TOP - 3 * (side + 20)),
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
                             # Beside the icon at a width of its own, so the reading
                             # stays whole however wide the badge is made.
                             text("value", rect("left", (150, 110), (112, 0), (0, 0.5)),
                                  "+0%", **badge_look)],
                   active=False)

    buff = obj("left", inset(), {"type": "SafeArea"}, children=[
        obj("buff", rect("top-left", (250, 366), (32, -TOP - 336), (0, 1)),
            {"type": "VerticalLayoutGroup", "padding": [0, 0, 0, 0], "spacing": 18},
            children=[badge("exp", "badge_weight"), badge("coin", "badge_coin"),
                      badge("speed", "badge_speed")])])
    ads = obj("right", inset(), {"type": "SafeArea"}, children=[
        obj("ads", rect("top-right", (150, 196), (-24, -TOP - 4 * (side + 20)), (1, 1)),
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
    # Each card's text is the bonus's whole account: its title, a blank line, then one line
    # a source (generation, each pet, the power-up). The cards are tall enough for the
    # most a save can hold at the size below: a last generation, every pet, a boost.
    card_h, gap = 400, 20

    def row(name, sprite, y):
        return card(name, top_rect(card_h, y, 0, 0), children=[
            icon("icon", rect("top-left", (110, 110), (26, -26), (0, 1)), sprite),
            obj("desc", inset(160, 22, 28, 22), children=[
                text("Text", inset(), "", size=36, align="left", valign="top", wrap=True)])])

    wrapper = obj("wrapper", inset(), image("Img/UI/panel_large", 64, hit=True), children=[
        term_text("title", top_rect(100, 44, 120, 120), "title_boost_info", size=60, bold=True),
        obj("panel", inset(60, 60, 60, 170), children=[
            row("exp", "badge_weight", 0), row("coin", "badge_coin", card_h + gap),
            row("speed", "badge_speed", 2 * (card_h + gap))])])
    return obj("boost_info", rect(size=(960, 170 + 3 * card_h + 2 * gap + 60)),
               children=[wrapper, close_button()], active=False)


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


def gene_info():
    panel = obj("panel", inset(60, 60, 60, 160), children=[
        obj("frame", rect("top", (280, 280), (0, 0), (0.5, 1)),
            image("Img/UI/info_card", 36), children=[
                obj("img", inset(24, 24, 24, 24), image("Img/Squid/body_tier1", aspect=True))]),
        slider("progress", top_rect(72, 310, 40, 40), "bar_fill_dna", 0.4, children=[]),
        card("current", top_rect(300, 410, 0, 0), children=[
            text("title", top_rect(64, 24, 36, 36), "Generation 1", size=44, bold=True,
                 align="left"),
            text("desc", inset(36, 20, 36, 96), "-", size=38, align="left", valign="top",
                 color=SOFT_INK)]),
        card("next", top_rect(300, 730, 0, 0), color="#e6f6ee", children=[
            text("title", top_rect(64, 24, 36, 36), "-", size=44, bold=True, align="left"),
            text("desc", inset(36, 20, 36, 96), "-", size=38, align="left", valign="top",
                 color=SOFT_INK)]),
        button("gene", rect("bottom", (480, 160), (0, 0), (0.5, 0)), "green", "btn_breed",
               size=52)])
    # The bar's reading sits on the bar itself, over its fill.
    progress = panel["children"][1]
    progress["children"].append(text("Text", inset(), "0/10(DNA)", size=38, bold=True,
                                     color="#ffffff", outline=(NIGHT, 4)))
    return sheet("gene_info", 940, 1420, [panel], title_term="title_gene_info")


def gold_tag(r, term="att_today"):
    """A little gold tag: "Today" on the calendar, "Equipped" on a pet's row."""
    return obj("tag", r, image("Img/UI/tab_on", 40, color="#ffd27a"), children=[
        term_text("Text", inset(14, 4, 14, 0), term, size=36, bold=True)])


def att():
    def day(key, x, width):
        return obj(key, rect("top-left", (width, 220), (x, 0), (0, 1)),
                   image("Img/UI/info_card", 36), children=[
                       # Today's cell wears a gold frame and its tag (under its content).
                       obj("today", inset(), image("Img/UI/day_box_today", 36), children=[
                           gold_tag(rect("top-right", (150, 56), (-14, 24), (1, 1)))],
                           active=False),
                       obj("img", rect("left", (130, 130), (24, 0), (0, 0.5)),
                           image("Img/UI/icon_coin", aspect=True)),
                       text("title", top_rect(56, 18, 170, 20), f"Day {key[1:]}", size=40,
                            bold=True,
                            align="left"),
                       text("desc", inset(170, 16, 20, 80), "", size=36, wrap=True,
                            align="left", valign="top", color=SOFT_INK),
                       obj("ok", rect("left", (150, 150), (14, 0), (0, 0.5)),
                           image("Img/UI/icon_check", aspect=True), active=False)])

    def row(name, keys, y):
        width = (840 - 20) / 2 if len(keys) > 1 else 840
        return obj(name, top_rect(220, y, 0, 0),
                   children=[day(key, i * (width + 20), width) for i, key in enumerate(keys)])

    # Each row holds the cells named by the attendance days they show.
    wrapper = obj("wrapper", inset(50, 200, 50, 170), children=[
        row("top", ["d1", "d2"], 0), row("top2", ["d3", "d4"], 240),
        row("bottom", ["d5", "d6"], 480), row("bottom2", ["d7"], 720)])
    # Before the first day's gift (the day the game is first played): today, and when the
    # first gift comes.
    note = obj("note", {"type": "RectTransform", "anchors": "bottom-stretch", "pivot": [0.5, 0],
                        "size": [-100, 120], "anchoredPosition": [0, 56]},
               image("Img/UI/day_box_today", 36), children=[
                   gold_tag(rect("left", (150, 56), (24, 0), (0, 0.5))),
                   term_text("text", inset(196, 10, 24, 10), "att_first_gift", size=38,
                             bold=True, wrap=True)], active=False)
    return sheet("att", 940, 1320, [obj("panel", inset(), children=[wrapper, note])],
                 title_term="title_att")


def box():
    banner = obj("banner", top_rect(120, 40, 150, 150),
                 image("Img/UI/tab_on", 40, color="#ffd27a"), children=[
                     text("Text", inset(20, 10, 20, 0), "Coins", size=56, bold=True)])
    frame = obj("frame", rect("top", (300, 300), (0, -190), (0.5, 1)),
                image("Img/UI/info_card", 36), children=[
                    obj("gene", inset(40, 40, 40, 40), image("Img/Eatable/gene", aspect=True),
                        active=False),
                    obj("cucumber", inset(30, 30, 30, 30),
                        image("Img/Eatable/cucumber", aspect=True), active=False),
                    obj("coin", inset(50, 50, 50, 50), image("Img/UI/icon_coin", aspect=True))])
    panel = obj("panel", inset(), children=[
        banner, frame,
        card("current", top_rect(150, 520, 70, 70), children=[
            text("desc", inset(30, 10, 30, 10), "", size=42, wrap=True)]),
        obj("btn", top_rect(170, 700, 70, 70), children=[
            button("no_ads", rect("left", (370, 160), (0, 0), (0, 0.5)), "secondary",
                   value="×1"),
            button("ads", rect("right", (370, 160), (0, 0), (1, 0.5)), "primary",
                   value="Get 2")])])
    return sheet("box", 940, 960, [panel, close_button("cancel")], close=False)


def halloween():
    return sheet("halloween", 940, 1000, [
        obj("art", rect("top", (360, 300), (0, -170), (0.5, 1)),
            image("Img/Fish/pumpkin_0", aspect=True)),
        term_text("desc", inset(70, 250, 70, 500), "event_msg", size=44, wrap=True,
                  color=SOFT_INK),
        button("cancel", rect("bottom", (420, 150), (0, 60), (0.5, 0)), "primary", "btn_ok")],
        title_term="title_event", close=False)


def config():
    section2 = card("section2", top_rect(580, 0, 0, 0), children=[
        obj("toggle", inset(20, 20, 20, 20), children=[
            toggle("bgm", top_rect(120, 10), "config_bgm", "icon_music_on"),
            toggle("effect", top_rect(120, 145), "config_effect", "icon_sound_on"),
            toggle("battery", top_rect(120, 280), "config_battery", "icon_boost", on=False),
            toggle("push", top_rect(120, 415), "config_noti", "icon_calendar")])])
    section3 = obj("section3", top_rect(320, 610, 0, 0), children=[
        obj("btn", inset(), children=[
            button("reset_pos", top_rect(145, 0, 60, 60), "secondary", "config_reset_pos",
                   size=44),
            button("code", top_rect(145, 170, 60, 60), "secondary", "config_code", size=44)])])
    # One button a language offered, named by its code and labelled in its own language.
    languages = json.loads((ROOT / "data" / "Localization" / "languages.json").read_text())
    offered = languages["languages"]
    width = 1.0 / len(offered)
    def language_button(i, lang):
        band = {"type": "RectTransform", "anchorMin": [i * width, 0],
                "anchorMax": [(i + 1) * width, 1], "offsetMin": [15, 0], "offsetMax": [-15, 0]}
        b = button(lang["code"], band, "primary", value=lang["name"], size=44)
        b["components"].append({"type": "ChangeLanguage", "languageCode": lang["code"]})
        return b

    section4 = obj("section4", top_rect(130, 960, 0, 0), children=[
        obj("lang", inset(), children=[language_button(i, lang)
                                       for i, lang in enumerate(offered)])])
    return sheet("config", 940, 1360, [
        obj("panel", inset(60, 60, 60, 170), children=[
            obj("wrapper", inset(), children=[section2, section3, section4])])],
        title_term="title_config")


def debug():
    def section(name, buttons, y):
        return obj(name, top_rect(len(buttons) * 150, y, 0, 0), children=[
            button(key, top_rect(130, i * 150, 40, 40), "secondary", term, size=42)
            for i, (key, term) in enumerate(buttons)])

    wrapper = obj("wrapper", inset(), children=[
        section("section1", [("level", "debug_level"), ("coin", "debug_coin"),
                             ("breed", "debug_breed"), ("reset", "debug_reset")], 0),
        section("section2", [("turtle", "debug_turtle"), ("stop_boost", "debug_stop_boost"),
                             ("simulate", "debug_simulate")], 630)])
    return sheet("debug", 940, 1390, [obj("panel", inset(60, 60, 60, 170),
                                          children=[wrapper])], title_term="title_debug")


def list_scroll(coin=False):
    """A scrolled list: the rows go into "scroll/Viewport/Content", which starts as tall as
    the viewport (the interface measures it once to size the rows)."""
    header = 0
    kids = []
    if coin:
        header = 110
        kids.append(obj("coin", rect("top-right", (360, 84), (0, 0), (1, 1)),
                        image("Img/UI/bar_frame", 28),
                        children=[icon("icon", rect("left", (96, 96), (-40, 0), (0, 0.5)),
                                       "icon_coin"),
                                  text("value", inset(68, 0, 24, 0), "0", size=44, bold=True,
                                       align="right", color="#ffffff", outline=(NIGHT, 4))]))
    viewport = obj("Viewport", inset(0, 0, 0, header),
                   image("Img/UI/field", 30, color="#cfe6ee", hit=True), {"type": "RectMask"},
                   children=[obj("Content", inset(), {
                       "type": "VerticalLayoutGroup", "padding": [0, 0, 5, 5], "spacing": 10,
                       "childAlignment": "center"})])
    return obj("scroll", inset(50, 60, 50, 170), {"type": "ScrollRect", "horizontal": False},
               children=[viewport, *kids])


def fish_book():
    return sheet("fish_book", 940, 1500, [list_scroll(coin=True)],
                 title_term="title_fish_book")


def level_up():
    # Under the new fish, the way to unlock them: the fish book.
    scroll = list_scroll()
    scroll["components"][0] = inset(50, 250, 50, 170)
    return sheet("level_up", 940, 1380, [
        scroll, button("book", rect("bottom", (620, 150), (0, 64), (0.5, 0)), "green",
                       "btn_open_book", size=46)], title_term="title_level_up")


def pet_list():
    return sheet("pet", 960, 1500, [list_scroll()], title_term="tab_pet")


def layer_panel():
    return obj("layer_panel", inset(), children=[
        boost_info(), ads_panel(), gene_info(), att(), box(), halloween(), config(), debug(),
        fish_book(), level_up(), pet_list()])


# --- the confirm layer ----------------------------------------------------------------------

def code_dialog():
    field = obj("input", rect("center", (660, 130), (0, 0)),
                image("Img/UI/field", 30, hit=True), {"type": "InputField", "characterLimit": 16},
                children=[term_text("placeholder", inset(36, 0, 36, 0), "code_hint", size=44,
                                    align="left", color="#8aa0aa"),
                          text("text", inset(36, 0, 36, 0), "", size=44, align="left")])
    return dialog("code", 860, 620, "code_title", body=[obj("desc", inset(70, 230, 70, 160),
                                                             children=[field])],
                  buttons=one_button("ok", "btn_ok"))


def confirm_layer():
    # The toast is a solid sheet: it shows over any panel, and nothing shows through it.
    msg = obj("msg", rect("center", (900, 150), (0, -520)),
              image("Img/UI/card", 36, color=NIGHT), children=[
                  text("text", inset(40, 10, 40, 10), "", size=42, color="#ffffff", wrap=True)],
              active=False)
    confirm = dialog("confirm", 900, 760, title="", buttons=two_buttons(w=900))
    info = dialog("info", 900, 760, title="", buttons=one_button("cancel", "btn_ok"))
    quit_ = dialog("quit", 900, 640, "quit_title", "quit_msg", buttons=two_buttons(w=900))
    review = dialog("review", 900, 640, "review_title", "review_msg",
                    buttons=two_buttons("btn_yes", "btn_no", w=900))
    review_y = dialog("review_y", 900, 680, "review_y_title", "review_yes_msg",
                      buttons=two_buttons("btn_rate", "btn_later", w=900))
    review_n = dialog("review_n", 900, 640, "review_n_title", "review_no_msg",
                      buttons=one_button("cancel", "btn_close"))
    return obj("confirm_layer", inset(), children=[
        confirm, info, quit_, code_dialog(), review, review_y, review_n, msg])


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


def fade_in():
    """The full-screen cover a cut scene fades away from (clear until it plays)."""
    return obj("fade_in", inset(), image(None, color=[0.02, 0.06, 0.1, 0]))


def backdrop(sprite):
    return obj("backdrop", inset(), image(f"Img/UI/{sprite}", hit=True))


def caption(name, y, value="", term=None, size=60):
    look = dict(size=size, bold=True, color="#ffffff", outline=(NIGHT, 6), wrap=True)
    r = rect("center", (940, 300), (0, y))
    return term_text(name, r, term, **look) if term else text(name, r, value, **look)


def whale_scene(key, whale, term, button_term):
    return obj(key, inset(), children=[
        backdrop("cut_deep"),
        # The whale swims to the middle of the screen and its fin hangs to the bottom of its
        # box: the story starts under the fin.
        obj("whale", rect("center", (960, 560)), image(f"Img/UI/{whale}", aspect=True)),
        caption("story", -440, term=term, size=52),
        button("btn", rect("center", (620, 170), (0, -740)), "primary", button_term, size=48),
        fade_in()], active=False)


def level_scene(key, part=None):
    """A level-up: the squid grows a new part (or, in the plain one, two legs swim in)."""
    # The banner names the level reached ("Level 3!"); the interface writes it.
    kids = [backdrop("cut_burst"), caption("title", 640, value=EN["lv_up_title"], size=84),
            text("level", rect("center", (900, 110), (0, 520)), "Lv. 2 · Gen. 1", size=56,
                 bold=True, color="#fff27a", outline=(NIGHT, 5))]
    if part is None:
        kids += [obj("legs1", rect("center", (360, 720), (-200, -120)),
                     image("Img/UI/cut_leg_left", aspect=True)),
                 obj("legs2", rect("center", (360, 720), (200, -120)),
                     image("Img/UI/cut_leg_right", aspect=True)),
                 obj("squid", rect("center", (480, 640), (0, 20)),
                     image("Img/UI/cut_squid", aspect=True))]
    else:
        # The new part lies on the squid's canvas, so both line up at any size.
        shown = 1 if part == "ear" else 0
        kids.append(obj("squid", rect("center", (720, 960), (0, -100)),
                        image("Img/UI/cut_squid", aspect=True), children=[
                            obj(part, inset(), image(f"Img/UI/cut_squid_{part}", aspect=True,
                                                     alpha=shown))]))
    kids.append(fade_in())
    return obj(key, inset(), children=kids, active=False)


def cut_scene(cover):
    egg = obj("egg", inset(), children=[
        backdrop("cut_burst"),
        obj("egg", rect("center", (440, 540), (0, 80)), image("Img/UI/cut_egg", aspect=True)),
        text("text", rect("center", (940, 200), (0, -400)), "Generation 2 is born!", size=64,
             bold=True, color="#ffffff", outline=(NIGHT, 6), wrap=True),
        fade_in()], active=False)
    scenes = [whale_scene("intro", "cut_whale", "intro_msg", "btn_start"), egg,
              whale_scene("ending", "cut_whale_end", "ending_msg", "btn_continue"), level_scene("lv")]
    for level, part in ((0, "legs"), (3, "scar"), (5, "ear"), (7, "ring"), (9, "muscle")):
        scenes.append(level_scene(f"lv{level}", part))
    # Hiding the cut scenes also lifts the start-up cover, so the cover lives here.
    return obj("cut_scene", inset(), children=[*scenes, cover], tag="cut_scene")


# The tutorial's page sets: each page a picture and the term of its text.
TUTORIALS = {
    "start": [("tuto_steer", "tuto_start_1"), ("tuto_grab", "tuto_start_2"),
              ("tuto_grow", "tuto_start_3")],
    "coin": [("tuto_coin", "tuto_coin_1"), ("tuto_book", "tuto_coin_2")],
    "dna": [("tuto_dna", "tuto_dna_1"), ("tuto_breed", "tuto_dna_2")],
}


def tutorial():
    sets = []
    for key, pages in TUTORIALS.items():
        first_img, first_term = pages[0]
        pages_component = {"type": "TutorialScene",
                           "tutorial": [{"img": f"Img/UI/{img}", "desc_id": term}
                                        for img, term in pages]}
        sets.append(obj(key, rect(size=(920, 1340)), image("Img/UI/panel_large", 64, hit=True),
                        pages_component, children=[
                            obj("img", rect("top", (760, 560), (0, -70), (0.5, 1)),
                                image(f"Img/UI/{first_img}", aspect=True)),
                            text("text", inset(70, 270, 70, 680), EN[first_term], size=46,
                                 wrap=True),
                            button("btn", rect("bottom", (460, 160), (0, 70), (0.5, 0)),
                                   "primary", "btn_next", size=52)],
                        active=False))
    return obj("tutorial", inset(), children=sets)


def gain_fx():
    """Coins and DNA flying to their counters and the level-up sparks, over the HUD."""
    return obj("gain_fx", inset(), {
        "type": "GainEffects", "coinSprite": "Img/UI/icon_coin", "geneSprite": "Img/UI/icon_dna",
        "sparkSprite": "Img/UI/dna_ready", "coinCounter": "floating_panel/top_up/left/coin",
        "geneCounter": "floating_panel/top_up/left/gene_icon",
        "geneGlow": "floating_panel/top_up/left/gene/glow", "poolSize": 32, "iconsPerGain": 3,
        "iconStagger": 0.07, "iconSize": 72, "flightSeconds": 0.55, "arc": 160,
        "popScale": 1.3, "popSeconds": 0.22, "levelSparks": 10, "tierSparks": 20,
        "levelRadius": 240, "tierRadius": 400, "sparkSize": 64, "burstSeconds": 0.9,
        "glowPeriod": 1.4, "glowLow": 0.35, "glowHigh": 1.0})


def layered_ui(old):
    joystick = find_child(old, "joystick")
    floats = find_child(old, "canvas_float")
    cover = find_child(old, "loading") or find_child(find_child(old, "cut_scene") or {},
                                                      "loading")
    if not (joystick and floats and cover):
        raise SystemExit("the scene's layeredUI lacks its joystick, canvas_float or loading")
    return {"name": "layeredUI", "components": old["components"], "children": [
        joystick, floats, hud(), gain_fx(), dim("bg"), layer_panel(), cut_scene(cover), tutorial(),
        dim("bg2"), confirm_layer(), count_down()]}


# --- the row templates ------------------------------------------------------------------------

def row_frame(picture):
    """The picture on the left of a row, in a light card."""
    return obj("frame", {"type": "RectTransform", "anchors": "left-stretch", "pivot": [0, 0.5],
                         "size": [200, -36], "anchoredPosition": [22, 0]},
               image("Img/UI/info_card", 36), children=[
                   obj("img", inset(16, 16, 16, 16), image(picture, aspect=True))])


def row_root(name, children, sprite="list_row"):
    return obj(name, rect("top", (860, 250), pivot=(0.5, 1)), image(f"Img/UI/{sprite}", 40),
               children=children)


def fish_book_item():
    # The buttons say what they do and cost ("Unlock · 60", "Upgrade · 25") under the
    # level they need or the count the fish has; the interface swaps a button's sprite for
    # the disabled one while the player cannot pay or lacks the level.
    white = dict(color="#ffffff", outline=(NIGHT, 4), bold=True)
    price = dict(size=36, wrap=True, **white)
    size = (300, 200)
    unlock = button("unlock", rect("right", size, (-20, 0), (1, 0.5)), "primary",
                    children=[
                        text("lv", top_rect(50, 16, 10, 10), "Lv. 2 ✓", size=36, **white),
                        text("price", inset(12, 22, 12, 72), "Unlock · 100", **price)])
    lvup = button("lvup", rect("right", size, (-20, 0), (1, 0.5)), "green", children=[
        text("count", top_rect(50, 16, 10, 10), "×1", size=40, **white),
        obj("panel", inset(12, 22, 12, 72), children=[
            text("price", inset(), "Upgrade · 300", **price)]),
        term_text("complete", inset(10, 22, 10, 72), "fish_complete", size=38, active=False,
                  **white)], active=False)
    return obj("fish_book_item", rect("top", (860, 250), pivot=(0.5, 1)),
               image("Img/UI/list_row", 40),
               {"type": "FishBookItem", "disabledSprite": BUTTONS["disabled"][0]}, children=[
        row_frame("Img/UI/Fish/plankton"),
        obj("desc", inset(244, 30, 336, 30), children=[
            text("title", top_rect(110, 0), "Plankton", size=46, bold=True, align="left",
                 wrap=True, valign="bottom"),
            text("desc", top_rect(56, 118), "1 kg", size=40, align="left", color=SOFT_INK)]),
        unlock, lvup,
        # Sparks that fly out of the button when the fish is unlocked or levelled up.
        obj("sparkle", rect("right", size, (-20 - size[0] / 2, 0), (0.5, 0.5)), children=[
            obj(f"spark{i}", rect("center", (96, 96)), image("Img/UI/sparkle", aspect=True))
            for i in range(8)], active=False)])


def level_up_item():
    return row_root("level_up_item", [
        row_frame("Img/UI/Fish/shrimp"),
        obj("desc", inset(244, 30, 120, 30), children=[
            text("title", top_rect(110, 0), "Shrimp", size=48, bold=True, align="left",
                 wrap=True, valign="bottom"),
            text("desc", top_rect(56, 118), "2 kg", size=40, align="left", color=SOFT_INK)]),
        icon("new", rect("top-right", (90, 90), (-24, -24), (1, 1)), "dna_ready")],
        sprite="list_row_selected")


def pet_item():
    # An equipped pet's row wears the selected frame and a tag, and its button turns from
    # the green "Equip" to the blue "Unequip" (the interface swaps the look).
    look = dict(size=40)
    return obj("pet_item", rect("top", (860, 250), pivot=(0.5, 1)), image("Img/UI/list_row", 40),
               {"type": "PetItem", "equipSprite": BUTTONS["green"][0],
                "equipOutline": BUTTONS["green"][1], "unequipSprite": BUTTONS["secondary"][0],
                "unequipOutline": BUTTONS["secondary"][1]}, children=[
        obj("equipped", inset(), image("Img/UI/list_row_selected", 40), active=False),
        row_frame("Img/Pet/penguin_0"),
        obj("equipped_tag", rect("bottom-left", (220, 56), (12, 10), (0, 0)), children=[
            gold_tag(inset(), "pet_equipped")], active=False),
        obj("text", inset(244, 20, 270, 20), children=[
            text("title", top_rect(60, 6), "Penguin", size=46, bold=True, align="left"),
            text("desc", inset(0, 0, 0, 70), "Weight +10%\nCatches food on its own", size=36,
                 align="left", valign="top", wrap=True, color=SOFT_INK)]),
        button("btn", rect("right", (236, 150), (-22, 0), (1, 0.5)), "green", value="Equip",
               **look),
        button("buy", rect("right", (236, 150), (-22, 0), (1, 0.5)), "primary",
               value="Daily gift", active=False, size=38)])


def indicator():
    """The off-screen arrow: a world sprite that points along +x, the fish's icon on its
    ring; it starts clear and fades in when it is bound to a fish."""
    return obj("indicator", None,
               {"type": "SpriteRenderer", "sprite": "Img/UI/indicator", "sortingOrder": 80,
                "color": [1, 1, 1, 0]},
               {"type": "PoolItem"},
               {"type": "FishIndicator"},
               children=[
                   obj("halo", None, {"type": "SpriteRenderer", "sprite": "Img/UI/indicator_bg",
                                      "sortingOrder": 79, "color": [1, 1, 1, 0]}),
                   obj("icon", None, {"type": "SpriteRenderer", "sprite": "Img/UI/icon_fish",
                                      "sortingOrder": 81, "color": [1, 1, 1, 0]},
                       scale=[0.25, 0.25])],
               poolSize=8)


def templates():
    return {"fish_book_item": fish_book_item(), "level_up_item": level_up_item(),
            "pet_item": pet_item(), "indicator": indicator()}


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
