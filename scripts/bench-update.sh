#!/usr/bin/env bash
# Benchmarks the installer's download and verification on a 256 MiB file
# served by the loopback web fixture as the update host, through its proxy
# over TLS, against curl (same proxy, same test authority) followed by
# sha256sum, in the same run. Prints both times and their ratio (browser /
# reference time; below 1 means the browser is faster). Needs about 1 GiB free
# in /tmp.
source "$(dirname "$0")/bench-env.sh"

source "$root/tests/fixtures/test_ca.sh"
make_test_ca "$work"
sign_test_leaf "$work" updates.tavrin.app
size=$((256 * 1024 * 1024))
mkdir -p "$work/files" "$work/staging"
head -c "$size" /dev/urandom >"$work/files/installer.exe"
sha256=$(sha256sum "$work/files/installer.exe" | cut -d' ' -f1)
python3 "$root/tests/fixtures/https_fixture.py" --hosts updates.tavrin.app \
  --cert "$work/leaf.pem" --key "$work/leaf.key" --files "$work/files" \
  --ready-file "$work/ready" --max-seconds 900 </dev/null >/dev/null 2>&1 &
fixture_pid=$!
for _ in $(seq 600); do [[ -s "$work/ready" ]] && break; sleep 0.1; done
read -r proxy_port _ <"$work/ready"
url=https://updates.tavrin.app/file/installer.exe

# Warm the page cache so both sides read the file alike.
cat "$work/files/installer.exe" >/dev/null

start=$EPOCHREALTIME
curl -s --proxy "http://127.0.0.1:$proxy_port" --cacert "$work/ca.pem" -o "$work/curl.bin" "$url"
curl_done=$EPOCHREALTIME
reference_sha=$(sha256sum "$work/curl.bin" | cut -d' ' -f1)
reference_done=$EPOCHREALTIME
rm -f "$work/curl.bin"
[[ "$reference_sha" == "$sha256" ]] || { echo "curl fetched other bytes" >&2; exit 1; }

export TAVRIN_FIXTURE_CA=$(winepath_of "$work/ca.der")
read -r whole_s hash_s outcome verified < <("$WINE" "$build/bin/update_bench.exe" \
  --proxy-server="127.0.0.1:$proxy_port" "$url" "$sha256" "$size" \
  "$(winepath_of "$work/staging")" | tr -d '\r')

python3 - "$size" "$start" "$curl_done" "$reference_done" "$whole_s" "$hash_s" "$outcome" \
  "$verified" <<'PY'
import sys
size, start, curl_done, reference_done, whole_s, hash_s, outcome, verified = sys.argv[1:]
mib = int(size) / 1048576
curl_s = float(curl_done) - float(start)
sha_s = float(reference_done) - float(curl_done)
whole_s, hash_s = float(whole_s), float(hash_s)
print("installer, 256 MiB over TLS through the loopback proxy:")
print("  curl + sha256sum %7.2f s  (download %.2f s, hash %.2f s)" % (curl_s + sha_s, curl_s, sha_s))
print("  browser          %7.2f s  (%.1f MiB/s; %s)" % (whole_s, mib / whole_s, outcome))
print("  time ratio browser/reference: %.2f" % (whole_s / (curl_s + sha_s)))
print("verification alone, same file, cache warm:")
print("  sha256sum %7.2f s   BCrypt %7.2f s (%s)   speed ratio BCrypt/sha256sum: %.2f"
      % (sha_s, hash_s, verified, sha_s / hash_s))
PY
