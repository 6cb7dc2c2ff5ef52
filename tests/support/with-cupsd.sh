#!/usr/bin/env bash
# Runs a command against a private CUPS server with cups-pdf queues, then stops the server.
#
#   with-cupsd.sh [-q QUEUE]... [-p QUEUE[=PPD]]... [-d QUEUE] [-t] [-o] -- COMMAND [ARGS...]
#
# -q adds a cups-pdf queue; -p adds a queue driven by cups-filters' Generic PDF Printer PPD (or the
# PPD file given) whose device is a file, so a job passes the whole PPD filter chain and its output can be read back
# (each job replaces "$VANTREL_CUPS_PDF_OUT/QUEUE/job.pdf"); -d makes one the default. The command sees CUPS_SERVER (the private
# server's socket), VANTREL_CUPS_DIR (its folder) and VANTREL_CUPS_PDF_OUT: every queue writes its
# PDFs into "$VANTREL_CUPS_PDF_OUT/QUEUE/". The server listens on a socket in its own folder only,
# so nothing reaches the machine's own CUPS and parallel runs do not meet. With -t it also listens on
# a free port of 127.0.0.1, given in VANTREL_CUPS_TCP ("127.0.0.1:PORT"). A queue given the policy
# "password" (lpadmin -p QUEUE -o printer-op-policy=password) asks for a user name and password
# before it takes a job. With -o the server is another one beside a server already run by this
# script: the command sees it as VANTREL_OTHER_CUPS_SERVER, VANTREL_OTHER_CUPS_TCP,
# VANTREL_OTHER_CUPS_DIR and VANTREL_OTHER_CUPS_PDF_OUT, and the first server's variables as they were.
set -euo pipefail

queues=()
ppd_queues=()
default=""
tcp=""
other=""
while [ $# -gt 0 ]; do
  case "$1" in
    -q) queues+=("$2"); shift 2 ;;
    -p) ppd_queues+=("$2"); shift 2 ;;
    -d) default=$2; shift 2 ;;
    -t) tcp=yes; shift ;;
    -o) other=yes; shift ;;
    --) shift; break ;;
    *) echo "with-cupsd.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "with-cupsd.sh: no command given" >&2; exit 2; }

if [ -n "$other" ]; then
  first_server=${CUPS_SERVER:?with-cupsd.sh -o runs beside a first server}
  first_tcp=${VANTREL_CUPS_TCP:-}
  first_root=${CUPS_SERVERROOT:-}
fi

dir=$(mktemp -d /tmp/vantrel-cupsd.XXXXXX)
chmod 755 "$dir"  # the filters run as lp and must reach the spool below
tag=vantrel$$-$RANDOM
pid=""
confs=()
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  # cups-pdf reads a queue's settings only from its fixed system folder; ours carry a unique tag.
  for c in "${confs[@]}"; do rm -f "$c"; done
  rm -rf "$dir"
}
trap cleanup EXIT

mkdir -p "$dir/etc/ppd" "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$dir/log" "$dir/pdf" "$dir/cups-pdf-spool"
chmod 1777 "$dir/tmp"
sock="$dir/cups.sock"
listen_tcp=""
if [ -n "$tcp" ]; then
  # A port nothing answers on now; the check after start-up tells if another took it meanwhile.
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { listen_tcp="127.0.0.1:$port"; break; }
  done
  [ -n "$listen_tcp" ] || { echo "with-cupsd.sh: no free port" >&2; exit 1; }
fi
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $sock
${listen_tcp:+Listen $listen_tcp}
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
MaxJobs 100
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy password>
  <Limit Create-Job Print-Job Print-URI Validate-Job Send-Document>
    AuthType Basic
    Require valid-user
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
FileDevice Yes
CONF

/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" &
pid=$!
export CUPS_SERVER=$sock
# The client's own system folder too: the machine's /etc/cups/lpoptions (a default destination
# of its own) is never read, and one that `lpoptions` run as root writes stays here.
mkdir -p "$dir/client"
export CUPS_SERVERROOT=$dir/client
# lpstat -r ends with 0 whether or not a scheduler answers: read what it says.
answers() { [ "$(LC_ALL=C lpstat "$@" -r 2>/dev/null)" = "scheduler is running" ]; }
# Wait for as long as cupsd lives: reading its configuration takes a while on a busy machine.
ready() { answers && { [ -z "$listen_tcp" ] || answers -h "$listen_tcp"; }; }
for _ in $(seq 1 1200); do
  ready && break
  kill -0 "$pid" 2>/dev/null || { echo "with-cupsd.sh: cupsd ended:" >&2; cat "$dir/log/error_log" >&2 || true; exit 1; }
  # Another program may have taken the port since it was found free.
  if grep -q 'Unable to open listen socket' "$dir/log/error_log" 2>/dev/null; then
    echo "with-cupsd.sh: cupsd could not listen:" >&2; grep 'listen socket' "$dir/log/error_log" >&2; exit 1
  fi
  sleep 0.1
done
answers || { echo "with-cupsd.sh: cupsd did not answer" >&2; exit 1; }
if [ -n "$listen_tcp" ]; then
  answers -h "$listen_tcp" || { echo "with-cupsd.sh: cupsd does not answer on $listen_tcp" >&2; exit 1; }
  export VANTREL_CUPS_TCP=$listen_tcp
fi

# lpadmin warns that PPD drivers are deprecated: say its words only when it fails.
add_queue() {
  local said
  said=$(lpadmin -p "$1" -E -v "$2" -P "$3" 2>&1) || { echo "with-cupsd.sh: cannot add queue $1: $said" >&2; exit 1; }
}
for q in "${queues[@]}"; do
  out="$dir/pdf/$q"
  mkdir -p "$out"
  conf="/etc/cups/cups-pdf-$tag-$q.conf"
  confs+=("$conf")
  cat >"$conf" <<CONF
Out $out
AnonDirName $out
Spool $dir/cups-pdf-spool
Label 0
Grp root
Log $dir/log
LogType 1
CONF
  add_queue "$q" "cups-pdf:/$tag-$q" /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
done
for entry in "${ppd_queues[@]}"; do
  q=${entry%%=*}
  ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
  [ "$q" = "$entry" ] || ppd=${entry#*=}
  mkdir -p "$dir/pdf/$q"
  add_queue "$q" "file://$dir/pdf/$q/job.pdf" "$ppd"
done
[ -z "$default" ] || lpadmin -d "$default"

if [ -n "$other" ]; then
  export VANTREL_OTHER_CUPS_SERVER=$sock VANTREL_OTHER_CUPS_DIR=$dir VANTREL_OTHER_CUPS_PDF_OUT=$dir/pdf
  [ -z "$listen_tcp" ] || export VANTREL_OTHER_CUPS_TCP=$listen_tcp
  export CUPS_SERVER=$first_server
  if [ -n "$first_root" ]; then export CUPS_SERVERROOT=$first_root; else unset CUPS_SERVERROOT; fi
  if [ -n "$first_tcp" ]; then export VANTREL_CUPS_TCP=$first_tcp; else unset VANTREL_CUPS_TCP; fi
else
  export VANTREL_CUPS_DIR=$dir VANTREL_CUPS_PDF_OUT=$dir/pdf
fi
set +e
"$@"
status=$?
set -e
exit $status
