#!/usr/bin/env bash
# A census run as four shards by an existing engine, merged, must be the
# census run as one process, byte for byte:
#   parallel  scripts/census-parallel on this machine (GNU parallel -S :)
#   slurm     scripts/census-slurm on a one-machine Slurm started here
#             (munged, slurmctld and slurmd with their own key, socket,
#             ports and folders under WORK), stopped again whatever happens;
#             one shard fails the first time, and the same command run
#             again runs that shard alone and merges
# Both take the runner by a relative path, refuse a shard count that is no
# positive whole number, and refuse to take up a work folder of a census
# with other options.
#
# usage: census_distributed_check.sh parallel|slurm CLI SCRIPTS_DIR WORK_DIR
# Exits 77 (skipped) only when Slurm needs root and this is not root.
set -euo pipefail
mode="$1"
cli="$2"
scripts="$3"
work="$4"

rm -rf "$work"
mkdir -p "$work"
cd "$work"
options=(--rules 14140-14147 --soups 6 --seed 1 --max-generations 500 --threads 1)
"$cli" census "${options[@]}" --out single.csv >/dev/null

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A TCP port nothing listens on, from a range Linux does not hand out itself.
free_port() {
  local port
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 12000))
    if ! (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  fail "no free TCP port found"
}

# Running, and not just a zombie that nobody has reaped.
running() {
  [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

stop_slurm() {
  local pidfile pid
  for pidfile in "$work/slurm/slurmd.pid" "$work/slurm/slurmctld.pid" "$work/munge/munged.pid"; do
    [ -s "$pidfile" ] || continue
    pid="$(cat "$pidfile")"
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do
      running "$pid" || break
      sleep 0.2
    done
    if running "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
  done
}

start_slurm() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the one-machine Slurm of this test runs its daemons as root, and this is user $(id -un)"
    exit 77
  fi
  local tool
  for tool in munged slurmctld slurmd sbatch sinfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs munge, slurmctld, slurmd and slurm-client)"
  done
  trap stop_slurm EXIT
  mkdir -p munge slurm/state slurm/spool
  chmod 711 munge
  head -c 1024 /dev/urandom >munge/munge.key
  chmod 400 munge/munge.key
  munged --key-file="$work/munge/munge.key" --socket="$work/munge/socket" --pid-file="$work/munge/munged.pid" \
    --log-file="$work/munge/munged.log" --seed-file="$work/munge/munged.seed" --force ||
    fail "munged did not start: $(tail -n 3 munge/munged.log 2>/dev/null)"

  local host cpus memory
  host="$(hostname)"
  cpus="$(nproc)"
  memory=$(($(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo) - 1024))
  [ "$memory" -gt 256 ] || memory=256
  cat >slurm/slurm.conf <<CONF
ClusterName=tevix-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$work/munge/socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/slurm/state
SlurmdSpoolDir=$work/slurm/spool
SlurmctldPidFile=$work/slurm/slurmctld.pid
SlurmdPidFile=$work/slurm/slurmd.pid
SlurmctldLogFile=$work/slurm/slurmctld.log
SlurmdLogFile=$work/slurm/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
# Start jobs at once rather than in batches a few seconds apart.
SchedulerParameters=batch_sched_delay=0,sched_min_interval=0
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=$memory State=UNKNOWN
PartitionName=debug Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF="$work/slurm/slurm.conf"
  slurmctld -f "$SLURM_CONF" || fail "slurmctld did not start: $(tail -n 5 slurm/slurmctld.log 2>/dev/null)"
  slurmd -f "$SLURM_CONF" || fail "slurmd did not start: $(tail -n 5 slurm/slurmd.log 2>/dev/null)"
  local state=""
  for _ in $(seq 150); do
    state="$(sinfo -h -o %t 2>/dev/null || true)"
    [ "$state" = "idle" ] && return
    sleep 0.2
  done
  fail "the node is \"$state\", not idle, 30 s after the daemons started: $(tail -n 5 slurm/slurmctld.log slurm/slurmd.log 2>/dev/null)"
}

# The script's exit code and its last message, for the runs that must fail.
expect_refusal() {
  local code="$1" message="$2"
  shift 2
  local status=0
  "$@" >refusal.out 2>refusal.err || status=$?
  [ "$status" -eq "$code" ] || fail "$* exited $status, not $code: $(cat refusal.err)"
  grep -qF -- "$message" refusal.err || fail "$* did not say \"$message\": $(cat refusal.err)"
}

# The runner from the work folder by a relative path, as a user may give it.
relative_cli="$(realpath --relative-to="$work" "$cli")"
case "$mode" in
  parallel)
    script="$scripts/census-parallel"
    "$script" --sshlogin : --shards 4 --cli "$relative_cli" --out merged.csv -- "${options[@]}" >/dev/null
    ;;
  slurm)
    script="$scripts/census-slurm"
    start_slurm
    # Shard 2 fails the first time it runs.
    cat >flaky-cli <<FLAKY
#!/bin/sh
case " \$* " in
  *" --shard 2/4 "*) [ -e "$work/failed-once" ] || { touch "$work/failed-once"; exit 1; } ;;
esac
exec "$cli" "\$@"
FLAKY
    chmod +x flaky-cli
    status=0
    "$script" --shards 4 --cli ./flaky-cli --wait --out merged.csv -- "${options[@]}" >first.out 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "a run with a failing shard exited $status, not 1: $(cat first.out)"
    [ ! -e merged.csv ] || fail "a run with a failing shard merged"
    for _ in $(seq 100); do
      [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break
      sleep 0.2
    done
    "$script" --shards 4 --cli ./flaky-cli --wait --out merged.csv -- "${options[@]}" >again.out ||
      fail "the same command run again did not finish the census: $(cat again.out)"
    grep -q "(shards 2)" again.out || fail "the run again did not run shard 2 alone: $(cat again.out)"
    ;;
  *)
    fail "no such engine: $mode"
    ;;
esac
cmp single.csv merged.csv || fail "the merged shards differ from the census run as one process"

cp merged.csv kept.csv
other=(--rules 14140-14147 --soups 6 --seed 2 --max-generations 500 --threads 1)
expect_refusal 2 "$work/merged.csv.shards holds the shards of another census" \
  "$script" --shards 4 --cli "$cli" --out merged.csv -- "${other[@]}"
cmp kept.csv merged.csv || fail "a refused run changed the census"
for shards in abc 0 -1 1000001 ""; do
  expect_refusal 2 "--shards needs a whole number from 1 to 1000000 (got \"$shards\")" \
    "$script" --shards "$shards" --cli "$cli" --out bad.csv -- "${options[@]}"
done
expect_refusal 2 "--shards needs a value" "$script" --out bad.csv --shards
[ ! -e bad.csv.shards ] || fail "a refused shard count left a work folder"
echo "$mode: four shards merged equal the census run as one process"
