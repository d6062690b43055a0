# Installs the Debian packages the project needs, and the npm packages of the browser tests;
# sourced by play.sh and test.sh. As root it runs apt-get; otherwise it prints the exact line
# to run and stops.

spearwood_packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libstb-dev
  libglfw3-dev libx11-dev libegl-dev libgles-dev libgl1-mesa-dri libopenal-dev
  libcurl4-openssl-dev
  fonts-dejavu-core
  xvfb xauth zopfli
  clang libclang-rt-14-dev
  emscripten nodejs
  chromium
)

# Installs the packages given (default: the list above) that are not installed yet.
spearwood_install_missing() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${spearwood_packages[@]}")
  local missing=()
  local package
  for package in "${wanted[@]}"; do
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

# The browser tests' packages, exactly as package-lock.json pins them (npm ci), when
# node_modules is missing or older than the lock file. npm comes with most Node builds;
# Debian ships it apart.
spearwood_install_npm() {
  command -v npm >/dev/null 2>&1 || spearwood_install_missing npm
  [ node_modules/.package-lock.json -nt package-lock.json ] && return 0
  echo "Installing the browser tests' npm packages (npm ci)"
  npm ci --no-audit --no-fund
}
