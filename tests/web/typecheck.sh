#!/usr/bin/env bash
# Type-checks the page's modules (src/page/tsconfig.json) with the TypeScript
# pinned in package.json; exits non-zero on any error.
#
#   tests/web/typecheck.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$source_dir"
if [ ! -x tests/web/node_modules/.bin/tsc ]; then
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
tests/web/node_modules/.bin/tsc -p src/page
echo "ok: the page's modules type-check"
