# shellcheck shell=bash
# Sourced by the test scripts: what every headless test run needs.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export QTWEBENGINE_DISABLE_SANDBOX=1        # Chromium refuses to run as root with its sandbox
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.webenginecontext=false}"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/xdg-XXXXXX)
  export XDG_RUNTIME_DIR
fi
chmod 700 "$XDG_RUNTIME_DIR"
export CTEST_OUTPUT_ON_FAILURE=1
