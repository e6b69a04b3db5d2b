#!/usr/bin/env python3
"""Prints the benchmark table from Google Benchmark JSON files (one per program, run with
repetitions): each figure's median, its baseline's median from the same run, the ratio,
and the goal. Programs without rows below are listed benchmark by benchmark."""

import json
import os
import sys

# (program, benchmark, what it measures, baseline in the same program or None, goal)
ROWS = [
    ("event_bench", "BM_EventRaise/1", "event `Raise`, 1 subscriber", "BM_PlainFunctionLoop/1", "<= 1.3x; 0 allocations"),
    ("event_bench", "BM_EventRaise/8", "event `Raise`, 8 subscribers", "BM_PlainFunctionLoop/8", "<= 1.3x; 0 allocations"),
    ("event_bench", "BM_EventRaise/64", "event `Raise`, 64 subscribers", "BM_PlainFunctionLoop/64", "<= 1.3x; 0 allocations"),
    ("event_bench", "BM_BoostSignals2/1", "peer: Boost.Signals2, 1 slot", "BM_EventRaise/1", ">= 5x slower than `Raise`"),
    ("event_bench", "BM_BoostSignals2/8", "peer: Boost.Signals2, 8 slots", "BM_EventRaise/8", ">= 5x slower than `Raise`"),
    ("event_bench", "BM_BoostSignals2/64", "peer: Boost.Signals2, 64 slots", "BM_EventRaise/64", ">= 5x slower than `Raise`"),
    ("tween_bench", "BM_TweenFloat/100000", "100k float tweens, one frame", "BM_ContiguousLoopFloat/100000", "<= 2x; 0 allocations"),
    ("tween_bench", "BM_TweenVector3/100000", "100k vector tweens, one frame", "BM_ContiguousLoopVector3/100000", "<= 2x; 0 allocations"),
    ("tween_bench", "BM_PlainLoopFloat/100000", "the float loop through a pointer per tween", "BM_ContiguousLoopFloat/100000", ""),
    ("tween_bench", "BM_TweenFloatSetter/100000", "100k float tweens through setters", "BM_PlainSetterLoop/100000", ""),
    ("tween_bench", "BM_UpdateMixedTweens/10000", "10k tweens of every kind, ease, time mode", None, ""),
    ("routine_bench", "BM_RoutinesZeroWait/10000", "10k routines resumed per frame (`WaitForSeconds{0}`)", "BM_BareResume/10000", "<= 3x; 0 allocations"),
    ("routine_bench", "BM_RoutinesNextFrame/10000", "10k routines resumed per frame (`NextFrame`)", "BM_BareResume/10000", "<= 3x; 0 allocations"),
    ("routine_bench", "BM_DestroyWithWaitingRoutines/16384", "destroy an object with 16k waiting routines", "BM_DestroyBareFrames/16384", "<= 2x (linear)"),
    ("routine_bench", "BM_DestroyWithWaitingRoutines/1024", "the same with 1k routines (all in the core's cache)", "BM_DestroyBareFrames/1024", ""),
    ("routine_bench", "BM_RoutineWaitAmongN/262144", "one wait among 262k waiting", "BM_RoutineWaitAmongN/64", "O(log n)"),
    ("object_bench", "BM_ObjectsFrameEngine/10000", "frame of 10k one-Update objects, engine installed", "BM_VirtualCallLoop/10000", "<= 3x"),
    ("object_bench", "BM_ObjectsFrameCore/10000", "the same, core only", "BM_VirtualCallLoop/10000", ""),
    ("content_bench", "BM_LoadAllContent", "load all shipped content", "BM_ReadContentBytes", "<= 20 ms"),
    ("content_bench", "BM_CheckAllContent", "`check` all shipped content (every picture decoded)", "BM_LoadAllContent", ""),
    ("content_bench", "BM_InstantiateLargestLevel", "instantiate the largest level", None, "<= 1 ms"),
    ("playthrough_bench", "BM_Playthrough/real_time", "full playthrough headless from boot (win every level)", None, ">= 100k frames/s"),
    ("window_playthrough_bench", "BM_WindowPlaythrough/iterations:1/repeats:1/real_time", "full playthrough in the window (win every level; drawn, presented, paced; one run)", None, "0 frames over 50 ms"),
    ("first_answers_bench", "BM_BuildHomeFromLoading/manual_time", "the frame that builds home, from the loading screen (headless, wall)", None, "< 16.7 ms"),
    ("first_answers_bench", "BM_LaunchProcessToFirstAnswers/real_time", "launching the game's process to the first answers on screen (headless)", "BM_LaunchToFirstAnswers", "< 300 ms"),
    ("first_present_bench", "BM_GameFirstPresent/iterations:10/real_time", "launch to the first frame in the window, fresh data folder (Xvfb)", "BM_SmallestSdlFirstPresent/iterations:10/real_time", "<= 1.3x"),
    ("layout_bench", "BM_RectAtDepth/16", "`rect` at depth 16, nothing changed", "BM_RectAtDepth/6", "O(depth)"),
    ("layout_bench", "BM_RectAtDepthAfterTopChanged/16", "`rect` at depth 16 after the top changed", "BM_RectAtDepthAfterTopChanged/6", "linear in depth"),
    ("layout_bench", "BM_IdleUiFrame", "idle UI frame (16-deep chain, four rows of ten)", None, "0 allocations"),
    ("layout_bench", "BM_IdleGameStageFrame", "idle game-stage frame", None, "<= 3 us; 0 allocations"),
    ("skeleton_bench", "BM_SkeletonPose", "pose a 30-bone skeleton", None, "0 allocations"),
    ("skeleton_bench", "BM_SkeletonPoseAndBuildQuads", "pose and build its quads", None, "< 20 us; 0 allocations"),
    ("skeleton_bench", "BM_SkeletonPoseAndDraw/manual_time", "pose and draw (offscreen OpenGL)", None, "< 20 us"),
    ("render_bench", "BM_SubmitSteadyFrame/min_time:0.050/manual_time", "submit a steady game frame", None, "< 0.2 ms; 0 allocations"),
    ("render_bench", "BM_ScreenshotFrame", "one headless screenshot frame, 1080x1920", None, "< 15 ms"),
    ("window_frame_bench", "BM_WindowIdleHomeFrame/iterations:1/manual_time", "window frame under Xvfb, idle home (CPU a frame)", "BM_SmallestSdlFrame/iterations:1/manual_time", "<= 1.5x"),
    ("window_frame_bench", "BM_WindowStageFrame/iterations:1/manual_time", "window frame under Xvfb, first stage animating (CPU a frame)", "BM_SmallestSdlFrame/iterations:1/manual_time", "<= 3x"),
    ("scroller_bench", "BM_DragFrame/10000", "drag frame, 10,000-item list", "BM_DragFrame/10", "the same as 10 items"),
    ("scroller_bench", "BM_DragLevelSelectFrame", "drag frame in the game's level-select popup", "BM_DragFrame/10", "<= 10 us; 0 allocations"),
    ("complexity_bench", "BM_JsonObjectMembers/100000", "read one JSON object of 100k members", "BM_JsonObjectMembers/1000", "linear: near 100x, far from 10,000x"),
    ("complexity_bench", "BM_SkeletonBones/100000", "read a skeleton of 100k bones and slots", "BM_SkeletonBones/1000", "linear: near 100x, far from 10,000x"),
    ("complexity_bench", "BM_ContentObjects/100000", "check a scene of 100k objects", "BM_ContentObjects/1000", "linear: near 100x, far from 10,000x"),
]

# Why each row's limit is the real one: what nothing can do faster, or what a player feels.
WHY = {
    "BM_EventRaise": "a plain loop calling the same `std::function`s is the least a raise can do",
    "BM_BoostSignals2": "the peer a game would otherwise link",
    "BM_TweenFloat/100000": "a contiguous loop doing the same arithmetic, vectorised: nothing writes the values faster",
    "BM_TweenVector3/100000": "the same contiguous loop for vectors",
    "BM_PlainLoopFloat/100000": "the old baseline: a pointer per tween, as the engine must write",
    "BM_RoutinesZeroWait/10000": "a bare coroutine resume: the least a routine's turn costs",
    "BM_RoutinesNextFrame/10000": "a bare coroutine resume",
    "BM_DestroyWithWaitingRoutines/16384": "bare frames destroyed to a free list, as the engine keeps its frames",
    "BM_DestroyWithWaitingRoutines/1024": "the same beside the 16k row: a like ratio says the rest is instructions, not memory",
    "BM_RoutineWaitAmongN/262144": "a wait among few: growth with n is what is measured",
    "BM_ObjectsFrameEngine/10000": "a virtual call per object: the least an Update costs",
    "BM_LoadAllContent": "reading the same bytes; the 20 ms goal keeps a reload under a frame's worth of waiting",
    "BM_InstantiateLargestLevel": "a level built between two frames must not show as a hitch",
    "BM_Playthrough/real_time": "boot and every level as a player plays them; frames over 33 / 50 ms are hitches a player sees",
    "BM_WindowPlaythrough": "every level as a player sees it; a frame whose work takes over 33 / 50 ms shows as a hitch",
    "BM_BuildHomeFromLoading": "one frame at 60 fps: home then shows with the loading screen's animation never missing a frame",
    "BM_LaunchProcessToFirstAnswers/real_time": "what a player waits for from the tap on the icon; in-process beside it",
    "BM_IdleGameStageFrame": "a frame where nothing moves should cost next to nothing",
    "BM_GameFirstPresent/iterations:10/real_time": "the smallest SDL2 program's window, same size, display and core, pays the window and the GL driver; the rest is the game's",
    "BM_SubmitSteadyFrame/min_time:0.050/manual_time": "the engine's share of a 16.7 ms frame",
    "BM_ScreenshotFrame": "a screenshot test per frame budget",
    "BM_WindowIdleHomeFrame": "the smallest SDL2 program clearing and presenting the same window: what any game pays; a still screen should cost no more",
    "BM_WindowStageFrame": "the same smallest program; 3x of it keeps 60 fps on one core of a low-end machine",
    "BM_DragFrame/10000": "a list of 10 items: only the views in sight exist",
    "BM_DragLevelSelectFrame": "the list alone beside it; 10 us keeps a drag far inside a frame",
}

UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(paths):
    runs, context, loads = {}, None, []
    for path in paths:
        program = os.path.basename(path).rsplit(".", 1)[0]
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f"table: {path}: unreadable ({e}); left out", file=sys.stderr)
            continue
        context = context or data.get("context", {})
        loads.extend(data.get("context", {}).get("load_avg", [])[:1])
        for b in data["benchmarks"]:
            if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
                continue
            runs.setdefault(program, {})[b.get("run_name", b["name"])] = b
    return runs, context, loads


def nanos(b):
    return b["real_time"] * UNIT[b.get("time_unit", "ns")]


def show(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def extras(b):
    out = []
    for key in ("allocs/frame", "allocs/raise", "allocs_per_frame"):
        if key in b:
            out.append(f"{b[key]:.3g} allocs")
    if "drawn" in b and "frames" in b:
        out.append(f"{b['drawn']:.0f} of {b['frames']:.0f} frames drawn")
    if "frames/s" in b:
        out.append(f"{b['frames/s'] / 1000:.0f}k frames/s")
    if "frames_over_33ms" in b:
        out.append(f"{b['frames_over_33ms']:.3g} frames over 33 ms, {b['frames_over_50ms']:.3g} over 50 ms, "
                   f"longest {b['longest_frame_ms']:.3g} ms")
    if b.get("label"):
        out.append(b["label"])
    return ", ".join(out)


def main(paths):
    runs, context, loads = load(paths)
    spread = f"{min(loads):.1f} to {max(loads):.1f}" if loads else "?"
    print(f"{context.get('date', '')}, {context.get('host_name', '')}, {context.get('num_cpus', '?')} CPUs, "
          f"1-minute load average {spread} over the run (taken as each program started); "
          "medians of 5 repetitions\n")
    print("| figure | median | baseline (same run) | ratio | goal | why this limit |")
    print("|---|---|---|---|---|---|")
    listed = set()
    for program, name, what, base, goal in ROWS:
        b = runs.get(program, {}).get(name)
        if not b:
            continue
        listed.add((program, name))
        cell = show(nanos(b)) + (f" ({extras(b)})" if extras(b) else "")
        base_cell, ratio = "", ""
        if base and base in runs[program]:
            listed.add((program, base))
            bb = runs[program][base]
            base_cell = f"`{base}` {show(nanos(bb))}"
            ratio = f"{nanos(b) / nanos(bb):.2f}x"
        why = WHY.get(name) or WHY.get(name.split("/")[0], "")
        print(f"| {what} (`{program}` `{name}`) | {cell} | {base_cell} | {ratio} | {goal} | {why} |")
    for program in sorted(runs):
        for name, b in runs[program].items():
            if (program, name) in listed:
                continue
            cell = show(nanos(b)) + (f" ({extras(b)})" if extras(b) else "")
            print(f"| `{program}` `{name}` | {cell} | | | | |")


if __name__ == "__main__":
    main(sys.argv[1:])
