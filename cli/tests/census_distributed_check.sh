#!/usr/bin/env bash
# A census run as four shards by an existing engine, merged, must be the
# census run as one process, byte for byte:
#   parallel  scripts/census-parallel on this machine (GNU parallel -S :)
#   slurm     scripts/census-slurm on a one-machine Slurm started here
#             (munged, slurmctld and slurmd with their own key, socket,
#             ports and folders under WORK), stopped again whatever happens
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

case "$mode" in
  parallel)
    "$scripts/census-parallel" --sshlogin : --shards 4 --cli "$cli" --out merged.csv -- "${options[@]}" >/dev/null
    ;;
  slurm)
    start_slurm
    "$scripts/census-slurm" --shards 4 --cli "$cli" --wait --out merged.csv -- "${options[@]}"
    ;;
  *)
    fail "no such engine: $mode"
    ;;
esac
cmp single.csv merged.csv || fail "the merged shards differ from the census run as one process"
echo "$mode: four shards merged equal the census run as one process"
