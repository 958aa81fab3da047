#!/usr/bin/env bash
# Seeds at the sizes the program handles, made at build time rather than kept in the repository:
#   cs2000_reply_fuzz   an answer of 33,000 bytes, across the 32,766-byte wrap of the receive buffer
#   monitor_reply_fuzz  a report reply padded past the TCP reply's 32,768-byte cap
#   report_parser_fuzz, report_file_fuzz  a report file of about 32 KB, its last key beyond the
#                       32,767-byte read
# usage: big_seeds.sh SEED_FOLDER (one folder per target below it)
set -eu
out=$1
here=$(dirname "$0")
mkdir -p "$out"/{cs2000_reply_fuzz,monitor_reply_fuzz,report_parser_fuzz,report_file_fuzz}

# Lines of filler up to about `bytes` bytes.
filler() { # bytes
  local line="VQS_NOTE = padding a report to the size of the reader's buffer......"$'\r'
  yes "$line" | head -c "$1"
}

# The CS-2000 is opened and identified, then one answer runs across the wrap.
{
  printf 'OK00\r\n\x1eOK00,CS-2000,0,100012345\r\n\x1eOK00\r\n\x1eOK00\r\n\x1eOK00,001\r\nOK00\r\n\x1e'
  printf 'OK00'
  yes ',1.000000e-03' | head -n 2600 | tr -d '\n'
  printf '\r\n'
} >"$out/cs2000_reply_fuzz/across_the_wrap.bin"

{
  cat "$here/monitor_reply_corpus/network_reply.txt"
  filler 31000
  printf 'VQS_DEVNAME = beyond the cap\r\n'
} >"$out/monitor_reply_fuzz/past_the_tcp_cap.txt"

for target in report_parser_fuzz report_file_fuzz; do
  {
    cat "$here/corpus/complete_report.txt"
    filler 30600
    printf 'VQS_REPGAMMA = beyond the read\r\n'
  } >"$out/$target/report_of_32k.txt"
done
