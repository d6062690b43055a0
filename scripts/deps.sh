# Installs the Debian packages the project needs; sourced by play.sh and test.sh.
# As root it runs apt-get; otherwise it prints the exact line to run and stops.

spearwood_packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libstb-dev
  libglfw3-dev libx11-dev libegl-dev libgles-dev libgl1-mesa-dri libopenal-dev
  fonts-dejavu-core
  xvfb xauth
  emscripten nodejs
)

spearwood_install_missing() {
  local missing=()
  local package
  for package in "${spearwood_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Spearwood needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
