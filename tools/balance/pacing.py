#!/usr/bin/env python3
"""Prints the pacing of the balance tables in data/Json: a modelled player from the first
launch to the ending and on to the last generation.

    tools/balance/pacing.py                  # the table, one line per level reached
    tools/balance/pacing.py --runs 20        # also the spread of the figures over 20 seeds
    tools/balance/pacing.py --compare DIR    # beside a `squid simulate --new-game --runs`

The model plays the keen player of `squid simulate --new-game` (src/app/keen_player.hpp)
in a fraction of a second for a whole lineage, so it is the quick way to see what a table
change does to the late game. It is coarse on purpose and calibrated against the real game:
`--compare` puts its figures beside those of a real run's figures.csv and says whether they
agree within 20 %. Trust the real game for the first hour; the model for the shape of the
hours after it, checked now and then against a long real run.

- Eating: each tentacle grabs a fish every GRAB_BASE + GRAB_SEARCH / (fish alive) seconds;
  the mouth takes one fish at a time and needs 0.2 s per hit point plus MOUTH_OVERHEAD.
  Fish are grabbed in proportion to how many of each kind the sea keeps alive (book level
  + 1, or count_coin[0] for the special line). The constants are fitted to the real game.
- Drops: DNA first (gene_prop, until the bar is full), else a coin (coin_prop); the
  tentacles pick up every drop.
- Player: unlocks every fish it may as soon as it can pay, cheapest first; while nothing
  is left to unlock at its level it levels up the book, best weight per coin first; it
  breeds as soon as the DNA bar is full. It starts the long boost whenever the button is
  ready (not with --no-boost), taps TURTLE_TAP of the turtles and takes the bigger reward,
  equips no pets, and comes back each DAY_MINUTES of play for the calendar's next gift.
  Time the game stands paused (cut scenes, panels) is not play, as in the real runs.
- Scene settings are the values that data/Json/README.md recommends (SCENE below).
"""

import argparse
import collections
import json
import math
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
JSON_DIR = ROOT / "data" / "Json"

GRAB_BASE = 3.0  # s per grab per tentacle in a full sea
GRAB_SEARCH = 6.0  # extra s per grab, divided by the fish alive
MOUTH_OVERHEAD = 0.4  # s to carry and draw in one fish
DEEPER = 0.02  # how much less often it eats a fish more than a level above its own
SHALLOWER = 0.2  # and one more than a level below it
# From the second generation on the real squid gains about a third as fast as the fish mix
# above gives (it keeps to shallow water after each breeding, and the wider sea of a full
# book takes longer swims): fitted to 20-hour runs of the real game.
LATE_PACE = 2.9
DAY_MINUTES = 60  # minutes of play between two calendar days (--day-minutes)
TURTLE_TAP = 0.8  # share of turtles tapped
TURTLE_PASS = 20.0  # s a turtle is out when it is not tapped
REACT = 1.0  # s the player takes to see a ready boost or a turtle
# A dropped coin or DNA capsule sinks and waits for a free tentacle: it is eaten, and
# credited, about this long after the fish that dropped it.
DROP_DELAY = 9.0

SCENE = {
    "startPlanktonLevel": 4,
    "turtleTimeInterval": 120,
    "adsMulti": 2,
    "adsCcbGeneProbPerLevel": 5,
    "adsCcbProp": 30.0,
    "adsGeneProp": 30.0,
    "adsCoinProbPerUnlockLv": 25.0,
    "adsBuffTime": 180.0,
    "adsBuffCoolTime": 300.0,
    "adsBuffConst": {"exp": 0.5, "coin": 0.5, "speed": 0.3},
}


def load(name, member):
    with open(Path(JSON_DIR) / f"{name}.json") as f:
        return json.load(f)[member]


def half_even(x):
    return int(round(x))  # Python rounds halves to even, as the game does


class Tables:
    def __init__(self):
        self.fish = load("fish_info", "fish_list")
        self.levels = {r["level"]: r for r in load("level_info", "level_info_list")}
        self.gens = {r["generation"]: r for r in load("generation", "generation_list")}
        self.pets = load("pet", "pet_list")
        self.att = load("att", "att_item_list")
        self.last_level = max(self.levels)
        self.last_gen = max(self.gens)


class Player:
    def __init__(self, t, rng):
        self.t, self.rng = t, rng
        self.time = 0.0
        self.gen, self.level, self.exp, self.gene, self.coin, self.legs = 1, 1, 0.0, 0, 0, 0
        self.book = {}  # fish key -> book level
        for f in t.fish:
            free = f.get("level", 0) == 1 and f.get("unlock_coin", 0) <= 0
            if free and not f.get("is_charged_fish") and not f.get("is_event_fish"):
                self.book[f["key"]] = SCENE["startPlanktonLevel"] if f["key"] == "plankton" else 0
        self.ending = None
        self.events = []  # (minute, kind, detail): the reward moments, as events.csv has them
        self.rows = []  # (minutes, generation, level, coins, fish alive, kg per min)
        self.drops = collections.deque()  # (time it is eaten, gain, amount), in time order
        self.level_start = 0.0
        self.boosts = True
        self.turtle_count = 0.0  # s counted towards the next turtle
        self.turtle_out_until = 0.0
        self.boost_until, self.boost_ready = 0.0, REACT
        self.day = 0

    # --- what the tables give -------------------------------------------------------
    def alive(self):
        counts = {}
        for f in self.t.fish:
            k = f["key"]
            if k not in self.book or f.get("is_event_fish"):
                continue
            cc = f.get("count_coin", [])
            counts[k] = (cc[0] if cc else 1) if f.get("is_charged_fish") else self.book[k] + 1
        return counts

    def bonus(self, name):
        g = self.t.gens[self.gen].get(name + "_multi_const", 0.0)
        boost = SCENE["adsBuffConst"][name] if self.time < self.boost_until else 0.0
        return g + boost

    def level_row(self):
        return self.t.levels[self.level]

    def gene_full(self):
        n = self.t.gens[self.gen]["next_gene"]
        return n < 0 or self.gene >= n

    # --- gains ----------------------------------------------------------------------
    def gain_exp(self, e):
        up = self.level_row()["level_up_exp"]
        if e < 1 or up < 0:
            return
        b = self.bonus("exp")
        self.exp += e * (1 + b) if b > 0 else e
        if self.exp >= up:
            self.level += 1
            self.exp = 0.0
            self.note("level_up", f"generation {self.gen} level {self.level}")
            self.record()

    def gain_coin(self, c):
        b = self.bonus("coin")
        self.coin += half_even((1 + b) * c) if b > 0 else c

    def gain_gene(self, g):
        if not self.gene_full():
            self.gene += half_even(g)

    def note(self, kind, detail):
        self.events.append((self.time / 60, kind, detail))

    def record(self):
        minutes = (self.time - self.level_start) / 60
        self.level_start = self.time
        self.rows.append((self.time / 60, self.gen, self.level, minutes, self.coin,
                          sum(self.alive().values()), len(self.book)))

    # --- the player's choices -----------------------------------------------------------
    def spend(self):
        while True:
            locked = [f for f in self.t.fish if f["key"] not in self.book
                      and not f.get("is_event_fish") and f.get("level", 0) <= self.level]
            if locked:
                f = min(locked, key=lambda f: f.get("unlock_coin", 0))
                if self.coin < f.get("unlock_coin", 0):
                    return  # saving up for the next fish
                self.coin -= max(0, f.get("unlock_coin", 0))
                self.book[f["key"]] = 0
                self.note("unlock", f["key"])
                continue
            options = []
            for f in self.t.fish:
                k, cc = f["key"], f.get("count_coin", [])
                if k in self.book and not f.get("is_charged_fish") and self.book[k] < len(cc):
                    price = cc[self.book[k]]
                    options.append((f.get("exp", 0) / max(price, 1), price, k))
            affordable = [o for o in options if o[1] <= self.coin]
            if not affordable:
                return
            _, price, k = max(affordable)
            self.coin -= price
            self.book[k] += 1
            self.note("upgrade", f"{k} {self.book[k]}")

    def breed(self):
        if self.gene_full() and self.t.gens[self.gen]["next_gene"] >= 0:
            self.gen += 1
            self.level, self.exp, self.gene = 1, 0.0, 0
            if self.t.gens[self.gen].get("mutant_long_leg"):
                self.legs += 1
            self.note("breed", f"generation {self.gen}")
            self.record()

    def turtle(self, dt):
        # The count stands still while a boost runs and while the turtle is out.
        if self.time < self.boost_until or self.time < self.turtle_out_until:
            return
        self.turtle_count += dt
        if self.turtle_count <= SCENE["turtleTimeInterval"] + 1:
            return
        self.turtle_count = 0.0
        if self.rng.random() >= TURTLE_TAP:
            self.turtle_out_until = self.time + TURTLE_PASS
            return
        self.turtle_out_until = self.time + REACT
        self.note("turtle", "")
        p, m = SCENE["adsCcbGeneProbPerLevel"], SCENE["adsMulti"]
        T = m * p
        U = self.level_row()["level_up_exp"]
        N = self.t.gens[self.gen]["next_gene"]
        rest_exp = 100 - self.exp / U * 100 if U > 0 and self.exp < U else 999
        if U > 0 and (rest_exp <= T or self.rng.uniform(0, 100) <= SCENE["adsCcbProp"]):
            value = half_even(p / 100 * U / 10)
            for _ in range(10 * m):
                self.gain_exp(value if value >= 2 else 1)
            return
        rest_gene = 100 - self.gene / N * 100 if N >= 1 and self.gene < N else 999
        if N >= 1 and (rest_gene <= T or self.rng.uniform(0, 100) <= SCENE["adsGeneProp"]):
            value = half_even(p / 100 * N / 10)
            for _ in range(10 * m):
                self.gain_gene(value if value >= 2 else 1)
            return
        L = max(self.gen, self.level)
        prices = [f.get("unlock_coin", 0) for f in self.t.fish if not f.get("is_charged_fish")
                  and f.get("unlock_coin", 0) >= 1 and f.get("level") == L]
        a = max(prices, default=0)
        if L >= 5:
            a = half_even(SCENE["adsCoinProbPerUnlockLv"] * a / 100)
        value = half_even(a * 0.5 / 5)
        for _ in range(5 * m):
            self.gain_coin(value if value >= 2 else 1)

    def calendar(self):
        day = int(self.time / 60 // DAY_MINUTES)
        while self.day < min(day, 7):
            self.day += 1
            row = next((r for r in self.t.att if r["key"] == f"d{self.day}"), None)
            if not row:
                continue
            self.note("gift", f"d{self.day}")
            kind, n = row.get("reward_type"), row.get("count", 0)
            for _ in range(n):
                if kind == "coin":
                    self.gain_coin(row.get("value", 0))
                elif kind == "meat":
                    self.gain_exp(row.get("value", 0))
                elif kind == "gene":
                    self.gain_gene(row.get("value", 0))

    # --- one fish ----------------------------------------------------------------------
    def step(self):
        if self.boosts and self.time >= self.boost_ready:
            self.boost_until = self.time + SCENE["adsBuffTime"]
            cool = SCENE["adsBuffTime"] + SCENE["adsBuffCoolTime"]
            self.boost_ready = self.time + cool + REACT
        counts = self.alive()
        pop = sum(counts.values())
        keys = list(counts)
        # The squid eats what swims near it: the smallest fish, which every zone keeps, and
        # the fish of its own level's waters; deeper or shallower fish now and then.
        level_of = {f["key"]: f.get("level", 1) for f in self.t.fish}
        def nearness(level):
            if level <= 1:
                return 1.0  # every zone has its waters of the smallest fish
            if level > self.level + 1:
                return DEEPER
            return SHALLOWER if level < self.level - 1 else 1.0
        near = [counts[x] * nearness(level_of[x]) for x in keys]
        k = self.rng.choices(keys, weights=near)[0]
        f = next(f for f in self.t.fish if f["key"] == k)
        grab = (GRAB_BASE + GRAB_SEARCH / max(pop, 1)) / (2 + self.legs)
        mouth = 0.2 * math.ceil(f.get("hp", 1)) + MOUTH_OVERHEAD
        dt = max(grab, mouth) * (LATE_PACE if self.gen > 1 else 1.0)
        self.time += dt
        self.gain_exp(f.get("exp", 0))
        if not self.gene_full() and f.get("gene_prop", 0) > self.rng.uniform(0, 100):
            self.drops.append((self.time + DROP_DELAY, self.gain_gene, f.get("loot_gene", 0)))
        elif f.get("coin_prop", 0) > self.rng.uniform(0, 100):
            self.drops.append((self.time + DROP_DELAY, self.gain_coin, f.get("loot_coin", 0)))
        while self.drops and self.drops[0][0] <= self.time:
            _, gain, amount = self.drops.popleft()
            gain(amount)
        if k == "whale" and self.ending is None:
            self.ending = self.time
            self.note("ending", f"generation {self.gen}")
        self.turtle(dt)
        self.calendar()
        self.spend()
        self.breed()


def play(tables, seed, hours, boosts=True):
    p = Player(tables, random.Random(seed))
    p.boosts = boosts
    while p.time < hours * 3600 and not (p.gen == tables.last_gen and p.level == tables.last_level
                                         and p.ending is not None):
        p.step()
    return p


def print_report(p, verbose):
    if verbose:
        print(f"{'time':>7} {'gen':>3} {'lv':>3} {'min/lv':>7} {'coins':>9} {'alive':>5} {'book':>4}")
        for minutes, gen, level, took, coin, alive, book in p.rows:
            print(f"{minutes:7.1f} {gen:3d} {level:3d} {took:7.1f} {coin:9d} {alive:5d} {book:4d}")
        print()
    print("First time at each level (the climb that opens new fish):")
    print(f"{'level':>5} {'at min':>7} {'took min':>8} {'gen':>3}")
    seen, previous = set(), 0.0
    for minutes, gen, level, _, _, _, _ in p.rows:
        if level > 1 and level not in seen:
            seen.add(level)
            print(f"{level:5d} {minutes:7.1f} {minutes - previous:8.1f} {gen:3d}")
            previous = minutes
    print()
    print("Generations:")
    print(f"{'gen':>3} {'from min':>8} {'minutes':>7} {'top lv':>6} {'climb min':>9} "
          f"{'book':>4} {'alive':>5} {'coins at end':>12}")
    # A breeding is the row where a generation starts at level 1.
    starts = [(0.0, 1, 0)] + [(m, g, coin) for m, g, lv, _, coin, _, _ in p.rows if lv == 1]
    for i, (start, gen, _) in enumerate(starts):
        later = i + 1 < len(starts)
        end = starts[i + 1][0] if later else p.time / 60
        coins = starts[i + 1][2] if later else p.coin
        rows = [r for r in p.rows if r[1] == gen and r[2] > 1]
        top = max((r[2] for r in rows), default=1)
        climb = min((r[0] for r in rows if r[2] == top), default=start) - start
        book = rows[-1][6] if rows else len(p.book)
        alive = rows[-1][5] if rows else 0
        print(f"{gen:3d} {start:8.1f} {end - start:7.1f} {top:6d} {climb:9.1f} "
              f"{book:4d} {alive:5d} {coins:12d}")
    print()
    ending = f"{p.ending / 3600:.2f} h" if p.ending else "not reached"
    print(f"Ending (first whale eaten): {ending}; stopped at {p.time / 3600:.2f} h in "
          f"generation {p.gen} at level {p.level}")


def figures(p):
    """The pace figures of squid simulate --new-game's figures.csv, by the same names."""
    def first(kind, detail=None):
        return next((m for m, k, d in p.events if k == kind and (detail is None or d == detail)),
                    math.inf)
    out = {f"minute of level {lv}": first("level_up", f"generation 1 level {lv}")
           for lv in (2, 3, 5)}
    out["minute of the first fish unlock"] = first("unlock")
    out["minute of the first breed"] = first("breed")
    rewards = sum(1 for m, k, _ in p.events if m <= 30 and k != "ending")
    out["minutes between rewards in the first 30"] = 30 / rewards if rewards else math.inf
    out["hours to the ending"] = p.ending / 3600 if p.ending else math.inf
    return out


def median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def model_figures(tables, runs, hours, boosts):
    per_run = [figures(play(tables, s, hours, boosts)) for s in range(1, runs + 1)]
    return {name: median([f[name] for f in per_run]) for name in per_run[0]}


def compare(tables, folder, runs, hours, boosts):
    """The model beside a real run's figures.csv (of squid simulate --new-game --runs)."""
    game = {}
    with open(Path(folder) / "figures.csv") as f:
        header = f.readline().strip().split(",")
        for line in f:
            cells = dict(zip(header, line.strip().split(",")))
            value = cells.get("median", cells.get("value"))
            game[cells["figure"]] = math.inf if value == "never" else float(value)
    model = model_figures(tables, runs, hours, boosts)
    print(f"{'figure':<42} {'model':>8} {'game':>8} {'off':>6}")
    worst = 0.0
    for name, value in model.items():
        if name not in game or "between rewards" in name:
            continue
        real = game[name]
        off = abs(value - real) / real if real not in (0, math.inf) and value != math.inf else (
            0.0 if value == real else math.inf)
        worst = max(worst, off)
        print(f"{name:<42} {value:8.3g} {real:8.3g} {off * 100:5.0f}%")
    print(f"the model and the game agree within {worst * 100:.0f} %"
          + ("" if worst <= 0.2 else ": RECALIBRATE (more than 20 %)"))
    return worst <= 0.2


def main():
    global DAY_MINUTES, JSON_DIR
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--runs", type=int, default=0, help="also summarise this many seeds")
    ap.add_argument("--hours", type=float, default=24.0, help="stop after this much play")
    ap.add_argument("--log", action="store_true", help="print every level-up and breeding")
    ap.add_argument("--no-boost", action="store_true", help="the player never boosts")
    ap.add_argument("--day-minutes", type=float, default=DAY_MINUTES,
                    help="minutes of play a day, as squid simulate --new-game --day-minutes")
    ap.add_argument("--data-dir", metavar="DIR", help="the game data (default: data/)")
    ap.add_argument("--compare", metavar="DIR",
                    help="compare with the figures.csv of squid simulate --new-game in DIR")
    args = ap.parse_args()
    DAY_MINUTES = args.day_minutes
    if args.data_dir:
        JSON_DIR = Path(args.data_dir) / "Json"
    tables = Tables()
    boosts = not args.no_boost
    if args.compare:
        raise SystemExit(0 if compare(tables, args.compare, args.runs or 8, args.hours, boosts)
                         else 1)
    print_report(play(tables, args.seed, args.hours, boosts), args.log)
    if args.runs:
        print()
        for name, value in model_figures(tables, args.runs, args.hours, boosts).items():
            print(f"{name:<42} {value:8.3g} (median of {args.runs} seeds)")
        runs = [play(tables, s, args.hours, boosts) for s in range(args.runs)]
        endings = sorted(r.ending or math.inf for r in runs)
        finals = sorted(r.time for r in runs)
        fmt = lambda s: f"{s / 3600:.2f} h" if s != math.inf else "never"
        print(f"Over {args.runs} seeds: ending fastest {fmt(endings[0])}, median "
              f"{fmt(endings[len(endings) // 2])}, slowest {fmt(endings[-1])}; last generation "
              f"at level {tables.last_level}: median {fmt(finals[len(finals) // 2])}")


if __name__ == "__main__":
    main()
