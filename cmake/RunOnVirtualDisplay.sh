#!/bin/sh
# Runs a test program on a virtual X server of its own. Without xvfb-run the program runs as it
# is: it skips its desktop tests when there is no display, but on CI (CI=true) a missing display
# fails.
if command -v xvfb-run >/dev/null 2>&1; then
  # -noreset: the server stays as it is when its last client leaves, so that a program whose test
  # suites each connect anew never meets a server in the middle of a reset.
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
fi
if [ "$CI" = "true" ]; then
  echo "xvfb-run is missing: the desktop tests cannot run" >&2
  exit 1
fi
exec "$@"
