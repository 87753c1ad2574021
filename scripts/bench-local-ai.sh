#!/usr/bin/env bash
# Benchmarks the local AI service on a 1 GiB file:
#  - download throughput from a loopback server, against curl from the same
#    server;
#  - SHA-256 verification speed (BCrypt under Wine), against sha256sum.
# Prints both ratios (service / reference; above 1 means the service is
# faster). Needs about 3 GiB free in /tmp.
source "$(dirname "$0")/bench-env.sh"

size=$((1024 * 1024 * 1024))
head -c "$size" /dev/urandom >"$work/model.bin"
python3 "$root/src/local_ai/testdata/download_fixture.py" --file "$work/model.bin" \
  --ready-file "$work/ready" --max-seconds 900 </dev/null >/dev/null 2>&1 &
fixture_pid=$!
for _ in $(seq 600); do [[ -s "$work/ready" ]] && break; sleep 0.1; done
read -r port _ sha256 _ <"$work/ready"
bench="$build/bin/local_ai_bench.exe"
seconds_of() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  python3 -c "import sys; print(float(sys.argv[2]) - float(sys.argv[1]))" "$start" "$EPOCHREALTIME"
}

# Warm the page cache so both readers start alike.
cat "$work/model.bin" >/dev/null

curl_s=$(curl -s -o "$work/curl.bin" -w '%{time_total}' "http://127.0.0.1:$port/model.gguf")
rm -f "$work/curl.bin"
mkdir -p "$work/service"
read -r service_s service_state < <("$WINE" "$bench" download "$port" "$size" "$sha256" \
  "$(winepath_of "$work/service")" | tr -d '\r')
rm -rf "$work/service"

sha_s=$(seconds_of sha256sum "$work/model.bin")
read -r bcrypt_s bcrypt_state < <("$WINE" "$bench" sha256 "$(winepath_of "$work/model.bin")" \
  "$sha256" | tr -d '\r')

python3 - "$size" "$curl_s" "$service_s" "$service_state" "$sha_s" "$bcrypt_s" "$bcrypt_state" <<'PY'
import sys
size, curl_s, service_s, service_state, sha_s, bcrypt_s, bcrypt_state = sys.argv[1:]
mib = int(size) / 1048576
curl_s, sha_s, bcrypt_s = map(float, (curl_s, sha_s, bcrypt_s))
print("download, 1 GiB over loopback HTTP:")
print("  curl     %7.2f s  %8.1f MiB/s" % (curl_s, mib / curl_s))
if service_s == "-":
    print("  service  no figure: the download ended before its transfer (%s)" % service_state)
else:
    service_s = float(service_s)
    print("  service  %7.2f s  %8.1f MiB/s  (%s)" % (service_s, mib / service_s, service_state))
    print("  throughput ratio service/curl: %.2f" % (curl_s / service_s))
print("SHA-256 of the same 1 GiB file:")
print("  sha256sum %7.2f s  %8.1f MiB/s" % (sha_s, mib / sha_s))
print("  BCrypt    %7.2f s  %8.1f MiB/s  (%s)" % (bcrypt_s, mib / bcrypt_s, bcrypt_state))
print("  speed ratio BCrypt/sha256sum: %.2f" % (sha_s / bcrypt_s))
PY
