#!/usr/bin/env bash
# Peak memory (maximum resident set size) of `tillora --headless` against the demo service, taking a
# screenshot at the end. The goal is 45 MB at most. Usage: bench/peak_memory.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bench/peak_memory.sh BUILD_DIR}
port=8659 # not the default, so a running `./run app` is left alone
"$build/tools/demo-service/tillora-demo-service" --port "$port" >/dev/null &
service=$!
home=$(mktemp -d)
proxy= # the picture proxy of the last measurement, while it runs
trap 'kill "$service" $proxy 2>/dev/null || true; rm -rf "$home"' EXIT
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

# The question with nine pictures, its detail shown with every picture in: each picture an ordinary
# photo (960 x 720), then each a PNG of a few hundred kilobytes that claims 8000 x 8000 pixels. The
# goal is twice the ordinary at most. A proxy in front of the service hands out the pictures.
cat >"$home/pictures.txt" <<'STEPS'
waitfor 不知火果皮上出现一圈圈的灰白色花纹 10
tap 不知火果皮上出现一圈圈的灰白色花纹
waitfor 问答详情 10
waitfor idle 30
STEPS
proxy_port=8660
declare -A pictures
for kind in ordinary huge; do
  python3 "$(dirname "$0")/picture_proxy.py" "$proxy_port" "$port" 30028 "$kind" &
  proxy=$!
  for _ in $(seq 100); do
    (exec 3<>/dev/tcp/127.0.0.1/$proxy_port) 2>/dev/null && break
    sleep 0.1
  done
  mkdir -p "$home/$kind"
  report=$(TILLORA_HOME=$home/$kind TILLORA_BASE_URL=http://127.0.0.1:$proxy_port \
    /usr/bin/time -v "$build/app/tillora" --headless --script "$home/pictures.txt" --screenshot "$home/$kind.png" 2>&1 >/dev/null)
  kill "$proxy"
  wait "$proxy" 2>/dev/null || true
  proxy=
  pictures[$kind]=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report")
done
echo "peak_memory tillora --headless on a question with nine pictures: ordinary photos" \
  "$((pictures[ordinary] / 1024)) MB, 8000 x 8000 PNGs $((pictures[huge] / 1024)) MB," \
  "ratio $(awk "BEGIN { printf \"%.2f\", ${pictures[huge]} / ${pictures[ordinary]} }")x, goal 2x at most"
