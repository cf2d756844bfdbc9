# Sourced by the build scripts with $root set: when ccache is present, sets
# `launcher` to the CMake arguments that compile through it, sharing objects
# between clones and worktrees (paths under the clone are hashed relative to
# it). Empty otherwise.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
