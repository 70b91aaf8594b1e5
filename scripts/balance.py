#!/usr/bin/env python3
"""The balance report: many seeded headless autoplay runs, read back from their events streams.

    scripts/balance.py --levels N --seeds K [--skill novice|casual|expert] --out DIR

Runs `snackline --headless --autoplay N --seed S --events FILE` for S = 1..K in parallel processes (one a
core this process may use), reads every stream and writes DIR/report.html with its charts beside it (PNG):
the coins earned over the levels against the shop's prices, per layout the level's length, the chain served
and the cash at the finish, the gate and hurdle hit rates, ads per hour of play, the stacking results, and a
table of the layouts with a difficulty score, flagging the ones too easy, too hard or out of order.

The difficulty score of a layout is the share of its money meter left unclimbed: 100 x (1 - the median
cash carried to the finish (with what its sell hurdles sold) / the meter's top, 10 x (tiles - 2) coins,
the most a run of the layout can carry). A stream that cannot be read stops the report (exit 1).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TOO_EASY, TOO_HARD, ORDER_SLACK = 55.0, 97.0, 3.0

# Only these events are read; the rest (sounds, haptics, log lines) are skipped before parsing.
WANTED = ('"level_start"', '"level_complete"', '"gate"', '"hurdle"', '"item_joined"', '"served"',
          '"coins"', '"ad"', '"stack_end"', '"shop_buy"')


class StreamError(Exception):
    pass


def read_stream(path):
    """What one run did, level by level, from its events stream."""
    levels, stacks, curve = [], [], []
    ads = {"interstitials": 0, "rewarded_asked": 0, "rewards_earned": 0}
    coins, earned, rewards, last_t = None, 0, 0, 0.0
    level = None
    try:
        lines = open(path, encoding="utf-8").read().splitlines()
    except OSError as e:
        raise StreamError(f"{path}: {e.strerror}")
    if not lines:
        raise StreamError(f"{path}: the stream is empty")
    for n, line in enumerate(lines, 1):
        if not line.startswith("{"):
            raise StreamError(f"{path}:{n}: not an event (one JSON object a line)")
        if not any(w in line for w in WANTED):
            continue
        try:
            e = json.loads(line)
            kind, t = e["type"], float(e["t"])
        except (ValueError, KeyError, TypeError) as err:
            raise StreamError(f"{path}:{n}: not an event the game writes ({err})")
        last_t = max(last_t, t)
        try:
            if kind == "level_start":
                level = {"level": e["level"], "food": e["food"], "layout": e["layout"], "start": t,
                         "gates": 0, "hurdles": 0, "joined": 0, "served": 0, "sold": 0}
                curve.append((e["level"], earned, rewards))
            elif kind == "level_complete" and level is not None:
                level.update(end=t, cash=int(e["coins"]))
                levels.append(level)
                level = None
            elif kind == "gate" and level is not None and e.get("chain"):
                level["gates"] += 1
            elif kind == "hurdle" and level is not None:
                level["hurdles"] += 1
            elif kind == "item_joined" and level is not None:
                level["joined"] += 1
            elif kind == "served" and level is not None:
                level["served"] += 1
            elif kind == "coins":
                now = int(e["coins"])
                if coins is not None and now > coins:
                    earned += now - coins
                    if level is not None:
                        level["sold"] += now - coins
                coins = now
            elif kind == "ad":
                fmt, ev = e["format"], e["event"]
                if fmt == "interstitial" and ev == "opened":
                    ads["interstitials"] += 1
                elif fmt == "rewarded" and ev == "request":
                    ads["rewarded_asked"] += 1
                elif ev == "reward_earned":
                    ads["rewards_earned"] += 1
                    rewards += 1
            elif kind == "stack_end":
                stacks.append((int(e["stacked"]), int(e["max"])))
        except (KeyError, TypeError, ValueError) as err:
            raise StreamError(f"{path}:{n}: a {kind} event without {err}")
    if not levels:
        raise StreamError(f"{path}: no level was completed")
    return {"levels": levels, "stacks": stacks, "curve": curve, "ads": ads, "hours": last_t / 3600.0}


def play(args):
    """One seeded run (in a worker process): the game played, then its stream read."""
    binary, content, levels, seed, skill, keep = args
    with tempfile.TemporaryDirectory(prefix="snackline-balance-") as tmp:
        events = Path(keep or tmp) / f"events_{seed}.jsonl"
        cmd = [binary, "--headless", "--autoplay", str(levels), "--seed", str(seed), "--events", str(events),
               "--data-dir", os.path.join(tmp, "data"), "--content", content]
        if skill:
            cmd += ["--bot-skill", skill]
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            tail = run.stderr.strip().splitlines()[-1:] or ["(no message)"]
            raise StreamError(f"seed {seed}: the game stopped with exit {run.returncode}: {tail[0]}")
        return seed, read_stream(events)


def layout_facts(content):
    """Per layout in catalogue order: food, gates, hurdles and the meter's top."""
    catalogue = json.loads((Path(content) / "catalogue.json").read_text())
    facts = {}
    for entry in catalogue["levelsData"]:
        for k, name in enumerate(entry["allLevels"]):
            layout = json.loads((Path(content) / "levels" / f"{name}.json").read_text())
            count = {"gates": 0, "hurdles": 0, "tiles": 1}
            for o in layout["objects"]:
                n = o.get("count", 1)
                if o["template"] == "Gate":
                    count["gates"] += n
                elif o["template"].endswith("Hurdle"):
                    count["hurdles"] += n
                elif o["template"] == "LevelEnd":
                    count["tiles"] = o.get("tiles", 40)
            facts[name] = dict(count, food=entry["levelType"], slot=k + 1)
    return catalogue, facts


def quantile(values, q):
    values = sorted(values)
    if not values:
        return float("nan")
    pos = q * (len(values) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (pos - lo)


def first_level_reaching(curve, need):
    """The first level whose start the median run reaches `need` at; None when none does."""
    for level, value in curve:
        if value >= need:
            return level
    return None


def report(runs, catalogue, facts, args, out, seconds):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    plt.rcParams.update({"font.size": 8, "figure.dpi": 80})
    pictures = []

    def save(fig, name, title):
        fig.tight_layout()
        fig.savefig(out / name)
        plt.close(fig)
        pictures.append((name, title))

    # Coins over the levels: what the runs had earned by each level's start (median, 10-90 %).
    by_level = {}
    videos_by_level = {}
    for r in runs:
        for level, earned, rewards in r["curve"]:
            by_level.setdefault(level, []).append(earned)
            videos_by_level.setdefault(level, []).append(rewards)
    xs = sorted(by_level)
    median = [statistics.median(by_level[x]) for x in xs]
    fig, ax = plt.subplots(figsize=(9, 4.5))
    ax.fill_between(xs, [quantile(by_level[x], 0.1) for x in xs], [quantile(by_level[x], 0.9) for x in xs],
                    alpha=0.3, label="10-90 % of runs")
    ax.plot(xs, median, label="median", color="C0")
    prices = []
    for item in catalogue["InGameItems"]:
        for v in item["variations"]:
            if v["unlockPrice"] > 0:
                prices.append((v["variationTemplate"], v["unlockPrice"]))
    curve = list(zip(xs, median))
    affordable = []
    for name, price in sorted(prices, key=lambda p: p[1]):
        affordable.append((name, price, first_level_reaching(curve, price)))
    for price in sorted({p for _, p in prices}):
        ax.axhline(price, color="grey", lw=0.6, ls="--")
        ax.text(xs[0], price, f" {price}", va="bottom", fontsize=7, color="grey")
    ax.set_yscale("symlog", linthresh=100)
    ax.set_ylim(bottom=0)  # coins are never negative: no mirrored half below zero
    ax.set_xlabel("level")
    ax.set_ylabel("coins earned before the level (log)")
    ax.set_title("Coins over the levels against the variations' prices (dashed)")
    ax.legend(loc="upper left")
    save(fig, "coins.png", "Coins over levels")
    video_curve = [(x, statistics.median(videos_by_level[x])) for x in xs]
    unlockable = []
    for kind, key in (("hand", "inGameHands"), ("pan", "inGamePans")):
        for i, gear in enumerate(catalogue[key]):
            if gear["unlockingVideos"] > 0 and i > 0:
                unlockable.append((f"{kind} {i}", gear["unlockingVideos"],
                                   first_level_reaching(video_curve, gear["unlockingVideos"])))

    # Per layout: length, chain served, cash; gate and hurdle rates.
    per = {}
    for r in runs:
        for lv in r["levels"]:
            per.setdefault(lv["layout"], []).append(lv)
    names = [n for n in facts if n in per]

    def boxes(ax, values, label):
        ax.boxplot(values, vert=False, whis=(10, 90), showfliers=False, widths=0.6)
        ax.set_yticks(range(1, len(names) + 1), names)
        ax.set_xlabel(label)

    fig, axes = plt.subplots(1, 3, figsize=(11, 0.22 * len(names) + 1.5), sharey=True)
    boxes(axes[0], [[lv["end"] - lv["start"] for lv in per[n]] for n in names], "level length (s)")
    boxes(axes[1], [[lv["served"] for lv in per[n]] for n in names], "chain served at the finish")
    boxes(axes[2], [[lv["cash"] for lv in per[n]] for n in names], "cash at the finish")
    axes[0].invert_yaxis()
    save(fig, "layouts.png", "Level length, chain and cash per layout")

    fig, axes = plt.subplots(1, 2, figsize=(9, 0.22 * len(names) + 1.5), sharey=True)
    gate_rate = [statistics.median(lv["gates"] / max(1, lv["joined"]) for lv in per[n]) for n in names]
    hurdle_rate = [statistics.median(lv["hurdles"] / max(1, facts[n]["hurdles"]) for lv in per[n]) for n in names]
    axes[0].barh(names, gate_rate, color="C2")
    axes[0].set_xlabel("gate passes per item picked up")
    axes[1].barh(names, hurdle_rate, color="C3")
    axes[1].set_xlabel("hurdle hits per hurdle on the track")
    axes[0].invert_yaxis()
    save(fig, "hits.png", "Gate and hurdle hit rates per layout")

    # Ads per hour of play, and the stacking game.
    fig, axes = plt.subplots(1, 2, figsize=(9, 3))
    labels = {"interstitials": "interstitials", "rewarded_asked": "rewarded asked for",
              "rewards_earned": "rewards earned"}
    per_hour = {k: [r["ads"][k] / r["hours"] for r in runs if r["hours"] > 0] for k in labels}
    axes[0].boxplot([per_hour[k] for k in labels], whis=(10, 90), showfliers=False)
    axes[0].set_xticks(range(1, len(labels) + 1), labels.values())
    axes[0].set_ylabel("per hour of play")
    stacked = [s for r in runs for s, _ in r["stacks"]]
    if stacked:
        axes[1].hist(stacked, bins=range(0, max(stacked) + 2), color="C1")
    axes[1].set_xlabel("pizzas stacked")
    axes[1].set_ylabel("games")
    save(fig, "ads_stacking.png", "Ads per hour and stacking results")

    # The layouts' table.
    rows, previous = [], {}
    for name, f in facts.items():
        levels = per.get(name, [])
        best = max(1, 10 * (f["tiles"] - 2))
        score = None
        if levels:
            carried = statistics.median(lv["cash"] + lv["sold"] for lv in levels)
            score = max(0.0, 100.0 * (1.0 - carried / best))
        flags = []
        if score is None:
            flags.append("not played")
        else:
            if score < TOO_EASY:
                flags.append("too easy")
            if score > TOO_HARD:
                flags.append("too hard")
            before = previous.get(f["food"])
            if before is not None and score < before - ORDER_SLACK:
                flags.append("out of order")
            previous[f["food"]] = score
        rows.append((name, f, len(levels), best, score, flags))

    def cell(v):
        return "" if v is None else f"{v:.1f}"

    table = "\n".join(
        f"<tr><td>{n}</td><td>{f['food']}</td><td>{f['slot']}</td><td>{plays}</td><td>{f['gates']}</td>"
        f"<td>{f['hurdles']}</td><td>{best}</td><td>{cell(score)}</td><td>{', '.join(flags)}</td></tr>"
        for n, f, plays, best, score, flags in rows)
    prices_rows = "\n".join(f"<tr><td>{n}</td><td>{p} coins</td><td>{lvl or 'not within the run'}</td></tr>"
                            for n, p, lvl in affordable)
    gear_rows = "\n".join(f"<tr><td>{n}</td><td>{v} videos</td><td>{lvl or 'not within the run'}</td></tr>"
                          for n, v, lvl in unlockable)
    figures = "\n".join(f'<h2>{t}</h2><img src="{n}" alt="{t}">' for n, t in pictures)
    skill = args.skill or "the default bot"
    html = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Snackline balance report</title>
<style>body{{font-family:sans-serif;margin:2em;max-width:1100px}}table{{border-collapse:collapse;margin:1em 0}}
td,th{{border:1px solid #ccc;padding:2px 8px;text-align:left}}img{{max-width:100%}}</style></head><body>
<h1>Snackline balance report</h1>
<p>{len(runs)} runs of {args.levels} levels ({skill}), seeds 1 to {args.seeds}; made in {seconds:.1f} s.</p>
<p>Difficulty score: the share of a layout's money meter left unclimbed, 100 &times; (1 &minus; median cash
carried to the finish, with what its sell hurdles sold, &divide; the meter's top). Flagged: below {TOO_EASY:.0f}
too easy, above {TOO_HARD:.0f} too hard, {ORDER_SLACK:.0f} or more below the food's previous layout out of order.</p>
<h2>When the shop's prices are met (median run)</h2>
<table><tr><th>variation</th><th>price</th><th>affordable from level</th></tr>{prices_rows}</table>
<table><tr><th>hand or pan</th><th>needs</th><th>unlockable from level</th></tr>{gear_rows}</table>
{figures}
<h2>Layouts</h2>
<table><tr><th>layout</th><th>food</th><th>slot</th><th>plays</th><th>gates</th><th>hurdles</th><th>meter top</th>
<th>difficulty</th><th>flags</th></tr>{table}</table>
</body></html>
"""
    (out / "report.html").write_text(html, encoding="utf-8")
    summary = {"runs": len(runs), "seconds": round(seconds, 2),
               "scores": {n: (None if s is None else round(s, 1)) for n, _, _, _, s, _ in rows},
               "flags": {n: fl for n, _, _, _, _, fl in rows if fl},
               "affordable": {n: lvl for n, _, lvl in affordable}, "unlockable": {n: lvl for n, _, lvl in unlockable},
               "per_hour": {k: round(statistics.median(v), 1) for k, v in per_hour.items() if v},
               "stacked_median": statistics.median(stacked) if stacked else None}
    (out / "summary.json").write_text(json.dumps(summary, indent=1) + "\n")


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--levels", type=int, required=True, help="levels each run plays")
    p.add_argument("--seeds", type=int, required=True, help="runs, seeded 1 to K")
    p.add_argument("--skill", choices=["novice", "casual", "expert"], help="the bot's skill (default: as it plays)")
    p.add_argument("--out", required=True, help="folder for report.html and its charts")
    p.add_argument("--bin", default=str(ROOT / "build/release/src/snackline"), help="the snackline program")
    p.add_argument("--content", default=str(ROOT / "content"), help="the content folder")
    p.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)), help="runs at once")
    p.add_argument("--keep-streams", action="store_true", help="keep the events streams in the output folder")
    args = p.parse_args()
    if args.levels < 1 or args.seeds < 1:
        p.error("--levels and --seeds must be at least 1")
    if not os.access(args.bin, os.X_OK):
        sys.exit(f"balance: {args.bin} is not a program that can be run (build it first: scripts/build.sh release)")
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    started = time.monotonic()
    keep = str(out.resolve()) if args.keep_streams else None
    jobs = [(args.bin, args.content, args.levels, seed, args.skill, keep) for seed in range(1, args.seeds + 1)]
    runs = []
    try:
        with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for _, run in sorted(pool.map(play, jobs)):
                runs.append(run)
    except StreamError as e:
        sys.exit(f"balance: cannot read the events stream: {e}")
    catalogue, facts = layout_facts(args.content)
    report(runs, catalogue, facts, args, out, time.monotonic() - started)
    print(f"balance: {out / 'report.html'} ({len(runs)} runs of {args.levels} levels, "
          f"{time.monotonic() - started:.1f} s)")


if __name__ == "__main__":
    main()
