#!/usr/bin/env bash
# Peak memory (maximum resident set size) of `tillora --headless` against the demo service, taking a
# screenshot at the end. The goal is 45 MB at most. Usage: bench/peak_memory.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bench/peak_memory.sh BUILD_DIR}
port=8659 # not the default, so a running `./run app` is left alone
"$build/tools/demo-service/tillora-demo-service" --port "$port" >/dev/null &
service=$!
home=$(mktemp -d)
trap 'kill "$service" 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
  sleep 0.1
done
report=$(TILLORA_HOME=$home TILLORA_BASE_URL=http://127.0.0.1:$port \
  /usr/bin/time -v "$build/app/tillora" --headless --seconds 2 --screenshot "$home/shot.png" 2>&1 >/dev/null)
kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report")
echo "peak_memory tillora --headless: $((kb / 1024)) MB ($kb kB), goal 45 MB at most"

# With the activity page open in the web view (the engine's own processes are not counted).
cat >"$home/activity.txt" <<'STEPS'
waitfor 春耕备耕专家直播 10
tap 春耕备耕专家直播
wait 1
waitfor 春耕备耕专家直播 15
STEPS
report=$(TILLORA_HOME=$home TILLORA_BASE_URL=http://127.0.0.1:$port \
  /usr/bin/time -v "$build/app/tillora" --headless --script "$home/activity.txt" --screenshot "$home/page.png" 2>&1 >/dev/null)
kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report")
# The same page in a bare WebKitGTK program, at the scale of the app's phone (an iPhone 6); the goal
# is 1.1 times it at most.
report=$(/usr/bin/time -v "$build/bench/bare_webkit_page" "http://127.0.0.1:$port/h5/activity?id=7001" 2 2>&1 >/dev/null)
bare=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report")
echo "peak_memory tillora --headless with the activity page open: $((kb / 1024)) MB ($kb kB)," \
  "a bare WebKitGTK program showing it: $((bare / 1024)) MB ($bare kB), ratio $(awk "BEGIN { printf \"%.2f\", $kb / $bare }")x, goal 1.1x at most"

# The 200-row table scrolled a screen in ten steps, drawn at each step, in a process of its own.
report=$(/usr/bin/time -v "$build/bench/bench_table_scroll" 2>&1 >/dev/null)
kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report")
echo "peak_memory bench_table_scroll (200-row table): $((kb / 1024)) MB ($kb kB)"
