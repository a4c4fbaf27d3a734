status=67
launcher=(bash "$(dirname "${BASH_SOURCE[0]}")/../../with_open_file_limit.sh" 5)
if [ -n "${NET_TREE_SANITIZED:-}" ]; then
  skip_reason="the sanitizer runtime itself needs more open files than this limit leaves"
fi
if [ -n "${NET_TREE_E2E_WRAPPER:-}" ]; then
  skip_reason="a wrapper such as valgrind needs more open files than this limit leaves"
fi
