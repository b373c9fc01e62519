#!/usr/bin/env bash
# Peak memory (maximum resident set size) of `tillora --headless` against the demo service.
# Usage: bench/peak_memory.sh BUILD_DIR [pictures]; with "pictures", only the table of pictures.
set -euo pipefail
build=${1:?usage: bench/peak_memory.sh BUILD_DIR [pictures]}
only=${2:-}
port=8659 # not the default, so a running `./run app` is left alone
proxy_port=8660
"$build/tools/demo-service/tillora-demo-service" --port "$port" >/dev/null &
service=$!
home=$(mktemp -d)
proxy= # the picture proxy, while it runs
trap 'kill "$service" $proxy 2>/dev/null || true; rm -rf "$home"' EXIT

wait_for_port() {
  for _ in $(seq 100); do
    (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null && return
    sleep 0.1
  done
}

# The maximum resident set size, in kB, of the command that runs with these arguments.
peak_kb() {
  /usr/bin/time -v -o "$home/time.txt" "$@" >/dev/null 2>&1 || return
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$home/time.txt"
}

wait_for_port "$port"

if [ "$only" != pictures ]; then
  kb=$(TILLORA_HOME=$home TILLORA_BASE_URL=http://127.0.0.1:$port \
    peak_kb "$build/app/tillora" --headless --seconds 2 --screenshot "$home/shot.png")
  echo "peak_memory tillora --headless: $((kb / 1024)) MB ($kb kB), goal 45 MB at most"

  # With the activity page open in the web view (the engine's own processes are not counted).
  cat >"$home/activity.txt" <<'STEPS'
waitfor 春耕备耕专家直播 10
tap 春耕备耕专家直播
wait 1
waitfor 春耕备耕专家直播 15
STEPS
  kb=$(TILLORA_HOME=$home TILLORA_BASE_URL=http://127.0.0.1:$port \
    peak_kb "$build/app/tillora" --headless --script "$home/activity.txt" --screenshot "$home/page.png")
  # The same page in a bare WebKitGTK program, at the scale of the app's phone (an iPhone 6); the goal
  # is 1.1 times it at most.
  bare=$(peak_kb "$build/bench/bare_webkit_page" "http://127.0.0.1:$port/h5/activity?id=7001" 2)
  echo "peak_memory tillora --headless with the activity page open: $((kb / 1024)) MB ($kb kB)," \
    "a bare WebKitGTK program showing it: $((bare / 1024)) MB ($bare kB), ratio $(awk "BEGIN { printf \"%.2f\", $kb / $bare }")x, goal 1.1x at most"

  # The 200-row table scrolled a screen in ten steps, drawn at each step, in a process of its own.
  kb=$(peak_kb "$build/bench/bench_table_scroll")
  echo "peak_memory bench_table_scroll (200-row table): $((kb / 1024)) MB ($kb kB)"
fi

# The question with nine pictures: its detail with every picture in, then its viewer paged through
# all nine, each picture and the asker's avatar an ordinary photo or a hostile one, handed out by a
# proxy in front of the service. Each launch from the network (a fresh data folder), then again from
# the app's disk copy (the same folder), on a small and a large phone. The goal is twice the ordinary
# journey's peak at most. Each launch has 120 s and 6 GB resident (other work shares the machine).
kinds=(ordinary progressive-cut progressive baseline wide-png square-png)
declare -A about=(
  [ordinary]="960 x 720 JPEG"
  [progressive-cut]="progressive 8000^2 JPEG, first 4000 B"
  [progressive]="progressive 8000^2 JPEG"
  [baseline]="baseline 8000^2 JPEG"
  [wide-png]="1000000 x 64 PNG"
  [square-png]="8000^2 PNG"
)
phones=(iphone4 iphone6plus)
sources=(network disk)
seconds=120
cap_kb=$((6 * 1024 * 1024))
# The first tile of the question's pictures, and a swipe to the viewer's next page, per phone.
declare -A tile=([iphone4]="51 270" [iphone6plus]="67 260")
next_page="swipe -20 c 20 c"
shots=$(mktemp -d "${TMPDIR:-/tmp}/tillora-peak-pictures.XXXXXX")
declare -A peak ended

make_pictures() {
  local maker=$build/bench/hostile_picture to=$home/pictures
  mkdir -p "$to"
  "$maker" baseline 960 720 "$to/ordinary"
  "$maker" progressive 8000 8000 "$to/progressive"
  head -c 4000 "$to/progressive" >"$to/progressive-cut"
  "$maker" baseline 8000 8000 "$to/baseline"
  "$maker" png 1000000 64 "$to/wide-png"
  "$maker" png 8000 8000 "$to/square-png"
}

start_proxy() {
  python3 "$(dirname "$0")/picture_proxy.py" "$proxy_port" "$port" 30028 "$home/pictures/$1" &
  proxy=$!
  wait_for_port "$proxy_port"
}

stop_proxy() {
  kill "$proxy"
  wait "$proxy" 2>/dev/null || true
  proxy=
}

# The journey's script on that phone, with the detail's screenshot at that path.
journey() {
  echo "waitfor 不知火果皮上出现一圈圈的灰白色花纹 10"
  echo "tap 不知火果皮上出现一圈圈的灰白色花纹"
  echo "waitfor 问答详情 10"
  echo "waitfor idle 60"
  echo "screenshot $2"
  echo "tapat ${tile[$1]}"
  echo "waitfor idle 60"
  for _ in $(seq 8); do
    echo "$next_page"
    echo "waitfor idle 60"
  done
}

# Watches the app whose process id that file will hold until it ends; kills it when its resident
# memory passes the cap or it runs past the time limit, and says so. An address-space cap would not
# do: the app takes a refused allocation for a picture it cannot show and goes on.
watch_app() {
  local app='' since=$SECONDS key value rss=0
  until [ -n "$app" ] || ((SECONDS - since >= seconds)); do
    sleep 0.1
    [ -s "$1" ] && read -r app <"$1"
  done
  while [ -e /proc/"$app" ]; do
    while read -r key value _; do
      [ "$key" = VmRSS: ] && rss=$value
    done 2>/dev/null </proc/"$app"/status
    if ((rss > cap_kb)); then
      kill -KILL "$app"
      echo "over the cap, killed"
      return
    elif ((SECONDS - since >= seconds)); then
      kill -KILL "$app"
      echo "killed after $seconds s"
      return
    fi
    sleep 0.1
  done
}

# One launch of the journey with those pictures, on that phone, from that source.
measure_journey() {
  local kind=$1 phone=$2 source=$3 status=0 timer watcher verdict
  local name=$kind-$phone-$source
  journey "$phone" "$shots/$name-detail.png" >"$home/$name.txt"
  # The shell leaves its process id for the watch and becomes the app.
  # shellcheck disable=SC2016 # the inner shell expands them
  TILLORA_HOME=$home/$kind-$phone TILLORA_BASE_URL=http://127.0.0.1:$proxy_port \
    /usr/bin/time -v -o "$home/$name.time" sh -c 'echo $$ >"$0"; exec "$@"' "$home/$name.pid" \
    "$build/app/tillora" --device "$phone" --headless --script "$home/$name.txt" \
    --screenshot "$shots/$name-viewer.png" >"$shots/$name.log" 2>&1 &
  timer=$!
  watch_app "$home/$name.pid" >"$home/$name.verdict" &
  watcher=$!
  wait "$timer" || status=$?
  wait "$watcher"
  verdict=$(cat "$home/$name.verdict")
  if [ -z "$verdict" ]; then
    case $status in
      0) verdict=ended ;;
      1) verdict="stopped at a script step" ;;
      *) verdict="failed, status $status" ;;
    esac
  fi
  peak[$kind/$phone/$source]=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$home/$name.time")
  ended[$kind/$phone/$source]=$verdict
}

make_pictures
for kind in "${kinds[@]}"; do
  start_proxy "$kind"
  for phone in "${phones[@]}"; do
    mkdir -p "$home/$kind-$phone"
    for source in "${sources[@]}"; do
      measure_journey "$kind" "$phone" "$source"
    done
  done
  stop_proxy
done

echo "peak_memory tillora --headless on a question with nine pictures and its asker's avatar, its" \
  "detail and then its viewer paged through them; goal 2x the ordinary journey at most"
printf '%-38s %-8s %-12s %8s %7s  %s\n' pictures source phone "peak MB" ratio journey
for kind in "${kinds[@]}"; do
  for source in "${sources[@]}"; do
    for phone in "${phones[@]}"; do
      kb=${peak[$kind/$phone/$source]} base=${peak[ordinary/$phone/$source]}
      printf '%-38s %-8s %-12s %8d %6.2fx  %s\n' "${about[$kind]}" "$source" "$phone" $((kb / 1024)) \
        "$(awk "BEGIN { print $kb / $base }")" "${ended[$kind/$phone/$source]}"
    done
  done
done
echo "peak_memory screenshots (detail and viewer) and consoles of each launch: $shots"
