#!/usr/bin/env python3
"""Prints the pacing of the balance tables in data/Json: a modelled player from the first
launch to the ending and on to the last generation.

    tools/balance/pacing.py            # the table, one line per level reached
    tools/balance/pacing.py --runs 20  # also the spread of the ending over 20 seeds

The model is coarse on purpose; it is for comparing table changes, not for promises:

- Eating: each tentacle grabs a fish every GRAB_BASE + GRAB_SEARCH / (fish alive) seconds
  (2-4 s in a sea of 10-40 fish); the mouth takes one fish at a time and needs 0.2 s per
  hit point plus MOUTH_OVERHEAD. Fish are grabbed in proportion to how many of each kind
  the sea keeps alive (book level + 1, or count_coin[0] for the special line).
- Drops: DNA first (gene_prop, until the bar is full), else a coin (coin_prop); pets and
  tentacles pick up every drop.
- Player: unlocks every fish it may as soon as it can pay, cheapest first; while nothing
  is left to unlock at its level it levels up the book, best weight per coin first; it
  saves up for the whale once that is in reach; it breeds as soon as the DNA bar is full.
  It equips the four store pets and the event pets of the calendar (one day per
  DAY_MINUTES of play), starts the long boost whenever it may, taps most turtles and takes
  the bigger reward.
- Scene settings are the values that data/Json/README.md recommends (SCENE below).
"""

import argparse
import json
import math
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
JSON_DIR = ROOT / "data" / "Json"

GRAB_BASE = 2.0  # s per grab per tentacle in a full sea
GRAB_SEARCH = 30.0  # extra s per grab, divided by the fish alive
MOUTH_OVERHEAD = 0.4  # s to carry and draw in one fish
LEVEL_UP_PAUSE = 8.0  # s of cut scene and level-up panel per level
BREED_PAUSE = 10.0  # s of egg cut scene
DAY_MINUTES = 90  # minutes of play between two calendar days
TURTLE_TAP = 0.7  # share of turtles tapped
BOOST_DILIGENCE = 0.5  # how soon the player restarts a boost (1 = at once)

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
    with open(JSON_DIR / f"{name}.json") as f:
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
        self.event_pets = set()
        self.ending = None
        self.rows = []  # (minutes, generation, level, coins, fish alive, kg per min)
        self.level_start = 0.0
        self.next_turtle = SCENE["turtleTimeInterval"] + 20
        self.boost_until, self.boost_ready = 0.0, 0.0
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
        pets = sum(p.get(name + "_multi_const", 0.0) for p in self.t.pets
                   if not p.get("is_event") or p["key"] in self.event_pets)
        boost = SCENE["adsBuffConst"][name] if self.time < self.boost_until else 0.0
        return g + pets + boost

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
            self.time += LEVEL_UP_PAUSE
            self.record()

    def gain_coin(self, c):
        b = self.bonus("coin")
        self.coin += half_even((1 + b) * c) if b > 0 else c

    def gain_gene(self, g):
        if not self.gene_full():
            self.gene += half_even(g)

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

    def breed(self):
        if self.gene_full() and self.t.gens[self.gen]["next_gene"] >= 0:
            self.gen += 1
            self.level, self.exp, self.gene = 1, 0.0, 0
            if self.t.gens[self.gen].get("mutant_long_leg"):
                self.legs += 1
            self.time += BREED_PAUSE
            self.record()

    def turtle(self):
        if self.time < self.next_turtle or self.time < self.boost_until:
            return
        self.next_turtle = self.time + SCENE["turtleTimeInterval"] + 20
        if self.rng.random() > TURTLE_TAP:
            return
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
            kind, n = row.get("reward_type"), row.get("count", 0)
            for _ in range(n):
                if kind == "coin":
                    self.gain_coin(row.get("value", 0))
                elif kind == "meat":
                    self.gain_exp(row.get("value", 0))
                elif kind == "gene":
                    self.gain_gene(row.get("value", 0))
            if kind == "pet":
                self.event_pets.add(row.get("reward"))

    # --- one fish ----------------------------------------------------------------------
    def step(self):
        if self.time >= self.boost_ready:
            self.boost_until = self.time + SCENE["adsBuffTime"]
            cool = SCENE["adsBuffTime"] + SCENE["adsBuffCoolTime"]
            self.boost_ready = self.time + cool / BOOST_DILIGENCE
        counts = self.alive()
        pop = sum(counts.values())
        keys = list(counts)
        k = self.rng.choices(keys, weights=[counts[x] for x in keys])[0]
        f = next(f for f in self.t.fish if f["key"] == k)
        grab = (GRAB_BASE + GRAB_SEARCH / max(pop, 1)) / (2 + self.legs)
        mouth = 0.2 * math.ceil(f.get("hp", 1)) + MOUTH_OVERHEAD
        self.time += max(grab, mouth)
        self.gain_exp(f.get("exp", 0))
        if not self.gene_full() and f.get("gene_prop", 0) > self.rng.uniform(0, 100):
            self.gain_gene(f.get("loot_gene", 0))
        elif f.get("coin_prop", 0) > self.rng.uniform(0, 100):
            self.gain_coin(f.get("loot_coin", 0))
        if k == "whale" and self.ending is None:
            self.ending = self.time
        self.turtle()
        self.calendar()
        self.spend()
        self.breed()


def play(tables, seed, hours):
    p = Player(tables, random.Random(seed))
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--runs", type=int, default=0, help="also summarise this many seeds")
    ap.add_argument("--hours", type=float, default=12.0, help="stop after this much play")
    ap.add_argument("--log", action="store_true", help="print every level-up and breeding")
    args = ap.parse_args()
    tables = Tables()
    print_report(play(tables, args.seed, args.hours), args.log)
    if args.runs:
        runs = [play(tables, s, args.hours) for s in range(args.runs)]
        endings = sorted(r.ending or math.inf for r in runs)
        finals = sorted(r.time for r in runs)
        fmt = lambda s: f"{s / 3600:.2f} h" if s != math.inf else "never"
        print(f"Over {args.runs} seeds: ending fastest {fmt(endings[0])}, median "
              f"{fmt(endings[len(endings) // 2])}, slowest {fmt(endings[-1])}; last generation "
              f"at level {tables.last_level}: median {fmt(finals[len(finals) // 2])}")


if __name__ == "__main__":
    main()
