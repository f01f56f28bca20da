#!/usr/bin/env bash
# Fuzzes one target for a bounded time: run.sh BINARY SEEDS SECONDS WORKDIR
# New inputs go to WORKDIR/corpus (the committed seeds are only read). On a crash every
# reproducer is printed in hex, so a CI log alone is enough to replay it.
set -uo pipefail
bin=$1 seeds=$2 seconds=$3 work=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
"$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds"
rc=$?
if [ $rc -ne 0 ]; then
  for f in "$work"/artifacts/*; do
    [ -f "$f" ] || continue
    echo "reproducer $(basename "$f") ($(stat -c %s "$f") bytes), in hex:"
    od -An -v -tx1 "$f" | tr -d ' \n' | fold -w 128
    echo
  done
fi
exit $rc
