#!/usr/bin/env bash
# Peak memory (maximum resident set size) of `tillora --headless` against the demo service.
# Usage: [KINDS="ordinary cmyk-jpeg"] bench/peak_memory.sh BUILD_DIR [pictures]; with "pictures", only the
# table of pictures; KINDS, only those rows of it (and the rows they are measured against; kinds below).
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
# proxy in front of the service. The zoom journey opens a user card's portrait in the viewer and
# double-taps it to its largest scale. Each launch from the network (a fresh data folder), then again
# from the app's disk copy (the same folder), on a small and a large phone. Each row is measured
# against its journey's ordinary row (the same phone and source): peak at most twice it, processor time
# (user and system) at most twice it or it and 2 s, whichever is larger; the pictures that must show
# are checked for in the last screenshot of the viewer. Each launch has 120 s and 6 GB resident (other
# work shares the machine); one that reaches either is killed and its row says so.
# KINDS="ordinary cmyk-jpeg" measures only those rows (and the rows they are measured against).
all_kinds=(ordinary progressive-cut progressive baseline wide-png square-png baseline-444-screen progressive-444-screen
  progressive-444-12mp progressive-420-16mp padded-jpeg png-zeros-tail exif-loop cmyk-jpeg zoom-ordinary zoom-8000)
declare -A about=(
  [ordinary]="960 x 720 JPEG"
  [progressive-cut]="progressive 8000^2 JPEG, first 4000 B"
  [progressive]="progressive 8000^2 JPEG"
  [baseline]="baseline 8000^2 JPEG"
  [wide-png]="1000000 x 64 PNG"
  [square-png]="8000^2 PNG"
  [baseline-444-screen]="baseline 4:4:4 1242 x 2208 JPEG"
  [progressive-444-screen]="progressive 4:4:4 1242 x 2208 JPEG"
  [progressive-444-12mp]="progressive 4:4:4 4032 x 3024 JPEG"
  [progressive-420-16mp]="progressive 4:2:0 4608 x 3456 JPEG"
  [padded-jpeg]="64^2 JPEG, comments to 19.7 MB"
  [png-zeros-tail]="1000^2 PNG, zeros to 20 GB after"
  [exif-loop]="640 x 480 JPEG, EXIF IFD0 loops 4000x"
  [cmyk-jpeg]="CMYK 2000 x 1500 JPEG"
  [zoom-ordinary]="zoomed: 960 x 720 JPEG"
  [zoom-8000]="zoomed: baseline 8000^2 JPEG"
)
# The kinds named zoom-* take the zoom journey. A row is measured against its journey's ordinary row;
# some against a second one too, with a goal of their own on the peak.
ordinary_of() { [[ $1 == zoom-* ]] && echo zoom-ordinary || echo ordinary; }
declare -A versus=([progressive-444-screen]=baseline-444-screen)
versus_goal=1.25
# The pictures the viewer must show.
declare -A must_show=([ordinary]=1 [progressive-444-12mp]=1 [cmyk-jpeg]=1 [zoom-ordinary]=1 [zoom-8000]=1)
kinds=()
for kind in "${all_kinds[@]}"; do
  for wanted in ${KINDS:-${all_kinds[*]}}; do
    if [ "$kind" = "$wanted" ] || [ "$kind" = "$(ordinary_of "$wanted")" ] || [ "$kind" = "${versus[$wanted]:-}" ]; then
      kinds+=("$kind")
      break
    fi
  done
done
phones=(iphone4 iphone6plus)
sources=(network disk)
seconds=120
cap_kb=$((6 * 1024 * 1024))
# The first tile of the question's pictures, and a swipe to the viewer's next page, per phone.
declare -A tile=([iphone4]="51 270" [iphone6plus]="67 260")
next_page="swipe -20 c 20 c"
# The user whose portrait the zoom journey opens, and where the card shows it, per phone.
portrait_user=1005
declare -A portrait=([iphone4]="160 85" [iphone6plus]="207 120")
shots=$(mktemp -d "${TMPDIR:-/tmp}/tillora-peak-pictures.XXXXXX")
declare -A peak cpu ended

# The picture of that kind in that file.
make_picture() {
  local maker=$build/bench/hostile_picture
  case $1 in
    ordinary | zoom-ordinary) "$maker" jpeg 960 720 "$2" ;;
    progressive-cut) make_picture progressive "$2.whole" && head -c 4000 "$2.whole" >"$2" ;;
    progressive) "$maker" jpeg 8000 8000 "$2" progressive ;;
    baseline | zoom-8000) "$maker" jpeg 8000 8000 "$2" ;;
    wide-png) "$maker" png 1000000 64 "$2" ;;
    square-png) "$maker" png 8000 8000 "$2" ;;
    baseline-444-screen) "$maker" jpeg 1242 2208 "$2" photo 444 ;;
    progressive-444-screen) "$maker" jpeg 1242 2208 "$2" photo 444 progressive ;;
    progressive-444-12mp) "$maker" jpeg 4032 3024 "$2" photo 444 progressive ;;
    progressive-420-16mp) "$maker" jpeg 4608 3456 "$2" photo progressive ;;
    padded-jpeg) "$maker" jpeg 64 64 "$2" photo pad=19700000 ;;
    png-zeros-tail) "$maker" png 1000 1000 "$2" zeros-tail=19900000 ;;
    exif-loop) "$maker" jpeg 640 480 "$2" photo exif-loop ;;
    cmyk-jpeg) "$maker" jpeg 2000 1500 "$2" photo cmyk 444 ;;
  esac
}

start_proxy() {
  local which=(question 30028)
  [[ $1 == zoom-* ]] && which=(portrait "$portrait_user")
  python3 "$(dirname "$0")/picture_proxy.py" "$proxy_port" "$port" "$home/pictures/$1" "${which[@]}" &
  proxy=$!
  wait_for_port "$proxy_port"
}

stop_proxy() {
  kill "$proxy"
  wait "$proxy" 2>/dev/null || true
  proxy=
}

# The journey's script of that kind on that phone, its screenshots named from that path.
journey() {
  if [[ $1 == zoom-* ]]; then
    echo "open tillor://x/u?id=$portrait_user"
    echo "waitfor idle 60"
    echo "tapat ${portrait[$2]}"
    # The viewer grows out of the card before it asks for the picture.
    echo "sleep 1"
    echo "waitfor idle 60"
    echo "sleep 1"
    echo "screenshot $3-viewer.png"
    # Two taps at once are the viewer's double tap.
    echo "tapat c c"
    echo "tapat c c"
    echo "waitfor idle 60"
    echo "sleep 1"
    return
  fi
  echo "waitfor 不知火果皮上出现一圈圈的灰白色花纹 10"
  echo "tap 不知火果皮上出现一圈圈的灰白色花纹"
  echo "waitfor 问答详情 10"
  echo "waitfor idle 60"
  echo "screenshot $3-detail.png"
  echo "tapat ${tile[$2]}"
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
  local kind=$1 phone=$2 source=$3 status=0 timer watcher verdict last
  local name=$kind-$phone-$source
  last=$shots/$name-$([[ $kind == zoom-* ]] && echo zoomed || echo viewer).png
  journey "$kind" "$phone" "$shots/$name" >"$home/$name.txt"
  # The shell leaves its process id for the watch and becomes the app.
  # shellcheck disable=SC2016 # the inner shell expands them
  TILLORA_HOME=$home/$kind-$phone TILLORA_BASE_URL=http://127.0.0.1:$proxy_port \
    /usr/bin/time -v -o "$home/$name.time" sh -c 'echo $$ >"$0"; exec "$@"' "$home/$name.pid" \
    "$build/app/tillora" --device "$phone" --headless --script "$home/$name.txt" \
    --screenshot "$last" >"$shots/$name.log" 2>&1 &
  timer=$!
  watch_app "$home/$name.pid" >"$home/$name.verdict" &
  watcher=$!
  wait "$timer" || status=$?
  wait "$watcher"
  verdict=$(cat "$home/$name.verdict")
  if [ -z "$verdict" ]; then
    case $status in
      0) verdict=ended ;;
      1) verdict=$(sed -n 's/^tillora: .*, \(line [0-9]* ([^)]*)\): .*/stopped at \1/p' "$shots/$name.log") ;;
      *) verdict="failed, status $status" ;;
    esac
  fi
  peak[$kind/$phone/$source]=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$home/$name.time")
  cpu[$kind/$phone/$source]=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$home/$name.time")
  if [ -n "${must_show[$kind]:-}" ]; then
    if [ -s "$last" ] && "$build/bench/picture_shown" "$last" >/dev/null; then
      verdict="$verdict, shown"
    else
      verdict="$verdict, NOT SHOWN"
    fi
  fi
  ended[$kind/$phone/$source]=$verdict
}

mkdir -p "$home/pictures"
for kind in "${kinds[@]}"; do
  make_picture "$kind" "$home/pictures/$kind"
  start_proxy "$kind"
  for phone in "${phones[@]}"; do
    mkdir -p "$home/$kind-$phone"
    for source in "${sources[@]}"; do
      measure_journey "$kind" "$phone" "$source"
    done
  done
  stop_proxy
  rm -f "$home/pictures/$kind"*
done

echo "peak_memory tillora --headless on a question with nine pictures and its asker's avatar, its" \
  "detail and then its viewer paged through them (zoomed: a user card's portrait in the viewer, double-tapped" \
  "to its largest scale). Goal against the journey's ordinary row: peak 2x at most, processor time (user and" \
  "system) 2x or +2 s at most, whichever is larger; progressive 4:4:4 screen-sized JPEGs ${versus_goal}x the" \
  "baseline ones' peak at most; a picture whose row says shown or NOT SHOWN must show in the viewer's last screenshot"
printf '%-38s %-8s %-12s %8s %7s %7s %7s  %-36s %s\n' pictures source phone "peak MB" ratio "CPU s" ratio journey goal
for kind in "${kinds[@]}"; do
  for source in "${sources[@]}"; do
    for phone in "${phones[@]}"; do
      at=$phone/$source against=$(ordinary_of "$kind")/$phone/$source
      kb=${peak[$kind/$at]} seconds_used=${cpu[$kind/$at]}
      peak_ratio=$(awk "BEGIN { print $kb / ${peak[$against]} }")
      cpu_ratio=$(awk "BEGIN { print $seconds_used / ${cpu[$against]} }")
      missed=$(awk "BEGIN { base = ${cpu[$against]}; limit = base + 2 > 2 * base ? base + 2 : 2 * base
        if ($peak_ratio > 2) printf \" peak\"; if ($seconds_used > limit) printf \" CPU\" }")
      note=
      if [ -n "${versus[$kind]:-}" ]; then
        other=$(awk "BEGIN { printf \"%.2f\", $kb / ${peak[${versus[$kind]}/$at]} }")
        note=" (peak ${other}x the baseline's)"
        awk "BEGIN { exit !($other > $versus_goal) }" && missed+=" baseline"
      fi
      [[ ${ended[$kind/$at]} == *"NOT SHOWN"* ]] && missed+=" shown"
      printf '%-38s %-8s %-12s %8d %6.2fx %7.1f %6.2fx  %-36s %s%s\n' "${about[$kind]}" "$source" "$phone" \
        $((kb / 1024)) "$peak_ratio" "$seconds_used" "$cpu_ratio" "${ended[$kind/$at]}" \
        "$([ -z "$missed" ] && echo met || echo "missed:$missed")" "$note"
    done
  done
done
echo "peak_memory screenshots (detail, viewer, zoomed) and consoles of each launch: $shots"
