# shellcheck shell=bash
# The Debian release the set-up installs for, and the packages whose names differ between the
# releases it knows. Sourced by scripts/setup.sh; the caller's shell options apply.

# One row per package named differently: its name on Debian 12, then on Debian 13.
RELEASE_PACKAGES=(
  "libclang-rt-14-dev libclang-rt-19-dev"
)

# debian_release [OS_RELEASE]: the major release (12, 13) that an os-release file names; fails,
# saying what the system is, for any other system.
debian_release() {
  local file=${1:-/etc/os-release} id version pretty
  [ -r "$file" ] || { echo "setup: $file cannot be read, so the Debian release is unknown" >&2; return 1; }
  id=$(. "$file" && echo "${ID:-}")
  version=$(. "$file" && echo "${VERSION_ID:-}")
  pretty=$(. "$file" && echo "${PRETTY_NAME:-${ID:-an unnamed system}}")
  if [ "$id" = debian ]; then
    case $version in 12 | 13) echo "$version"; return 0 ;; esac
  fi
  echo "setup: this is $pretty; the set-up knows the packages of Debian 12 and 13" >&2
  return 1
}

# release_packages RELEASE: the names RELEASE_PACKAGES gives for that release, one a line.
release_packages() {
  local row column
  case $1 in 12) column=1 ;; 13) column=2 ;; *) return 1 ;; esac
  for row in "${RELEASE_PACKAGES[@]}"; do
    read -r -a names <<<"$row"
    echo "${names[column - 1]}"
  done
}
