#!/usr/bin/env python3
"""Times whole conversions of a 16 MiB data file (Intel HEX, S-record, binary) into a device
image, against srec_cat doing the same conversion into a binary, in the same run.

usage: compare_with_srec_cat.py PATH/TO/tobrine_convert_bench [--mib N] [--runs N]

Reports, per format: best wall time, MB/s of data, peak resident memory, and the ratios to
srec_cat (speed-up, and peak memory over the image size)."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time


def run(command):
    """Wall time and peak resident size (bytes) of one run of a command, measured by
    /usr/bin/time so that the fork from this (larger) Python process does not count."""
    timed = ["/usr/bin/time", "-f", "TIME %e %M"] + command
    start = time.perf_counter()
    process = subprocess.run(timed, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if process.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), process.stderr.decode()))
    line = [l for l in process.stderr.decode().splitlines() if l.startswith("TIME ")][-1]
    return elapsed, int(line.split()[2]) * 1024


def best(command, runs):
    results = [run(command) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--mib", type=int, default=16)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if not shutil.which("srec_cat") or not os.path.exists("/usr/bin/time"):
        sys.exit("srec_cat and /usr/bin/time are needed")

    work = tempfile.mkdtemp(prefix="tobrine_convert_bench_")
    try:
        data = os.path.join(work, "in.bin")
        size = args.mib * 1024 * 1024
        with open(data, "wb") as f:
            f.write(os.urandom(size))
        hex_file = os.path.join(work, "in.hex")
        srec_file = os.path.join(work, "in.shex")
        subprocess.check_call(["srec_cat", data, "-binary", "-o", hex_file, "-intel"])
        subprocess.check_call(["srec_cat", data, "-binary", "-o", srec_file, "-motorola",
                               "-address-length=4"])
        out = os.path.join(work, "out")
        cases = [
            ("HEX", hex_file, ["srec_cat", hex_file, "-intel", "-o", out, "-binary"]),
            ("S-record", srec_file, ["srec_cat", srec_file, "-motorola", "-o", out, "-binary"]),
            ("BIN", data, ["srec_cat", data, "-binary", "-o", out, "-binary"]),
        ]
        mb = size / 1e6
        print("data: %d MiB; best of %d runs" % (args.mib, args.runs))
        print("%-9s %9s %10s %9s %9s %9s %10s %9s %10s" % (
            "format", "input MB", "image MB", "ours s", "ours MB/s", "ours RSS", "srec_cat s",
            "speed-up", "RSS/image"))
        for name, source, reference in cases:
            ours_time, ours_rss = best([args.tool, source, out + ".tbin"], args.runs)
            image = os.path.getsize(out + ".tbin")
            theirs_time, _ = best(reference, args.runs)
            print("%-9s %9.1f %10.1f %9.3f %9.0f %8.1fM %10.3f %8.1fx %10.2f" % (
                name, os.path.getsize(source) / 1e6, image / 1e6, ours_time, mb / ours_time,
                ours_rss / 1e6, theirs_time, theirs_time / ours_time, ours_rss / image))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
