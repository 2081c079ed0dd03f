# Shared by scripts/play and scripts/test: install what is missing, configure and build.
# Debian 12 packages only; nothing is downloaded at build time.

BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libepoxy-dev libbullet-dev
  libopenal-dev libsqlite3-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libgl1-mesa-dri libegl1 libgles2"
TEST_PACKAGES="xvfb xauth"

root_dir() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# ensure_packages PKG... : installs missing packages as root, else prints the sudo line, exit 2.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2 && apt-get install -y -qq "${missing[@]}" >&2 || {
      echo "apt-get could not install: ${missing[*]}" >&2; exit 2; }
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 2
  fi
}

# build [TARGET...]: configures the default preset into build/ and builds.
build() {
  cd "$(root_dir)" || exit 2
  [ -f build/build.ninja ] || cmake --preset default >/dev/null || exit 2
  cmake --build --preset default ${1:+--target "$@"} || exit 2
}

# build_web: the web face into build-web/ (scripts/web-deps first: tools and libraries).
build_web() {
  cd "$(root_dir)" || exit 2
  source scripts/web-deps
  web_deps || exit 2
  [ -f build-web/build.ninja ] || cmake --preset web >/dev/null || exit 2
  cmake --build --preset web || exit 2
}
